#include "RichText/RichTextParser.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "Foundation/Utilities/HexDigits.h"
#include "RichText/TextFormatChange.h"

namespace
{
// Tag names and image attribute names share one table; matching takes the first that fits.
enum RichTextName
{
    kNameBold,
    kNameItalic,
    kNameColor,
    kNameSize,
    kNameMaterial,
    kNameQuad,
    kNameX,
    kNameY,
    kNameWidth,
    kNameHeight,
    kRichTextNameCount
};
const char* const kRichTextNames[kRichTextNameCount] = {"b", "i", "color", "size", "material", "quad", "x", "y", "width", "height"};
const int kRichTextKindBits[kRichTextNameCount] = {TextFormatChange::kBold, TextFormatChange::kItalic, TextFormatChange::kColor,
                                                   TextFormatChange::kSize, TextFormatChange::kMaterial, TextFormatChange::kImage,
                                                   0, 0, 0, 0};

struct NamedRichTextColor
{
    const char* name;
    ColorRGBA32 color;
};
const NamedRichTextColor kRichTextColors[] = {
    {"red", {255, 0, 0, 255}},        {"cyan", {0, 255, 255, 255}},     {"blue", {0, 0, 255, 255}},
    {"darkblue", {0, 0, 160, 255}},   {"lightblue", {173, 216, 230, 255}}, {"purple", {128, 0, 128, 255}},
    {"yellow", {255, 255, 0, 255}},   {"lime", {0, 255, 0, 255}},       {"fuchsia", {255, 0, 255, 255}},
    {"white", {255, 255, 255, 255}},  {"silver", {192, 192, 192, 255}}, {"grey", {128, 128, 128, 255}},
    {"black", {0, 0, 0, 255}},        {"orange", {255, 165, 0, 255}},   {"brown", {165, 42, 42, 255}},
    {"maroon", {128, 0, 0, 255}},     {"green", {0, 128, 0, 255}},      {"olive", {128, 128, 0, 255}},
    {"navy", {0, 0, 128, 255}},       {"teal", {0, 128, 128, 255}},     {"aqua", {0, 255, 255, 255}},
    {"magenta", {255, 0, 255, 255}},
};

struct RichTextView
{
    const uint16_t* units;
    int length;
};

// Capital ASCII letters fold to lower case; every other unit compares by its low byte.
char FoldRichTextUnit(unsigned unit)
{
    const char low = char(unit & 0xFF);
    return unit >= 'A' && unit <= 'Z' ? char(unit - 'A' + 'a') : low;
}

// Whether the text from position on starts with the lower-case name.
bool RichTextStartsWith(const RichTextView& text, int position, const char* name, int nameLength)
{
    if (position + nameLength > text.length)
        return false;
    for (int i = 0; i < nameLength; ++i)
        if (FoldRichTextUnit(text.units[position + i]) != name[i])
            return false;
    return true;
}

// The tag at p: its table index with p just after its name, or -1 with p unchanged.
int ParseTag(const RichTextView& text, int& p, bool& isClosing)
{
    if (p < 0 || p + 1 >= text.length || text.units[p] != '<')
        return -1;
    isClosing = text.units[p + 1] == '/';
    const int start = p + 1 + (isClosing ? 1 : 0);
    for (int index = 0; index < kRichTextNameCount; ++index)
    {
        const int nameLength = int(std::strlen(kRichTextNames[index]));
        // A name must be followed by one more unit inside the text.
        if (start + nameLength >= text.length || !RichTextStartsWith(text, start, kRichTextNames[index], nameLength))
            continue;
        const uint16_t next = text.units[start + nameLength];
        if (next == '>' || (next == '=' && !isClosing) || (next == ' ' && index == kNameQuad))
        {
            p = start + nameLength;
            return index;
        }
    }
    return -1;
}

// The attribute name at p followed by "=": its table index with p on the "=", or -1.
int ParseAttributeName(const RichTextView& text, int& p)
{
    for (int index = 0; index < kRichTextNameCount; ++index)
    {
        const int nameLength = int(std::strlen(kRichTextNames[index]));
        if (p + nameLength < text.length && RichTextStartsWith(text, p, kRichTextNames[index], nameLength) &&
            text.units[p + nameLength] == '=')
        {
            p += nameLength;
            return index;
        }
    }
    return -1;
}

// The value after the "=" at p, up to ">" (or a space), one byte per unit, quotes removed; p is
// left on the unit that ended it. Empty when p is on no "=".
std::string ParseAttributeValue(const RichTextView& text, int& p, bool stopAtSpace)
{
    std::string value;
    if (p >= text.length || text.units[p] != '=')
        return value;
    for (++p; p < text.length; ++p)
    {
        const uint16_t unit = text.units[p];
        if (unit == '>' || (stopAtSpace && unit == ' '))
            break;
        value.push_back(char(unit & 0xFF));
    }
    if (value.size() >= 3 && value.front() == value.back() && (value.front() == '\'' || value.front() == '"'))
        value = value.substr(1, value.size() - 2);
    return value;
}

// "#rgb", "#rgba", "#rrggbb", "#rrggbbaa" or a colour name; anything else is white.
ColorRGBA32 ParseColor(std::string value)
{
    const ColorRGBA32 white{255, 255, 255, 255};
    if (!value.empty() && value[0] == '#')
    {
        if (value.size() == 4 || value.size() == 5)
        {
            std::string doubled = "#";
            for (size_t i = 1; i < value.size(); ++i)
                doubled.append(2, value[i]);
            value = doubled;
        }
        if (value.size() != 7 && value.size() != 9)
            return white;
        uint8_t bytes[4] = {255, 255, 255, 255};
        for (size_t i = 0; 1 + 2 * i < value.size(); ++i)
        {
            const int high = HexDigitValue(value[1 + 2 * i]), low = HexDigitValue(value[2 + 2 * i]);
            if (high < 0 || low < 0)
                return white;
            bytes[i] = uint8_t(high * 16 + low);
        }
        return ColorRGBA32{bytes[0], bytes[1], bytes[2], bytes[3]};
    }
    for (const NamedRichTextColor& named : kRichTextColors)
    {
        const size_t nameLength = std::strlen(named.name);
        if (value.size() != nameLength)
            continue;
        bool equal = true;
        for (size_t i = 0; i < nameLength && equal; ++i)
            equal = FoldRichTextUnit(uint8_t(value[i])) == named.name[i];
        if (equal)
            return named.color;
    }
    return white;
}

// A decimal integer as the C library reads one (leading white space, a sign, digits; 0 without
// digits), saturated at the 32-bit range where a long digit string would overflow.
int64_t ReadRichTextInteger(const std::string& value)
{
    size_t i = 0;
    while (i < value.size() && (value[i] == ' ' || (value[i] >= '\t' && value[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-'))
        negative = value[i++] == '-';
    int64_t magnitude = 0;
    const int64_t limit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
        magnitude = std::min(limit, magnitude * 10 + (value[i] - '0'));
    const int64_t result = negative ? -magnitude : magnitude;
    return std::max<int64_t>(std::numeric_limits<int32_t>::min(), std::min<int64_t>(std::numeric_limits<int32_t>::max(), result));
}

int32_t SaturateRichTextInteger(double value)
{
    if (!(value == value))
        return 0;
    if (value >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(value);
}

// A float at the start of the value into target; target keeps its value when the value begins
// with no finite number.
void ReadRichTextFloat(const std::string& value, float& target)
{
    char* end = nullptr;
    const float parsed = std::strtof(value.c_str(), &end);
    if (end != value.c_str() && std::isfinite(parsed))
        target = parsed;
}

// The attributes of an image quad up to its ">".
void ParseQuadAttributes(const RichTextView& text, int& p, TextFormatChange& change)
{
    while (p < text.length && text.units[p] != '>')
    {
        switch (ParseAttributeName(text, p))
        {
            case kNameColor:
                change.m_Flags |= TextFormatChange::kColor;
                change.m_Color = ParseColor(ParseAttributeValue(text, p, true));
                break;
            case kNameSize:
                change.m_Flags |= TextFormatChange::kSize;
                change.m_Size = int32_t(ReadRichTextInteger(ParseAttributeValue(text, p, true)));
                break;
            case kNameMaterial:
                change.m_Flags |= TextFormatChange::kMaterial;
                change.m_Material = int32_t(ReadRichTextInteger(ParseAttributeValue(text, p, true)));
                break;
            case kNameX: ReadRichTextFloat(ParseAttributeValue(text, p, true), change.m_ImageRect.x); break;
            case kNameY: ReadRichTextFloat(ParseAttributeValue(text, p, true), change.m_ImageRect.y); break;
            case kNameWidth: ReadRichTextFloat(ParseAttributeValue(text, p, true), change.m_ImageRect.width); break;
            case kNameHeight: ReadRichTextFloat(ParseAttributeValue(text, p, true), change.m_ImageRect.height); break;
            case -1: ++p; break;
            default: break; // "b", "i", "quad": the position stays on the "=", which the next round steps over
        }
    }
}
} // namespace

bool ValidateNesting(const std::vector<TextFormatChange>& changes)
{
    std::vector<int32_t> open;
    for (const TextFormatChange& change : changes)
    {
        if (!(change.m_Flags & TextFormatChange::kClosing))
            open.push_back(change.m_Flags);
        else if (open.empty() || (change.m_Flags & ~TextFormatChange::kClosing) != open.back())
            return false;
        else
            open.pop_back();
    }
    return open.empty();
}

void ParseRichTextFormat(const uint16_t* units, int length, std::vector<TextFormatChange>& changes, float sizeScale)
{
    const RichTextView text{units, units != nullptr ? std::max(length, 0) : 0};
    for (int c = 0; c < text.length;)
    {
        int p = c;
        bool isClosing = false;
        const int tag = ParseTag(text, p, isClosing);
        int end = c;
        if (tag >= 0)
        {
            TextFormatChange change;
            const int kind = kRichTextKindBits[tag];
            if (isClosing)
                change.m_Flags = TextFormatChange::kClosing | kind;
            else
            {
                // A lone "x", "y", "width" or "height" tag closes nothing it opened: a nesting error.
                change.m_Flags = tag >= kNameX ? int32_t(TextFormatChange::kClosing) : kind;
                if (tag == kNameColor)
                    change.m_Color = ParseColor(ParseAttributeValue(text, p, false));
                else if (tag == kNameSize)
                    change.m_Size = SaturateRichTextInteger(std::floor(double(sizeScale) * double(ReadRichTextInteger(ParseAttributeValue(text, p, false))) + 0.5));
                else if (tag == kNameMaterial)
                    change.m_Material = int32_t(ReadRichTextInteger(ParseAttributeValue(text, p, false)));
                else if (tag == kNameQuad)
                    ParseQuadAttributes(text, p, change);
            }
            end = p;
            change.m_StartIndex = c;
            // A tag cut off by the end of the text covers the units up to the end, not one more.
            change.m_Length = std::min(end, text.length - 1) - c + 1;
            changes.push_back(change);
            if (tag == kNameQuad)
            {
                TextFormatChange closing = change;
                closing.m_Flags |= TextFormatChange::kClosing;
                closing.m_Length = 0;
                changes.push_back(closing);
            }
        }
        c = end + 1;
    }
    if (!ValidateNesting(changes))
        changes.clear();
}
