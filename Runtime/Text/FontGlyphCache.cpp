/*
 * Keeps the glyphs of a dynamic font in one Alpha8 texture and adds those a text still lacks.
 * CacheFontForText walks the text with its format changes, and AddCharacterToTexture renders a
 * missing glyph, finds it a place in the current square cell, writes its pixels and records its
 * coordinates. When the last cell is full, the glyphs used this frame are gathered, the texture is
 * cleared and the walk starts again, first at the same size, then at doubled sizes. Such a rebuild
 * moves glyphs, so it ends in AnnounceTextureRebuilt, which runs the hooks and the script
 * callback.
 */
#include "Text/Font.h"

#include "RichText/TextFormatChange.h"
#include "Text/TextModule.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/StlAllocator.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GraphicsCaps.h"
#include "Images/ImageBuffer.h"
#include "Images/TextureFormat.h"
#include "Textures/Texture2D.h"

#include <algorithm>
#include <cstring>

namespace
{
typedef std::vector<uint8_t, LabelledAllocator<uint8_t, kMemTempAlloc>> GlyphPixelBuffer;

const unsigned kLargestFontTexture = 4096;

// The side a font texture may reach: the device's limit, at most 4096; without a device the
// texture lives in its image alone and only the 4096 cap applies.
unsigned FontTextureLimit()
{
    if (!IsGfxDeviceCreated())
        return kLargestFontTexture;
    return std::min(unsigned(std::max(gGraphicsCaps.maxTextureSize, 1)), kLargestFontTexture);
}

// Glyph pixels go into the texture's image (then applied) instead of straight to the device:
// without a device, or when the device asks for it.
bool FontTextureThroughImage() { return !IsGfxDeviceCreated() || gGraphicsCaps.updatesFontTexturesThroughImage; }

// Gives 0 for a value that is not positive; 200 gives 256 and 256 stays 256. The stop at 2^30
// keeps the shift inside a signed int.
int SmallestPowerOfTwoAtLeast(int value)
{
    if (value <= 0)
        return 0;
    int power = 1;
    while (power < value && power < (1 << 30))
        power <<= 1;
    return power;
}

Texture2D* ResolveFontTexture(const PPtr<Texture>& pointer)
{
    Texture* texture = pointer.Resolve();
    return texture && texture->Is<Texture2D>() ? static_cast<Texture2D*>(texture) : nullptr;
}

// Writes an Alpha8 block into level 0 of the texture: a device sub-image upload, or into its
// image on the image path.
void WriteFontTexturePixels(Texture2D& texture, const uint8_t* pixels, int x, int y, int width, int height)
{
    if (FontTextureThroughImage())
    {
        // The row stride handed over below equals the width, so the block must have no padding
        // between rows. This path changes the image only; the caller applies the texture
        // afterwards.
        ImageBuffer image;
        if (!texture.GetImageReference(image, 0, 0))
            return;
        ImageBuffer::BlitImageAt(image, x, y, ImageBuffer(width, height, width, kTexFormatAlpha8, const_cast<uint8_t*>(pixels)));
        return;
    }
    GetGfxDevice().UploadTextureSubData2D(texture.GetTextureID(), pixels, width * height, 0, x, y, width, height, kTexFormatAlpha8,
                                          texture.GetUploadColorSpace());
}

// One level of nested formatting. An opening change pushes a copy of the top with its own values
// laid over it, so popping brings back the enclosing format.
struct FormatState
{
    int style;
    int size;
    ColorRGBA32 color;
    int materialIndex;
};
} // namespace

void Font::ResetGlyphPacker()
{
    // The cursor is set last because clearing the set invalidates iterators into it.
    m_PlacedRects.clear();
    m_Candidates.clear();
    m_Candidates.insert(std::make_pair(0, 0));
    m_ScanCursor = m_Candidates.begin();
}

bool Font::RectFitsInCell(int x, int y, int width, int height) const
{
    if (x < 0 || y < 0 || x + width > m_CellSize || y + height > m_CellSize)
        return false;
    // Edges may touch: a rect at x 0 of width 10 does not collide with one starting at x 10.
    for (const PackedRect& p : m_PlacedRects)
        if (x < p.x + p.width && y < p.y + p.height && p.x < x + width && p.y < y + height)
            return false;
    return true;
}

