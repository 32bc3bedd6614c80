/*
 * Stores a font's glyphs and answers lookups for their quads, widths, line spacing and kerning.
 * The glyph list m_CharacterRects is the source, and RebuildCharacterTables copies it into a
 * direct table for codes 0 to 255 at size 0 and style 0, and a sorted vector for other keys.
 * Lookups by character first normalise size and style, then turn the character into an index, then
 * search those copies. Code that changes the list must therefore rebuild the tables, as loading
 * and SetCharacterRects do. Dynamic fonts also reload their faces and reset their texture on load.
 */
#include "Text/Font.h"

#include "Text/FontRasterizer.h"
#include "Text/TextModule.h"

#include "Foundation/Logging/LogAssert.h"
#include "GfxDevice/FastPropertyName.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Scene/TimeManager.h"
#include "Shaders/Material.h"
#include "Textures/Texture.h"

#include <algorithm>
#include <cmath>
#include <string>

int CurrentGlyphFrame()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time ? time->GetFrameCount() : 0;
}

namespace
{
// Orders by index, then size, then style. Insertion into m_GlyphCache and the searches in it must
// share this order, or the binary search misses entries.
bool GlyphKeyLess(const CharacterInfo& a, int index, int size, int style)
{
    if (a.index != index)
        return a.index < index;
    if (a.size != size)
        return a.size < size;
    return a.style < style;
}

// The unsigned cast turns negative indices into large values, so one comparison rejects them too:
// -1 becomes 4294967295 and fails.
bool IsInAsciiTable(int index, int size, int style) { return unsigned(index) <= 255u && size == 0 && style == 0; }

// Kerning keys compare by the low 8 bits of each code, taken as signed values.
int KerningByte(int code) { return int(int8_t(uint8_t(code & 0xFF))); }
} // namespace

template<class TransferFunction> void CharacterInfo::Transfer(TransferFunction& transfer)
{
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(2);
    // The index travels as an unsigned value, and -1 survives the round trip through the casts.
    // Size, style and lastUsedInFrame are not transferred, so a freshly built entry keeps 0 for
    // them after reading.
    uint32_t storedIndex = uint32_t(index);
    transfer.Transfer(storedIndex, "index");
    if constexpr (TransferFunction::IsReading())
        index = int(storedIndex);
    TRANSFER(uv);
    TRANSFER(vert);
    TRANSFER(width);
    TRANSFER(flipped);
    transfer.Align();
}

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(Font, &InitializeFontModule, nullptr, &CleanupFontModule)

Font::Font(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    ResetGlyphPacker();
}

Font::~Font() { CloseFaces(); }

void Font::CloseFaces()
{
    // The cache owns its faces: each is closed before the map drops the pointers, both on
    // destruction and before a reload.
    for (auto& entry : m_FaceCache)
        CloseFontFace(entry.second);
    m_FaceCache.clear();
}

template<class TransferFunction> void Font::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(4);
    TRANSFER(m_AsciiStartOffset);
    TRANSFER(m_Kerning);
    TRANSFER(m_LineSpacing);
    TRANSFER(m_CharacterSpacing);
    TRANSFER(m_CharacterPadding);
    TRANSFER(m_ConvertCase);
    TRANSFER(m_DefaultMaterial);
    // A dynamic font's glyph table describes its texture of the moment and is never stored.
    if (m_ConvertCase == kDynamicFont && !TransferFunction::IsBuildingTypeTree())
    {
        // An empty list goes out under the same name, so the field keeps its place in the data.
        // When reading, whatever was stored is dropped with this local. The choice depends on
        // m_ConvertCase, which must therefore be transferred earlier.
        std::vector<CharacterInfo> notStored;
        transfer.Transfer(notStored, "m_CharacterRects");
    }
    else
        TRANSFER(m_CharacterRects);
    transfer.Transfer(m_Texture, "m_Texture", 1);
    transfer.Transfer(m_KerningValues, "m_KerningValues", 1);
    transfer.Transfer(m_PixelScale, "m_PixelScale", 1);
    transfer.Align();
    transfer.Transfer(m_FontData, "m_FontData", 1);
    transfer.Align();
    // The size is an int in memory but a float in the stored form. Reading truncates, so 12.7
    // gives 12. NaN, infinities and magnitudes from 1e9 up give 0, because converting a float
    // outside int's range is undefined.
    float storedSize = float(m_FontSize);
    transfer.Transfer(storedSize, "m_FontSize", 1);
    if constexpr (TransferFunction::IsReading())
        m_FontSize = std::isfinite(storedSize) && std::fabs(storedSize) < 1e9f ? int(storedSize) : 0;
    transfer.Transfer(m_Ascent, "m_Ascent", 1);
    transfer.Transfer(m_DefaultStyle, "m_DefaultStyle", 1);
    transfer.Transfer(m_FontNames, "m_FontNames", 1);
    transfer.Transfer(m_FallbackFonts, "m_FallbackFonts", 1);
    transfer.Align();
    TRANSFER(m_FontRenderingMode);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(Font)

