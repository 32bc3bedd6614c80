/*
 * Compares, joins, formats and parses text, and converts bytes to and from hexadecimal. The
 * printf-style functions share one template that formats into a stack buffer and then builds the
 * wanted string type, so they have the same length limit and the same result on failure. The
 * version packer rests on two helpers, one reading a numeric field and one mapping the release
 * letter to bits. Nothing is remembered between calls.
 */
#include "Foundation/Utilities/Word.h"
#include "Foundation/Utilities/HexDigits.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
const int kFormatBufferSize = 10240;

template<class String>
String FormatInto(const char* format, va_list arguments)
{
    char buffer[kFormatBufferSize];
    int written = std::vsnprintf(buffer, sizeof(buffer), format, arguments);
    if (written < 0)
        return String();
    // vsnprintf returns the length the whole text would have had, so a result of 20000 is brought
    // down to the 10239 characters that fit before the terminator.
    if (written >= kFormatBufferSize)
        written = kFormatBufferSize - 1;
    return String(buffer, size_t(written));
}

inline char FoldCase(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

}

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Keeps a non-digit apart from the digit 0; HexStringToBytes relies on the sign.
    return -1;
}

bool StartsWithPrefix(const char* string, const char* prefix)
{
    return std::strncmp(string, prefix, std::strlen(prefix)) == 0;
}

std::string ToLowerASCII(const std::string& text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return lower;
}

std::string UrlWithoutCredentials(const std::string& url)
{
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos)
        return url;
    const size_t start = scheme + 3;
    const size_t end = std::min(url.find_first_of("/?#", start), url.size());
    const size_t at = url.rfind('@', end == 0 ? 0 : end - 1);
    // rfind runs back to the start of the text, so an '@' ahead of the "://" has to be ruled out.
    if (at == std::string::npos || at < start)
        return url;
    return url.substr(0, start) + url.substr(at + 1);
}

int StrICmp(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        signed char ca = FoldCase(*a), cb = FoldCase(*b);
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

int StrCmp(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        // As signed char, bytes from 0x80 up are negative and sort before ASCII: 0xC3 against 'a'
        // gives -61 - 97 = -158.
        signed char ca = *a, cb = *b;
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

std::string StringConcat(const char* a, const char* b)
{
    std::string result(a);
    result += b;
    return result;
}

std::string StringConcat(const std::string& a, const char* b)
{
    std::string result(a);
    result += b;
    return result;
}

long ParseIntFromString(const char* text)
{
    return std::atol(text);
}

std::string FormatIntToString(int value)
{
    char buffer[255];
    std::snprintf(buffer, sizeof(buffer), "%i", value);
    return buffer;
}

float SimpleStringToFloat(const char* text, int* consumed)
{
    const char* p = text;
    bool negative = false;
    if (*p == '+' || *p == '-')
    {
        negative = *p == '-';
        ++p;
    }
    // Sums in double and narrows once at the end. "-1.5e3" gives -1.5 with 4 characters consumed,
    // as the 'e' ends the number.
    double value = 0.0;
    while (IsDigit(*p))
        value = value * 10.0 + (*p++ - '0');
    if (*p == '.')
    {
        ++p;
        double scale = 0.1;
        while (IsDigit(*p))
        {
            value += (*p++ - '0') * scale;
            scale *= 0.1;
        }
    }
    if (consumed)
        *consumed = int(p - text);
    return float(negative ? -value : value);
}

std::string FormatStringV(const char* format, va_list arguments)
{
    return FormatInto<std::string>(format, arguments);
}

std::string FormatString(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::string result = FormatInto<std::string>(format, arguments);
    va_end(arguments);
    return result;
}

TempString FormatTempString(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    TempString result = FormatInto<TempString>(format, arguments);
    va_end(arguments);
    return result;
}

// Writes exactly 2 * count characters and no terminator, so the caller provides the room.
void BytesToHex(const void* bytes, size_t count, char* output)
{
    static const char kDigits[] = "0123456789abcdef";
    const unsigned char* in = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < count; ++i)
    {
        output[2 * i] = kDigits[in[i] >> 4];
        output[2 * i + 1] = kDigits[in[i] & 15];
    }
}

std::string BytesToHexString(const void* bytes, size_t count)
{
    std::string result(2 * count, '0');
    BytesToHex(bytes, count, result.data());
    return result;
}

void HexStringToBytes(const char* text, size_t count, void* output)
{
    unsigned char* out = static_cast<unsigned char*>(output);
    // max turns the -1 of a non-digit into 0 before the shift, so "g7" reads as 0x07.
    for (size_t i = 0; i < count; ++i)
        out[i] = (unsigned char)((std::max(HexDigitValue(text[2 * i]), 0) << 4) | std::max(HexDigitValue(text[2 * i + 1]), 0));
}

namespace
{
// A whole decimal field; a field without digits takes one character and reads as 0.
unsigned ReadVersionField(const char*& p, unsigned maximum)
{
    if (!IsDigit(*p))
    {
        // Callers rule out the terminator beforehand, so this step stays inside the text.
        ++p;
        return 0;
    }
    unsigned value = 0;
    while (IsDigit(*p))
    {
        // Stops growing once past the maximum, so a long field can't overflow, while its digits
        // are still consumed. With a maximum of 15, "1234" goes 1, 12, 123, skips the 4 and
        // returns 15.
        if (value <= maximum)
            value = value * 10 + unsigned(*p - '0');
        ++p;
    }
    return value > maximum ? maximum : value;
}

uint32_t ReleaseKindBits(char kind)
{
    switch (kind)
    {
        case 'a': case 'A': return 0x4000;
        case 'b': case 'B': return 0x6000;
        case 'd': case 'D': return 0x2000;
        case 'f': case 'F': case 'r': case 'R': return 0x8000;
        default: return 0;
    }
}
}

uint32_t VersionStringToNumber(const char* text)
{
    if (!text || !*text)
        return 0;
    const char* p = text;
    unsigned major = ReadVersionField(p, 99);
    // Minor, then revision, each after a '.'; a '.' at the very end stops the parse.
    unsigned fields[2] = {0, 0};
    bool stopped = false;
    for (int i = 0; i < 2 && *p == '.'; ++i)
    {
        if (p[1] == 0)
        {
            // Keeps the '.' from being read as the release letter below, so "4." packs the same as
            // "4".
            stopped = true;
            break;
        }
        ++p;
        fields[i] = ReadVersionField(p, 15);
    }
    const unsigned minor = fields[0], revision = fields[1];
    char kind = 'r';
    unsigned build = 0;
    if (!stopped && *p)
    {
        kind = *p++;
        // Four bits per decimal digit: build "12" becomes 0x12, and a fourth digit is left unread.
        for (int digits = 0; digits < 3 && IsDigit(*p); ++digits)
            build = (build << 4) | unsigned(*p++ - '0');
    }
    // "4.5.3f1" packs to 0x04538001. The kind takes the bits just above the three build digits, so
    // it outweighs any build number.
    return (uint32_t(major / 10) << 28) | (uint32_t(major % 10) << 24) | (uint32_t(minor) << 20) |
           (uint32_t(revision) << 16) | ReleaseKindBits(kind) | build;
}