// Empties the cache at the current texture size and starts packing at cell 0. The character
// records go first, so after a failure the old glyphs are no longer on record either.
bool Font::ResetCachedTexture()
{
    if (!IsDynamic())
        return true;
    m_CharacterRects.clear();
    RebuildCharacterTables();
    const unsigned limit = FontTextureLimit();
    if (m_TexWidth > limit || m_TexHeight > limit)
    {
        ErrorStringObject("Failed to generate dynamic font texture, because all the needed characters do not fit onto a single texture. "
                          "Try using less text or a smaller font size.",
                          GetInstanceID());
        // Bringing the sides back to the limit lets a later call pass the test above and build the
        // texture at full size.
        m_TexWidth = m_TexHeight = limit;
        return false;
    }
    Texture2D* texture = ResolveFontTexture(m_Texture);
    if (!texture)
        return false;
    const bool throughImage = FontTextureThroughImage();
    texture->SetIsReadable(throughImage);
    texture->SetPixelsOnlyOnDevice(!throughImage);
    const int width = int(m_TexWidth), height = int(m_TexHeight);
    // An uploaded texture that already has the wanted size is kept, and only its pixels are
    // cleared below.
    if (!(texture->GetDataWidth() == width && texture->GetDataHeight() == height && texture->IsUploaded()))
    {
        if (!texture->InitTexture(width, height, kTexFormatAlpha8, 0, 1))
            return false;
        texture->Apply(false, false);
    }
    if (throughImage)
    {
        if (uint8_t* pixels = texture->GetRawImageData(0))
            std::memset(pixels, 0, size_t(width) * size_t(height));
        texture->Apply(false, false);
    }
    else
    {
        GlyphPixelBuffer zeros(size_t(width) * size_t(height), 0);
        WriteFontTexturePixels(*texture, zeros.data(), 0, 0, width, height);
    }
    m_ImageDirty = false;
    ResetGlyphPacker();
    m_CellIndex = 0;
    // Font size 20 asks for 160 and so gets a cell of 256, unless the cell is larger already or
    // the texture is narrower.
    m_CellSize = std::min(width, std::max(m_CellSize, SmallestPowerOfTwoAtLeast(8 * m_FontSize)));
    return true;
}

// Changes the numbers alone; ResetCachedTexture must follow before another glyph is placed, since
// it resizes and clears the texture. From 256x256 the sides go to 256x512, then 512x512.
void Font::GrowTexture(int largestSize)
{
    if (m_TexWidth < m_TexHeight)
        m_TexWidth *= 2;
    else
        m_TexHeight *= 2;
    m_CellSize = std::min(int(m_TexWidth), std::max(m_CellSize, SmallestPowerOfTwoAtLeast(4 * largestSize)));
}

// First fit from the given point onwards. The output arguments are written only on success, and
// starting at the end of the set simply finds nothing.
bool Font::TryPlaceRect(CandidateSet::iterator from, int width, int height, int& x, int& y, CandidateSet::iterator& used) const
{
    for (auto point = from; point != m_Candidates.end(); ++point)
        if (RectFitsInCell(point->first, point->second, width, height))
        {
            x = point->first;
            y = point->second;
            used = point;
            return true;
        }
    return false;
}