void Font::Reset()
{
    NamedObject::Reset();
    m_Kerning = 1.0f;
    m_LineSpacing = 0.1f;
    m_AsciiStartOffset = 0;
    m_ConvertCase = 0;
}

// A negative m_PixelScale marks the older form, and the positive result keeps the conversion from
// running again on a later load. With -2 and a texture 512 wide, scale is 2 / 512 = 0.00390625, so
// each quad becomes {0, 0, 256, -256} and a width of 0.05 becomes 12.8. Without a texture of known
// width the scale is 1.
void Font::ConvertLegacyPixelScale()
{
    Texture* texture = m_Texture.Resolve();
    if (!texture)
        if (Material* material = m_DefaultMaterial.Resolve())
            texture = material->GetTexture(FastPropertyName("_MainTex"));
    const float scale = texture && texture->GetDataWidth() > 0 ? -m_PixelScale / float(texture->GetDataWidth()) : 1.0f;
    m_PixelScale = scale;
    for (CharacterInfo& info : m_CharacterRects)
    {
        info.vert = Rectf{0, 0, 1.0f / scale, -1.0f / scale};
        info.width /= scale;
    }
    m_LineSpacing /= scale;
}

namespace
{
// A glyph gap in range, or the nearest bound with an error naming the stored value.
int GlyphGapInRange(int value, const char* what, int instanceID)
{
    if (value >= 0 && value <= Font::kLargestGlyphGap)
        return value;
    const int kept = value < 0 ? 0 : Font::kLargestGlyphGap;
    ErrorStringObject(("Font character " + std::string(what) + " " + std::to_string(value) + " is outside 0 to " +
                       std::to_string(Font::kLargestGlyphGap) + "; " + std::to_string(kept) + " is used.")
                          .c_str(),
                      instanceID);
    return kept;
}
} // namespace

void Font::OnLoadedOrCreated(int awakeMode)
{
    NamedObject::OnLoadedOrCreated(awakeMode);
    // The stored gaps size every glyph's place in the texture.
    m_CharacterSpacing = GlyphGapInRange(m_CharacterSpacing, "spacing", GetInstanceID());
    m_CharacterPadding = GlyphGapInRange(m_CharacterPadding, "padding", GetInstanceID());
    if (m_PixelScale < 0)
        ConvertLegacyPixelScale();
    // Must follow the pixel scale conversion, since the tables hold copies of the glyphs and would
    // otherwise keep the old quads and widths.
    RebuildCharacterTables();
    if (IsDynamic())
    {
        if (m_FontNames.empty())
        {
            ErrorStringObject("Font does not contain font names!", GetInstanceID());
            m_FontNames.push_back("Arial");
        }
        // Faces opened from the previous font data are closed before the data is loaded again.
        CloseFaces();
        LoadFontFromMemory();
        ResetCachedTexture();
    }
    // Bit 0 of awakeMode suppresses the rebuild of text meshes.
    if ((awakeMode & 1) == 0)
        RunRebuildAllTextMeshesHook();
}

