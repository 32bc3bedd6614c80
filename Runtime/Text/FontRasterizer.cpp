/*
 * Runs FreeType for the font module: it creates the library on the engine's allocator, opens and
 * closes faces, and turns characters into 8-bit gray bitmaps. RenderGlyph asks FindFace for a face
 * that has the character; the search goes through the font's names and then the system's fallback
 * families, keeping system faces it opens in the font's cache. The library, its memory record and
 * one conversion bitmap are shared by all fonts. InitializeFontModule has to run before a face can
 * be opened, and CleanupFontModule takes these down in a fixed order.
 */
#include "Text/FontRasterizer.h"

#include "Text/Font.h"
#include "Text/SystemFonts.h"
#include "Text/TextMeshGenerator.h"
#include "Text/TextMesh.h"
#include "Text/TextModule.h"
#include "ObjectModel/PlayerLoopSteps.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Memory/MemoryLabels.h"
#include "Serialization/Resources/BuiltinResources.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_MODULE_H

#include <cmath>
#include <cstring>

// An opened face; a memory face owns a copy of the bytes FreeType reads from.
struct FontFace
{
    // The struct has no destructor that closes this, so an opened face must go through
    // CloseFontFace, which closes it before the bytes are freed.
    FT_Face face = nullptr;
    std::vector<uint8_t> bytes;
};

namespace
{
FT_Library gFreeTypeLibrary = nullptr;
// The record FreeType allocates and frees through; it has to stay alive until the library is done.
FT_Memory gFreeTypeMemory = nullptr;
bool gFontModuleInitialized = false;
// Receives glyph bitmaps FreeType did not render as 8-bit gray; made on first use.
FT_Bitmap gConversionBitmap;
bool gConversionBitmapMade = false;

// Glyphs are rendered at most this many pixels high: larger requests give empty glyphs rather
// than bitmaps no font texture can hold.
const int kLargestRenderedSize = 4096;

// The three hooks use the same memory label, so a block is resized and freed under the label it
// was allocated with.
void* FreeTypeAllocate(FT_Memory, long size) { return MallocWithLabel(size_t(size), 16, kMemFont, kAllocateOptionNone, "", __LINE__); }
void FreeTypeFree(FT_Memory, void* block) { FreeWithLabel(block, kMemFont); }
void* FreeTypeReallocate(FT_Memory, long, long newSize, void* block)
{
    return ReallocWithLabel(block, size_t(newSize), 16, kMemFont, kAllocateOptionNone, "", __LINE__);
}

// The face of the key: the font's own cache (an empty entry counts), else an already opened
// face of a fallback font, else a system font opened now and kept in the font's cache.
FontFace* GetFaceForKey(Font& owner, const std::vector<PPtr<Font>>& fallbacks, const FontFaceKey& key)
{
    auto& cache = owner.GetFaceCache();
    auto own = cache.find(key);
    if (own != cache.end())
        return own->second;
    // The fallback fonts are only looked into; a face found there stays in that font's cache, and
    // nothing is opened on its behalf.
    for (const PPtr<Font>& fallback : fallbacks)
        if (Font* font = fallback.Resolve())
        {
            auto found = font->GetFaceCache().find(key);
            if (found != font->GetFaceCache().end())
                return found->second;
        }
    std::string path;
    int faceIndex = 0;
    if (!LookupSystemFontMap(key, path, faceIndex))
        return nullptr;
    FontFace* face = OpenFileFontFace(path, faceIndex);
    // A null face is stored too, so a file that failed to open is not tried again for this key.
    cache[key] = face;
    return face;
}

FontFace* FindFaceForKey(Font& owner, const std::vector<PPtr<Font>>& fallbacks, const std::string& name, int style, int ch)
{
    FontFace* face = GetFaceForKey(owner, fallbacks, FontFaceKey(name, style));
    if (face && FontFaceHasCharacter(face, ch))
        return face;
    // When the styled face is missing or lacks the character, the plain face will do: RenderGlyph
    // then imitates bold and italic with a transform.
    if (style == 0)
        return nullptr;
    face = GetFaceForKey(owner, fallbacks, FontFaceKey(name, 0));
    return face && FontFaceHasCharacter(face, ch) ? face : nullptr;
}

bool RemoveFirst(std::string& text, const char* part)
{
    const size_t at = text.find(part);
    if (at == std::string::npos)
        return false;
    text.erase(at, std::strlen(part));
    return true;
}

// The face search over the names, then the system's fallback families, with the face cache of
// `owner` and the given fallback fonts.
FontFace* FindFaceIn(Font& owner, const std::vector<std::string>& names, const std::vector<PPtr<Font>>& fallbacks, int style, int ch)
{
    for (const std::string& name : names)
    {
        if (FontFace* face = FindFaceForKey(owner, fallbacks, name, style, ch))
            return face;
        // The full name was tried first, since a family may really be called that. "DejaVu Sans
        // Bold" with style 0 is then tried as "DejaVu Sans" with style 1.
        std::string shortened = name;
        int shortenedStyle = style;
        bool changed = false;
        if (RemoveFirst(shortened, " Bold"))
            shortenedStyle |= Font::kStyleBold, changed = true;
        if (RemoveFirst(shortened, " Italic"))
            shortenedStyle |= Font::kStyleItalic, changed = true;
        if (changed)
            if (FontFace* face = FindFaceForKey(owner, fallbacks, shortened, shortenedStyle, ch))
                return face;
    }
    for (const std::string& family : GetSystemFallbackFontNames())
        if (FontFace* face = FindFaceForKey(owner, fallbacks, family, style, ch))
            return face;
    return nullptr;
}

// The two bit orders differ: FreeType has italic 1 and bold 2, the engine bold 1 and italic 2.
int StyleBitsOfFreeTypeFlags(long flags)
{
    return ((flags & FT_STYLE_FLAG_BOLD) ? Font::kStyleBold : 0) | ((flags & FT_STYLE_FLAG_ITALIC) ? Font::kStyleItalic : 0);
}
} // namespace