// False means only that the texture has no room left. A character that cannot be rendered is still
// recorded, as an empty glyph, so it does not make the texture grow.
bool Font::AddCharacterToTexture(int ch, int size, int style)
{
    unsigned width = 0, height = 0, pitch = 0;
    Rectf vert{0, 0, 0, 0};
    float advance = 0;
    const uint8_t* bitmap = RenderGlyph(ch, size, int(unsigned(style) | m_DefaultStyle), width, height, pitch, vert, advance);
    const int pad = m_CharacterPadding;
    const long limit = long(FontTextureLimit());
    // A glyph with no pixels to show, or one no texture could hold, is stored empty.
    if ((!bitmap && width * height != 0) || long(std::max(width, height)) + m_CharacterSpacing + 2L * pad > limit)
    {
        // A space has a null bitmap but also zero area, so the first test lets it through with its
        // advance intact.
        width = height = 0;
        advance = 0;
        vert = Rectf{0, 0, 0, 0};
        bitmap = nullptr;
    }

    // Must outlive the write below, because pixels may point into it. It is filled only when the
    // glyph is turned or its rows carry padding.
    GlyphPixelBuffer tight;
    const uint8_t* pixels = bitmap;
    bool flipped = false;
    if (bitmap && width > height)
    {
        // Wide glyphs lie turned (reflected across the anti-diagonal), so rows stay short.
        tight.resize(size_t(width) * height);
        // In a bitmap 3 wide and 2 high, the first pixel goes to row 2, column 1 of the turned
        // block, which is index 5.
        for (unsigned j = 0; j < height; ++j)
            for (unsigned i = 0; i < width; ++i)
                tight[size_t(width - 1 - i) * height + (height - 1 - j)] = bitmap[size_t(j) * pitch + i];
        std::swap(width, height);
        flipped = true;
        pixels = tight.data();
    }
    else if (bitmap && pitch > width)
    {
        tight.resize(size_t(width) * height);
        for (unsigned j = 0; j < height; ++j)
            std::memcpy(&tight[size_t(j) * width], bitmap + size_t(j) * pitch, width);
        pixels = tight.data();
    }
    // The quad grows by the padding on each side; its height is negative, so growing it means
    // subtracting. It keeps the upright shape even when the pixels were turned, which is why the
    // flipped flag is recorded.
    vert = Rectf{vert.x - float(pad), vert.y + float(pad), vert.width + 2.0f * float(pad), vert.height - 2.0f * float(pad)};
    const int rectWidth = int(width) + m_CharacterSpacing + 2 * pad;
    const int rectHeight = int(height) + m_CharacterSpacing + 2 * pad;

    int x = 0, y = 0;
    CandidateSet::iterator used;
    for (;;)
    {
        if (TryPlaceRect(m_ScanCursor, rectWidth, rectHeight, x, y, used))
            break;
        // New points may sort before the cursor, so a failed scan is repeated from the start
        // before the cell is given up.
        if (m_ScanCursor != m_Candidates.begin() && TryPlaceRect(m_Candidates.begin(), rectWidth, rectHeight, x, y, used))
            break;
        const int cellsAcross = m_CellSize > 0 ? int(m_TexWidth) / m_CellSize : 0;
        const int cellsDown = m_CellSize > 0 ? int(m_TexHeight) / m_CellSize : 0;
        // Cells are used in order and never revisited: a 256x512 texture with cells of 256 has
        // two, and the packer fails once cell 1 is full.
        if (m_CellIndex + 1 >= cellsAcross * cellsDown)
            return false;
        ++m_CellIndex;
        ResetGlyphPacker();
    }
    // Slides the rect left, then up to smaller y, to close gaps. It stops at 1, so only a rect
    // whose point already lies at 0 touches that edge.
    while (x - 1 >= 1 && RectFitsInCell(x - 1, y, rectWidth, rectHeight))
        --x;
    while (y - 1 >= 1 && RectFitsInCell(x, y - 1, rectWidth, rectHeight))
        --y;
    m_PlacedRects.push_back(PackedRect{x, y, rectWidth, rectHeight});
    // The next point has to be taken before the erase, which invalidates the iterator.
    m_ScanCursor = std::next(used);
    m_Candidates.erase(used);
    m_Candidates.insert(std::make_pair(x + rectWidth, y));
    m_Candidates.insert(std::make_pair(x, y + rectHeight));

    // Cells run row by row. With cells of 128 in a 256 wide texture, cell 3 has offset 384, giving
    // x 128 and y 128.
    const long cellOffset = long(m_CellSize) * m_CellIndex;
    const int tx = x + int(cellOffset % long(m_TexWidth));
    const int ty = y + m_CellSize * int(cellOffset / long(m_TexWidth));
    if (pixels)
        if (Texture2D* texture = ResolveFontTexture(m_Texture))
        {
            WriteFontTexturePixels(*texture, pixels, tx + pad, ty + pad, int(width), int(height));
            m_ImageDirty = true;
        }
    // The coordinates cover glyph and padding but not the spacing. They start at the far y edge
    // with a negative height, matching the quad.
    const float texWidth = float(m_TexWidth), texHeight = float(m_TexHeight);
    const Rectf uv{float(tx) / texWidth, float(ty + int(height) + 2 * pad) / texHeight, float(int(width) + 2 * pad) / texWidth,
                   -float(int(height) + 2 * pad) / texHeight};
    AddCharacterInfoEntry(uv, vert, advance, ch, flipped, size, style);
    return true;
}

void Font::AddCharacterInfoEntry(const Rectf& uv, const Rectf& vert, float advance, int ch, bool flipped, int size, int style)
{
    CharacterInfo info;
    info.index = ch - m_AsciiStartOffset;
    info.uv = uv;
    info.vert = vert;
    info.width = advance;
    // Size 0 stands for the font's own size, so a glyph asked for either way is recorded alike.
    info.size = size == m_FontSize ? 0 : size;
    info.style = style;
    info.lastUsedInFrame = CurrentGlyphFrame();
    info.flipped = flipped;
    m_CharacterRects.push_back(info);
    EnterCharacter(info);
}

// Must run before ResetCachedTexture, which clears the records read here. The caller's own
// characters get size -1, meaning their format comes from the text; the appended ones carry their
// recorded size and style.
void Font::CollectCharactersUsedThisFrame(std::vector<uint16_t>& text, std::vector<int>& sizes, std::vector<int>& styles) const
{
    const int frame = CurrentGlyphFrame();
    sizes.assign(text.size(), -1);
    styles.assign(text.size(), -1);
    for (const CharacterInfo& info : m_CharacterRects)
        if (info.lastUsedInFrame == frame)
        {
            text.push_back(uint16_t(info.index + m_AsciiStartOffset));
            sizes.push_back(info.size);
            styles.push_back(info.style);
        }
}