// Duplicates are treated differently by table: in the direct table the last entry wins, while in
// the sorted cache the first one stays.
void Font::EnterCharacter(const CharacterInfo& info)
{
    if (IsInAsciiTable(info.index, info.size, info.style))
    {
        m_AsciiTable[info.index] = info;
        return;
    }
    auto at = std::lower_bound(m_GlyphCache.begin(), m_GlyphCache.end(), info,
                               [](const CharacterInfo& a, const CharacterInfo& b) { return GlyphKeyLess(a, b.index, b.size, b.style); });
    if (at != m_GlyphCache.end() && at->index == info.index && at->size == info.size && at->style == info.style)
        return;
    m_GlyphCache.insert(at, info);
}

void Font::RebuildCharacterTables()
{
    // A default entry has index -1, which FindCharacter takes as the sign of an empty slot.
    for (CharacterInfo& slot : m_AsciiTable)
        slot = CharacterInfo();
    m_GlyphCache.clear();
    for (size_t i = 0; i < m_CharacterRects.size(); ++i)
    {
        // A glyph without an index takes its position in the list, so the fourth entry gets 3. The
        // number is written back to the list, not just to the tables.
        if (m_CharacterRects[i].index == -1)
            m_CharacterRects[i].index = int(i);
        EnterCharacter(m_CharacterRects[i]);
    }
}

void Font::SetCharacterRects(const std::vector<CharacterInfo>& rects)
{
    m_CharacterRects = rects;
    RebuildCharacterTables();
}

// With kLowerCase and a start offset of 32, 'A' (65) becomes 97 and then index 65. Both case modes
// also reduce the code to a signed 8-bit value, so 200 becomes -56 before the offset is
// subtracted. Other modes, the dynamic one included, only subtract the offset.
int Font::GetCharacterIndex(int ch) const
{
    int code = ch;
    if (m_ConvertCase == kLowerCase)
    {
        if (uint8_t(code - 'A') <= 25)
            code |= 0x20;
        code = int(int8_t(uint8_t(code & 0xFF)));
    }
    else if (m_ConvertCase == kUpperCase)
    {
        if (uint8_t(code - 'a') < 26)
            code &= ~0x20;
        code = int(int8_t(uint8_t(code & 0xFF)));
    }
    return code - m_AsciiStartOffset;
}

void Font::NormalizeLookup(int& size, int& style) const
{
    // Glyphs at the font's own size are keyed with size 0. In a font of size 16, requests for 16
    // and for 0 meet the same entry.
    if (size == m_FontSize)
        size = 0;
    if (!IsDynamic() && (size != 0 || style != 0))
    {
        ErrorStringObject("Font size and style overrides are only supported for dynamic fonts.", GetInstanceID());
        size = 0;
        style = 0;
    }
}

// Takes a normalised key. With requireWidthInAscii, a direct slot of width 0 counts as absent and
// the search moves on to the sorted cache, where EnterCharacter puts no such key. Without it, a
// zero-width glyph is found and only an empty slot gives null. HasCharacter can thus deny a glyph
// whose quad GetCharacterRenderInfo still returns.
const CharacterInfo* Font::FindCharacter(int index, int size, int style, bool requireWidthInAscii) const
{
    if (IsInAsciiTable(index, size, style))
    {
        const CharacterInfo& slot = m_AsciiTable[index];
        if (!requireWidthInAscii || slot.width != 0)
            return slot.index == -1 && !requireWidthInAscii ? nullptr : &slot;
    }
    // The searched value 0 is a dummy: the comparison ignores it and uses the captured index, size
    // and style.
    auto at = std::lower_bound(m_GlyphCache.begin(), m_GlyphCache.end(), 0,
                               [&](const CharacterInfo& a, int) { return GlyphKeyLess(a, index, size, style); });
    if (at != m_GlyphCache.end() && at->index == index && at->size == size && at->style == style)
        return &*at;
    return nullptr;
}