int CreateFreeTypeLibrary()
{
    FT_Memory memory = static_cast<FT_Memory>(MallocWithLabel(sizeof(*memory), 16, kMemFont, kAllocateOptionMayFail, "", __LINE__));
    if (!memory)
    {
        ErrorString("FT_Init_FreeType: cannot allocate memory manager");
        return 7;
    }
    memory->user = nullptr;
    memory->alloc = &FreeTypeAllocate;
    memory->free = &FreeTypeFree;
    memory->realloc = &FreeTypeReallocate;
    FT_Library library = nullptr;
    // FT_New_Library accepts our memory record but registers no modules, so the default ones are
    // added below; without them no font format could be opened.
    const FT_Error error = FT_New_Library(memory, &library);
    if (error)
    {
        FreeWithLabel(memory, kMemFont);
        return error;
    }
    FT_Add_Default_Modules(library);
    gFreeTypeLibrary = library;
    gFreeTypeMemory = memory;
    return 0;
}

void InitializeFontModule()
{
    if (gFontModuleInitialized)
        return;
    SystemFonts::Initialize();
    // Cached text meshes: collected once a frame, dropped when a font texture is rebuilt.
    SetPlayerLoopStep(kStepTextMeshCollect, &TextMeshGenerator::GarbageCollect);
    SetTextMeshGeneratorFlushHook(&TextMeshGenerator::Flush);
    SetRebuildAllTextMeshesHook(&RebuildAllTextMeshes);
    // A failure is only logged, and the module still counts as initialized. The library pointer
    // then stays null, and the functions that open faces return null or false.
    if (CreateFreeTypeLibrary() != 0)
        ErrorString("Could not initialize FreeType");
    gFontModuleInitialized = true;
}

void CleanupFontModule()
{
    TextMeshGenerator::Flush();
    SetPlayerLoopStep(kStepTextMeshCollect, nullptr);
    SetTextMeshGeneratorFlushHook(nullptr);
    SetRebuildAllTextMeshesHook(nullptr);
    // The order matters: the conversion bitmap needs the library to be freed, and the library
    // frees its blocks through the memory record, which therefore goes last.
    if (gConversionBitmapMade && gFreeTypeLibrary)
        FT_Bitmap_Done(gFreeTypeLibrary, &gConversionBitmap);
    gConversionBitmapMade = false;
    if (gFreeTypeLibrary)
    {
        FT_Done_Library(gFreeTypeLibrary);
        FreeWithLabel(gFreeTypeMemory, kMemFont);
    }
    gFreeTypeLibrary = nullptr;
    gFreeTypeMemory = nullptr;
    SystemFonts::Cleanup();
    gFontModuleInitialized = false;
}

bool IsFontModuleInitialized() { return gFontModuleInitialized; }

// Besides the hinting choice, the flags carry the render mode in bits 16 to 19, where RenderGlyph
// reads it. Mode 2 yields 1-bit bitmaps that are converted later; the others yield 8-bit gray.
uint32_t RenderingModeToLoadFlags(int mode)
{
    switch (mode)
    {
        case 0: return FT_LOAD_NO_HINTING;
        case 1: return FT_LOAD_DEFAULT;
        case 2: return FT_LOAD_TARGET_MONO;
        case 3: return FT_LOAD_NO_HINTING;
        default:
            ErrorString("Unknown font rendering mode.");
            return FT_LOAD_NO_HINTING;
    }
}