bool Font::CacheFontForText(const uint16_t* text, int length, int size, int style, const std::vector<TextFormatChange>* formatChanges)
{
    if (!IsDynamic())
        return true;
    if (!m_Texture.Resolve() && !ResetCachedTexture())
        return false;
    std::vector<uint16_t> work(text, text + std::max(length, 0));
    std::vector<int> sizes, styles;
    bool perCharacter = false;
    int largestSize = 0;
    bool added = false;
    bool fits = true;

    bool restart = true;
    while (restart)
    {
        restart = false;
        std::vector<FormatState> stack{FormatState{style, size, ColorRGBA32{255, 255, 255, 255}, 0}};
        size_t nextChange = 0;
        const int count = int(work.size());
        for (int c = 0; c < count; ++c)
        {
            // Several changes may start at the same place, hence the loop. Each one skips its
            // tag's characters: in "<b>Hi</b>" the opening tag moves c from 0 to 3, so the tag
            // itself needs no glyphs.
            while (formatChanges && nextChange < formatChanges->size() && (*formatChanges)[nextChange].m_StartIndex <= c && c < count)
            {
                const TextFormatChange& change = (*formatChanges)[nextChange++];
                if (change.m_Flags & TextFormatChange::kClosing)
                {
                    // The base format is never popped, so a surplus closing tag is ignored and the
                    // stack always has a top.
                    if (stack.size() > 1)
                        stack.pop_back();
                }
                else
                {
                    FormatState top = stack.back();
                    if (change.m_Flags & TextFormatChange::kBold)
                        top.style |= kStyleBold;
                    if (change.m_Flags & TextFormatChange::kItalic)
                        top.style |= kStyleItalic;
                    if (change.m_Flags & TextFormatChange::kColor)
                        top.color = change.m_Color;
                    if (change.m_Flags & TextFormatChange::kSize)
                        top.size = change.m_Size;
                    if (change.m_Flags & TextFormatChange::kMaterial)
                        top.materialIndex = change.m_Material;
                    stack.push_back(top);
                }
                c += std::max(change.m_Length, 0);
            }
            if (c >= count)
                break;
            int charSize = stack.back().size, charStyle = stack.back().style;
            if (perCharacter && sizes[size_t(c)] != -1)
            {
                charSize = sizes[size_t(c)];
                charStyle = styles[size_t(c)];
            }
            // Kept across restarts, because GrowTexture sizes the cells by it.
            largestSize = std::max(largestSize, charSize == 0 ? m_FontSize : charSize);
            const int ch = work[size_t(c)];
            if (ch < 32 || HasCharacter(ch, charSize, charStyle))
                continue;
            if (AddCharacterToTexture(ch, charSize, charStyle))
            {
                added = true;
                continue;
            }
            if (!perCharacter)
            {
                // The texture was found too small this frame already: a text without room goes
                // without its missing glyphs until the next frame.
                if (m_FullTextureFrame == CurrentGlyphFrame())
                {
                    fits = false;
                    break;
                }
                // The first shortage does not grow the texture: dropping glyphs unused this frame
                // may free enough room. Only a further shortage in the same call doubles a side.
                CollectCharactersUsedThisFrame(work, sizes, styles);
                perCharacter = true;
            }
            else
                GrowTexture(largestSize);
            if (!ResetCachedTexture())
            {
                m_FullTextureFrame = CurrentGlyphFrame();
                return false;
            }
            // The reset dropped the glyphs added so far, so the walk starts over from the first
            // character.
            restart = true;
            break;
        }
    }

    // One apply covers all glyphs written to the image; on the device path they were uploaded one
    // by one.
    if (added && m_ImageDirty && FontTextureThroughImage())
        if (Texture2D* texture = ResolveFontTexture(m_Texture))
            texture->Apply(false, false);
    m_ImageDirty = false;
    if (perCharacter)
        AnnounceTextureRebuilt();
    return fits;
}

// The hooks may cache more text and come back here. The counter is shared by all fonts, so only
// the outermost call goes on to the script callback.
void Font::AnnounceTextureRebuilt()
{
    static int nesting = 0;
    ++nesting;
    RunTextMeshGeneratorFlushHook();
    RunRebuildAllTextMeshesHook();
    --nesting;
    if (nesting != 0)
        return;
    // A rebuild the callback itself causes is told once more after it returns, never from
    // inside it.
    if (m_InRebuildCallback)
    {
        m_RebuildPendingInCallback = true;
        return;
    }
    m_InRebuildCallback = true;
    // Bounds a callback that causes a rebuild each time it runs: it is called at most 8 times.
    const int kMostRepeats = 8;
    int repeats = 0;
    do
    {
        m_RebuildPendingInCallback = false;
        RunFontTextureRebuiltScriptCallback(*this);
    } while (m_RebuildPendingInCallback && ++repeats < kMostRepeats);
    m_RebuildPendingInCallback = false;
    m_InRebuildCallback = false;
}