CharacterInfo* Font::FindCharacterMutable(int index, int size, int style, bool requireWidthInAscii)
{
    // Casting away const is valid because this method is non-const and the entry lies in this
    // font's own tables. The pointer lasts only until those tables change.
    return const_cast<CharacterInfo*>(FindCharacter(index, size, style, requireWidthInAscii));
}

void Font::GetCharacterRenderInfo(int ch, int size, int style, Rectf& vert, Rectf& uv, bool& flipped) const
{
    NormalizeLookup(size, style);
    if (const CharacterInfo* info = FindCharacter(GetCharacterIndex(ch), size, style, false))
    {
        vert = info->vert;
        uv = info->uv;
        flipped = info->flipped;
        return;
    }
    vert = Rectf{0, 0, 0, 0};
    uv = Rectf{0, 0, 0, 0};
    flipped = false;
}

bool Font::HasCharacter(int ch, int size, int style)
{
    NormalizeLookup(size, style);
    CharacterInfo* info = FindCharacterMutable(GetCharacterIndex(ch), size, style, true);
    if (!info)
        return false;
    const int frame = CurrentGlyphFrame();
    info->lastUsedInFrame = frame;
    // The texture's list holds the same glyph: its stamp is the one the rebuild reads.
    for (CharacterInfo& rect : m_CharacterRects)
        if (rect.index == info->index && rect.size == info->size && rect.style == info->style)
        {
            rect.lastUsedInFrame = frame;
            break;
        }
    return true;
}

bool Font::HasCharacterInTexture(int ch, int size, int style)
{
    // This answer ignores size and style and stamps nothing, unlike the HasCharacter path taken by
    // bitmap fonts.
    if (IsDynamic())
        return ch >= 32;
    return HasCharacter(ch, size, style);
}

float Font::GetCharacterWidth(int ch, int size, int style) const
{
    NormalizeLookup(size, style);
    const CharacterInfo* info = FindCharacter(GetCharacterIndex(ch), size, style, false);
    // m_Kerning acts as a factor on each advance, separate from the per-pair adjustments of
    // GetKerningValue.
    return info ? m_Kerning * info->width : 0.0f;
}

float Font::GetLineSpacing(int size) const
{
    // Scales in proportion to the font's own size: spacing 20 at font size 16 gives 40 for size
    // 32. Size 0 means the font's own size, and a font size of 0 would divide by zero, so both
    // return the stored spacing.
    if (size != 0 && m_FontSize != 0)
        return m_LineSpacing * float(size) / float(m_FontSize);
    return m_LineSpacing;
}

// The inverse of GetLineSpacing: with font size 16 and spacing 20, a height of 40 gives size 32.
float Font::GetSizeForLineHeight(float height) const { return height * float(m_FontSize) / m_LineSpacing; }

// The binary search needs the pairs sorted by the signed low bytes of both codes, first character
// first. In that order 200 counts as -56 and comes before 65. The value is left untouched when no
// pair matches.
bool Font::GetKerningValue(int first, int second, float& value) const
{
    const int keyFirst = KerningByte(first), keySecond = KerningByte(second);
    auto less = [](const KerningPair& pair, std::pair<int, int> key) {
        const int a = KerningByte(pair.first.first), b = KerningByte(pair.first.second);
        return a != key.first ? a < key.first : b < key.second;
    };
    const auto& pairs = m_KerningValues.pairs;
    auto at = std::lower_bound(pairs.begin(), pairs.end(), std::make_pair(keyFirst, keySecond), less);
    if (at == pairs.end() || KerningByte(at->first.first) != keyFirst || KerningByte(at->first.second) != keySecond)
        return false;
    value = at->second;
    return true;
}

void Font::SetFontNames(const std::vector<std::string>& names)
{
    if (!IsDynamic())
    {
        ErrorStringObject("Font.names can only be set for dynamic fonts.", GetInstanceID());
        return;
    }
    // Setting the same names again keeps the texture and the glyphs already rendered into it.
    if (names == m_FontNames)
        return;
    m_FontNames = names;
    ResetCachedTexture();
}