bool ReadFontFileFaceInfo(const std::string& path, int index, FontFileFaceInfo& info)
{
    if (!gFreeTypeLibrary)
        return false;
    FT_Face face = nullptr;
    if (FT_New_Face(gFreeTypeLibrary, path.c_str(), index, &face) != 0 || !face)
        return false;
    // The names are copied because FreeType's strings go away with the face.
    info.faceCount = int(face->num_faces);
    info.hasFamilyName = face->family_name != nullptr;
    info.familyName = face->family_name ? face->family_name : "";
    info.styleName = face->style_name ? face->style_name : "";
    // FreeType keeps a count of named instances in the upper bits, so only the lower 16 are style
    // flags.
    info.styleFlags = int(face->style_flags & 0xFFFF);
    info.faceFlags = int(face->face_flags);
    FT_Done_Face(face);
    return true;
}

FontFace* OpenMemoryFontFace(const std::vector<uint8_t>& bytes, int index)
{
    if (!gFreeTypeLibrary || bytes.empty())
        return nullptr;
    FontFace* face = ORBEL_NEW(FontFace, kMemFont)();
    // FreeType reads from the buffer for as long as the face is open and makes no copy. Opening
    // the face on its own copy lets the caller's vector change or go away.
    face->bytes = bytes;
    if (FT_New_Memory_Face(gFreeTypeLibrary, face->bytes.data(), FT_Long(face->bytes.size()), index, &face->face) != 0)
    {
        ORBEL_DELETE(face, kMemFont);
        return nullptr;
    }
    return face;
}

FontFace* OpenFileFontFace(const std::string& path, int index)
{
    if (!gFreeTypeLibrary)
        return nullptr;
    FontFace* face = ORBEL_NEW(FontFace, kMemFont)();
    if (FT_New_Face(gFreeTypeLibrary, path.c_str(), index, &face->face) != 0)
    {
        ORBEL_DELETE(face, kMemFont);
        return nullptr;
    }
    return face;
}

void CloseFontFace(FontFace* face)
{
    if (!face)
        return;
    // Faces still open when the library went were closed with it.
    if (face->face && gFreeTypeLibrary)
        FT_Done_Face(face->face);
    ORBEL_DELETE(face, kMemFont);
}

std::string GetFontFaceFamilyName(const FontFace* face)
{
    return face && face->face && face->face->family_name ? face->face->family_name : "";
}

int GetFontFaceStyleBits(const FontFace* face) { return face && face->face ? StyleBitsOfFreeTypeFlags(face->face->style_flags) : 0; }

// Index 0 is FreeType's answer for a character the face lacks. Negative values are refused before
// the cast would turn them into huge codes.
bool FontFaceHasCharacter(const FontFace* face, int ch)
{
    return face && face->face && ch >= 0 && FT_Get_Char_Index(face->face, FT_ULong(ch)) != 0;
}

bool MeasureFontFace(const std::vector<uint8_t>& bytes, int size, float& ascent, float& lineSpacing)
{
    if (!gFontModuleInitialized)
        InitializeFontModule();
    FontFace* face = OpenMemoryFontFace(bytes, 0);
    if (!face)
        return false;
    // At 72 dpi one point is one pixel, and sizes are in 1/64 units, hence the factor. Metrics
    // come back in the same units: an ascender of 1216 is 19 pixels. The outputs are written only
    // when true is returned.
    const bool sized = size > 0 && FT_Set_Char_Size(face->face, 0, FT_F26Dot6(size) * 64, 72, 72) == 0;
    if (sized)
    {
        ascent = float(face->face->size->metrics.ascender) / 64.0f;
        lineSpacing = float(face->face->size->metrics.height) / 64.0f;
    }
    CloseFontFace(face);
    return sized;
}

void Font::LoadFontFromMemory()
{
    if (m_FontData.empty())
        return;
    FontFace* face = OpenMemoryFontFace(m_FontData, 0);
    if (!face)
    {
        ErrorStringObject("Failed to load font from memory", GetInstanceID());
        return;
    }
    std::string family = GetFontFaceFamilyName(face);
    if (family.empty())
        family = "Unreadeable font name.";
    // The embedded family goes first, so the search tries the font's own face before other names.
    // The test keeps a repeated load from adding it twice.
    if (m_FontNames.empty() || m_FontNames.front() != family)
        m_FontNames.insert(m_FontNames.begin(), family);
    const int style = GetFontFaceStyleBits(face);
    auto enter = [this](const FontFaceKey& key, FontFace* opened) {
        // A new slot starts as null, which CloseFontFace accepts; on a repeated load the former
        // face is closed here.
        FontFace*& slot = m_FaceCache[key];
        if (slot != opened)
            CloseFontFace(slot);
        slot = opened;
    };
    enter(FontFaceKey(family, style), face);
    // A styled-only font also answers requests for its plain family.
    if (style != 0)
        if (FontFace* plain = OpenMemoryFontFace(m_FontData, 0))
            enter(FontFaceKey(family, 0), plain);
}

