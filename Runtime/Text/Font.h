#pragma once

#include "Text/FontFaceKey.h"

#include "Foundation/Math/Rect.h"
#include "ObjectModel/NamedObject.h"
#include "ObjectModel/PPtr.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class Material;
class Texture;
class Texture2D;
struct FontFace;
struct TextFormatChange;

// One glyph of a font: its code, where its pixels lie in the font texture, its quad relative to
// the pen, its advance, the size and style it was made for and when it was last asked for.
struct CharacterInfo
{
    int index = -1;
    Rectf uv{0, 0, 0, 0};
    Rectf vert{0, 0, 0, 0};
    float width = 0;
    int size = 0;
    int style = 0;
    int lastUsedInFrame = 0;
    bool flipped = false;

    static const char* GetTypeString() { return "CharacterInfo"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

// A pair of characters and the horizontal adjustment between them, in font pixels.
typedef std::pair<std::pair<uint16_t, uint16_t>, float> KerningPair;

// The stored kerning table: pairs in stored order, written as a "map".
struct KerningValues
{
    std::vector<KerningPair> pairs;
    static const char* GetTypeString() { return "map"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer) { transfer.TransferSTLStyleArray(pairs); }
};

// The font asset: a bitmap font whose glyph table, texture and material were made with it, or a
// dynamic font (m_ConvertCase -2) carrying a font file whose glyphs are rendered on demand into
// the font's own 8-bit alpha texture.
class Font : public NamedObject
{
    ORBEL_CLASS(Font, NamedObject, 128)
    Font(MemoryLabel label, ObjectCreationMode mode);
    ~Font() override;
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    enum { kDynamicFont = -2, kUpperCase = 1, kLowerCase = 2 };
    enum { kStyleNormal = 0, kStyleBold = 1, kStyleItalic = 2, kStyleBoldAndItalic = 3 };

    void Reset() override;
    void OnLoadedOrCreated(int awakeMode) override;

    // --- glyph tables
    void RebuildCharacterTables();
    // Quad, texture rectangle and flip of a glyph; all zero when it is missing. Does not mark it used.
    void GetCharacterRenderInfo(int ch, int size, int style, Rectf& vert, Rectf& uv, bool& flipped) const;
    // Whether the glyph is present; stamps it as used in the current frame.
    bool HasCharacter(int ch, int size = 0, int style = 0);
    // Dynamic fonts answer true for every code from 32 (they render on demand).
    bool HasCharacterInTexture(int ch, int size = 0, int style = 0);
    float GetCharacterWidth(int ch, int size = 0, int style = 0) const;
    float GetLineSpacing(int size = 0) const;
    float GetSizeForLineHeight(float height) const;
    // The pair's adjustment; false when the table holds no such pair.
    bool GetKerningValue(int first, int second, float& value) const;
    // The table index of a character after case conversion and the start offset.
    int GetCharacterIndex(int ch) const;

    void SetFontNames(const std::vector<std::string>& names);

    // --- the dynamic glyph cache
    bool ResetCachedTexture();
    bool AddCharacterToTexture(int ch, int size, int style);
    void GrowTexture(int largestSize);
    void ResetGlyphPacker();
    bool RectFitsInCell(int x, int y, int width, int height) const;
    void AddCharacterInfoEntry(const Rectf& uv, const Rectf& vert, float advance, int ch, bool flipped, int size, int style);
    // True when every character of the text (at the sizes and styles its format changes give)
    // has a glyph; bitmap fonts answer true at once.
    bool CacheFontForText(const uint16_t* text, int length, int size = 0, int style = 0,
                          const std::vector<TextFormatChange>* formatChanges = nullptr);
    // The text followed by one character per glyph used this frame, with per-character sizes
    // and styles (-1 for the given text's own characters: taken from the format stack).
    void CollectCharactersUsedThisFrame(std::vector<uint16_t>& text, std::vector<int>& sizes, std::vector<int>& styles) const;

    // --- the rasteriser
    void LoadFontFromMemory();
    // The face that draws the character in that style, from the names, the fallback fonts, the
    // system fonts and the system's fallback families; null when none does.
    FontFace* FindFace(const std::vector<std::string>& names, const std::vector<PPtr<Font>>& fallbacks, int style, int ch);
    // A coverage bitmap of the glyph (valid until the next render) or null, with its metrics.
    const uint8_t* RenderGlyph(int ch, int size, int style, unsigned& width, unsigned& height, unsigned& pitch, Rectf& vert, float& advance);

    // --- fields
    bool IsDynamic() const { return m_ConvertCase == kDynamicFont; }
    int GetConvertCase() const { return m_ConvertCase; }
    void SetConvertCase(int value) { m_ConvertCase = value; }
    int GetFontSize() const { return m_FontSize; }
    void SetFontSize(int size) { m_FontSize = size; }
    float GetAscent() const { return m_Ascent; }
    void SetAscent(float ascent) { m_Ascent = ascent; }
    float GetKerning() const { return m_Kerning; }
    void SetKerning(float value) { m_Kerning = value; }
    float GetLineSpacingField() const { return m_LineSpacing; }
    void SetLineSpacing(float value) { m_LineSpacing = value; }
    int GetAsciiStartOffset() const { return m_AsciiStartOffset; }
    void SetAsciiStartOffset(int value) { m_AsciiStartOffset = value; }
    // The pixels kept between glyphs and around each glyph in a dynamic font's texture: 0 to
    // kLargestGlyphGap. A loaded font's value outside is refused with an error and the nearest
    // bound kept.
    static const int kLargestGlyphGap = 16;
    int GetCharacterSpacing() const { return m_CharacterSpacing; }
    void SetCharacterSpacing(int value) { m_CharacterSpacing = value; }
    int GetCharacterPadding() const { return m_CharacterPadding; }
    void SetCharacterPadding(int value) { m_CharacterPadding = value; }
    float GetPixelScale() const { return m_PixelScale; }
    void SetPixelScale(float value) { m_PixelScale = value; }
    unsigned GetDefaultStyle() const { return m_DefaultStyle; }
    void SetDefaultStyle(unsigned style) { m_DefaultStyle = style; }
    int GetFontRenderingMode() const { return m_FontRenderingMode; }
    void SetFontRenderingMode(int mode) { m_FontRenderingMode = mode; }
    const std::vector<uint8_t>& GetFontData() const { return m_FontData; }
    std::vector<uint8_t>& GetFontData() { return m_FontData; }
    const std::vector<std::string>& GetFontNames() const { return m_FontNames; }
    std::vector<std::string>& GetFontNamesRef() { return m_FontNames; }
    std::vector<PPtr<Font>>& GetFallbackFonts() { return m_FallbackFonts; }
    const std::vector<CharacterInfo>& GetCharacterRects() const { return m_CharacterRects; }
    void SetCharacterRects(const std::vector<CharacterInfo>& rects);
    std::vector<KerningPair>& GetKerningPairs() { return m_KerningValues.pairs; }
    const std::vector<KerningPair>& GetKerningPairs() const { return m_KerningValues.pairs; }
    PPtr<Material> GetMaterial() const { return m_DefaultMaterial; }
    void SetMaterial(PPtr<Material> material) { m_DefaultMaterial = material; }
    PPtr<Texture> GetTexture() const { return m_Texture; }
    void SetTexture(PPtr<Texture> texture) { m_Texture = texture; }
    unsigned GetTexWidth() const { return m_TexWidth; }
    unsigned GetTexHeight() const { return m_TexHeight; }
    int GetCellSize() const { return m_CellSize; }
    int GetCellIndex() const { return m_CellIndex; }
    const std::map<FontFaceKey, FontFace*>& GetFaceCache() const { return m_FaceCache; }
    std::map<FontFaceKey, FontFace*>& GetFaceCache() { return m_FaceCache; }

    // A placed rectangle of the glyph packer, relative to the current cell's corner.
    struct PackedRect
    {
        int x, y, width, height;
    };
    const std::vector<PackedRect>& GetPlacedRects() const { return m_PlacedRects; }

private:
    struct CandidateLess
    {
        bool operator()(const std::pair<int, int>& a, const std::pair<int, int>& b) const
        {
            const int sa = a.first + a.second, sb = b.first + b.second;
            return sa != sb ? sa < sb : a.first < b.first;
        }
    };
    typedef std::set<std::pair<int, int>, CandidateLess> CandidateSet;

    // The table entry of a normalised key, or null.
    const CharacterInfo* FindCharacter(int index, int size, int style, bool requireWidthInAscii) const;
    CharacterInfo* FindCharacterMutable(int index, int size, int style, bool requireWidthInAscii);
    void NormalizeLookup(int& size, int& style) const;
    void EnterCharacter(const CharacterInfo& info);
    void ConvertLegacyPixelScale();
    void CloseFaces();
    bool TryPlaceRect(CandidateSet::iterator from, int width, int height, int& x, int& y, CandidateSet::iterator& used) const;
    void AnnounceTextureRebuilt();

    KerningValues m_KerningValues;
    float m_Kerning = 1.0f;
    float m_LineSpacing = 0.1f;
    int m_CharacterSpacing = 1;
    int m_CharacterPadding = 0;
    int m_AsciiStartOffset = 0;
    int m_FontSize = 0;
    int m_ConvertCase = 0;
    PPtr<Material> m_DefaultMaterial;
    PPtr<Texture> m_Texture;
    float m_PixelScale = 0.1f;
    std::vector<CharacterInfo> m_CharacterRects;
    // Glyphs that do not fit the ASCII table, sorted by (index, size, style).
    std::vector<CharacterInfo> m_GlyphCache;
    CharacterInfo m_AsciiTable[256];
    std::vector<uint8_t> m_FontData;
    std::vector<std::string> m_FontNames;
    std::vector<PPtr<Font>> m_FallbackFonts;
    // The glyph packer.
    std::vector<PackedRect> m_PlacedRects;
    CandidateSet m_Candidates;
    CandidateSet::iterator m_ScanCursor;
    unsigned m_TexWidth = 256;
    unsigned m_TexHeight = 256;
    int m_CellSize = 1;
    int m_CellIndex = 0;
    // Pixels written into the texture's image since its last apply (the CPU-image path).
    bool m_ImageDirty = false;
    // The script callback of a rebuild is running; a rebuild it causes is told after it returns.
    bool m_InRebuildCallback = false;
    bool m_RebuildPendingInCallback = false;
    // The frame a text last found no room even in the largest texture: no text rebuilds the
    // texture again until the next frame, so a text that can never fit costs one rebuild a
    // frame, not one a request.
    int m_FullTextureFrame = -1;
    unsigned m_DefaultStyle = 0;
    float m_Ascent = 0;
    int m_FontRenderingMode = 0;
    std::map<FontFaceKey, FontFace*> m_FaceCache;
};

// The frame glyphs are stamped with when they are asked for: the player's frame count (0 without
// a time manager).
int CurrentGlyphFrame();

ORBEL_DECLARE_CLASS_ENTRY(Font);