FontFace* Font::FindFace(const std::vector<std::string>& names, const std::vector<PPtr<Font>>& fallbacks, int style, int ch)
{
    return FindFaceIn(*this, names, fallbacks, style, ch);
}

// The returned pixels belong to FreeType's glyph slot or to the shared conversion bitmap, so they
// must be used before the next glyph is rendered. The outputs are zeroed first, so an early null
// return describes an empty glyph.
const uint8_t* Font::RenderGlyph(int ch, int size, int style, unsigned& width, unsigned& height, unsigned& pitch, Rectf& vert, float& advance)
{
    width = height = pitch = 0;
    vert = Rectf{0, 0, 0, 0};
    advance = 0;
    if (size == 0)
        size = m_FontSize;
    if (size <= 0 || size > kLargestRenderedSize)
        return nullptr;
    FontFace* found = FindFace(m_FontNames, m_FallbackFonts, style, ch);
    if (!found)
    {
        Font* builtin = GetBuiltinResources().GetResource<Font>("Arial.ttf");
        if (!builtin)
            return nullptr;
        // The same names are searched again, now with the built-in font's face cache and fallback
        // fonts; system faces opened here are kept in its cache.
        found = FindFaceIn(*builtin, m_FontNames, builtin->GetFallbackFonts(), style, ch);
        if (!found)
            return nullptr;
    }
    FT_Face face = found->face;
    FT_Matrix transform;
    // Values are 16.16 fixed point: bold is imitated by stretching 1.25 times in width, italic by
    // a slant that moves a point 8 pixels up 2 pixels right. A style the face already has is not
    // applied again. The transform stays on the face, so it is set for every glyph.
    transform.xx = (style & kStyleBold) && !(face->style_flags & FT_STYLE_FLAG_BOLD) ? FT_Fixed(1.25 * 0x10000) : 0x10000;
    transform.xy = (style & kStyleItalic) && !(face->style_flags & FT_STYLE_FLAG_ITALIC) ? FT_Fixed(0.25 * 0x10000) : 0;
    transform.yx = 0;
    transform.yy = 0x10000;
    FT_Set_Transform(face, &transform, nullptr);
    if (FT_Set_Char_Size(face, 0, FT_F26Dot6(size) * 64, 72, 72) != 0)
        return nullptr;
    const FT_UInt glyph = FT_Get_Char_Index(face, FT_ULong(ch));
    if (glyph == 0)
        return nullptr;
    const uint32_t loadFlags = RenderingModeToLoadFlags(m_FontRenderingMode);
    if (FT_Load_Glyph(face, glyph, FT_Int32(loadFlags)) != 0)
        return nullptr;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_Render_Mode((loadFlags >> 16) & 15)) != 0)
        return nullptr;
    FT_Bitmap* bitmap = &slot->bitmap;
    if (bitmap->pixel_mode != FT_PIXEL_MODE_GRAY)
    {
        if (!gConversionBitmapMade)
        {
            FT_Bitmap_Init(&gConversionBitmap);
            gConversionBitmapMade = true;
        }
        // Rows are padded to multiples of 4 bytes, so a glyph 5 wide has a pitch of 8;
        // AddCharacterToTexture removes that padding.
        if (FT_Bitmap_Convert(gFreeTypeLibrary, bitmap, &gConversionBitmap, 4) != 0)
            return nullptr;
        bitmap = &gConversionBitmap;
        const int levels = bitmap->num_grays;
        if (levels != 256 && levels > 1)
        {
            // Converted pixels hold level numbers, not brightness. They are spread over 0 to 255,
            // so the two levels of a 1-bit glyph become 0 and 255.
            const float scale = 1.0f / float(levels - 1);
            const size_t bytes = size_t(bitmap->rows) * size_t(std::abs(bitmap->pitch));
            for (size_t i = 0; i < bytes; ++i)
                bitmap->buffer[i] = uint8_t(int(scale * 255.0f * float(bitmap->buffer[i])));
        }
    }
    width = bitmap->width;
    height = bitmap->rows;
    pitch = unsigned(std::abs(bitmap->pitch));
    // The quad's y is measured from the ascent line and its height runs downwards: top 12, ascent
    // 15 and height 10 give y -3 and height -10, so the bottom lies at -13.
    vert = Rectf{float(slot->bitmap_left), float(slot->bitmap_top) - m_Ascent, float(width), -float(height)};
    // Rounds to the nearest whole pixel: 601/64 gives 9 and 608/64 gives 10.
    advance = std::floor(float(slot->metrics.horiAdvance) / 64.0f + 0.5f);
    return width * height != 0 ? bitmap->buffer : nullptr;
}
