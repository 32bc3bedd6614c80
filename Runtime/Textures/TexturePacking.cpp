/*
 * Packs textures into one atlas by splitting free space in a binary tree. PackTextures gathers the
 * distinct textures, picks a mode and a starting size, and inserts the largest first into a fresh
 * PackTree; when one does not fit, GrowAtlas changes the sizes and the layout starts over. The
 * mode runs through all steps: 0 is uncompressed, 1 DXT1 and 2 DXT5, and it decides whether
 * placement keeps to 4-texel blocks and which fill function copies the pixels.
 */
#include "Textures/TexturePacking.h"

#include "Textures/Texture2D.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Rect.h"
#include "Foundation/Memory/Allocation.h"
#include "GfxDevice/GraphicsCaps.h"
#include "Images/ImageBuffer.h"
#include "Images/MipMaps.h"
#include "Images/TextureFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
const int kMaxShrinks = 100;

// Halves a side above the maximum (and above 4) until it fits; true when it was halved.
bool ShrinkSide(int& side, int maxSize)
{
    bool halved = false;
    while (side > maxSize && side > 4)
    {
        side /= 2;
        halved = true;
    }
    return halved;
}

// The free-space tree: a leaf is free space or a placed texture; an inner node's two children
// split its rectangle.
struct PackNode
{
    // Indices into the tree's vector, not pointers, because adding nodes can move them; -1 marks a
    // leaf.
    int children[2] = {-1, -1};
    float x = 0, y = 0, width = 0, height = 0;
    bool taken = false;
};

class PackTree
{
public:
    PackTree(int width, int height)
    {
        m_Nodes.emplace_back();
        m_Nodes[0].width = float(width);
        m_Nodes[0].height = float(height);
    }
    // The index of the leaf the rectangle now takes, -1 when it fits nowhere.
    int Insert(int node, int w, int h, int padding, bool compressed)
    {
        if (m_Nodes[node].children[0] >= 0)
        {
            const int first = Insert(m_Nodes[node].children[0], w, h, padding, compressed);
            return first >= 0 ? first : Insert(m_Nodes[node].children[1], w, h, padding, compressed);
        }
        // The leaf must hold the texture plus one padding; half a texel of slack keeps the float
        // comparison from rejecting an exact fit.
        const PackNode leaf = m_Nodes[node];
        if (leaf.taken || leaf.width - padding + 0.5f < w || leaf.height - padding + 0.5f < h)
            return -1;
        const float leftoverX = leaf.width - w, leftoverY = leaf.height - h;
        // A leaf is used whole when a split would gain little: with padding 2, up to 4 spare
        // texels on both axes, or less than one block on both when compressed.
        if ((leftoverX <= 2 * padding && leftoverY <= 2 * padding) || (compressed && leftoverX < 4 && leftoverY < 4))
        {
            m_Nodes[node].taken = true;
            return node;
        }
        PackNode first, second;
        // The cut goes across the axis with more room. Without padding, a 64 x 64 texture in a 256
        // x 256 leaf first cuts off a 256 x 64 strip, leaving 256 x 192, and the recursive call
        // then cuts 64 x 64 out of the strip.
        if (leftoverX > leftoverY)
        {
            // When compressed, only the second child's start is rounded up to a block: width 30
            // with padding 1 gives a first child 31 wide and a second starting at 32.
            const int split = SplitSize(w + padding, compressed);
            first = MakeNode(leaf.x, leaf.y, float(w + padding), leaf.height);
            second = MakeNode(leaf.x + split, leaf.y, leaf.width - split, leaf.height);
        }
        else
        {
            const int split = SplitSize(h + padding, compressed);
            first = MakeNode(leaf.x, leaf.y, leaf.width, float(h + padding));
            second = MakeNode(leaf.x, leaf.y + split, leaf.width, leaf.height - split);
        }
        const int firstIndex = int(m_Nodes.size());
        m_Nodes.push_back(first);
        m_Nodes.push_back(second);
        m_Nodes[node].children[0] = firstIndex;
        m_Nodes[node].children[1] = firstIndex + 1;
        // The first child was cut to fit, so this finds a place, perhaps after one more split.
        return Insert(firstIndex, w, h, padding, compressed);
    }
    const PackNode& Node(int index) const { return m_Nodes[index]; }

private:
    static int SplitSize(int size, bool compressed) { return compressed ? (size + 3) & ~3 : size; }
    static PackNode MakeNode(float x, float y, float width, float height)
    {
        PackNode node;
        node.x = x;
        node.y = y;
        node.width = width;
        node.height = height;
        return node;
    }
    std::vector<PackNode> m_Nodes;
};

struct PackItem
{
    Texture2D* texture;
    int width, height;   // working size
    int node = -1;
    // A copy of the leaf, since the tree it came from is destroyed after each attempt.
    PackNode placed;
};

// Grows the atlas after a failed attempt; false when the textures cannot shrink any further.
bool GrowAtlas(int& width, int& height, int maxSize, std::vector<PackItem>& items, int& mode, int& shrinks)
{
    // Below the maximum the shorter side doubles, the height on a tie: 256 x 256, then 256 x 512,
    // then 512 x 512.
    if (width >= maxSize && height >= maxSize)
    {
        // At full size only the textures can give way: 100 x 60 becomes 75 x 45, while one with a
        // side of 4 or less stays as it is. Blocks cannot be copied at another scale, so the mode
        // drops to 0 for good.
        for (PackItem& item : items)
            if (item.width > 4 && item.height > 4)
            {
                item.width = item.width * 3 / 4;
                item.height = item.height * 3 / 4;
            }
        mode = 0;
        return ++shrinks < kMaxShrinks;
    }
    // A side never grows past the maximum, also when the maximum is not a power of two.
    if (width >= maxSize)
        height = std::min(height * 2, maxSize);
    else if (height >= maxSize)
        width = std::min(width * 2, maxSize);
    else if (width < height)
        width = std::min(width * 2, maxSize);
    else
        height = std::min(height * 2, maxSize);
    return true;
}

void FillUncompressed(Texture2D& atlas, const std::vector<PackItem>& items, int padding)
{
    std::vector<uint8_t> scratch;
    for (const PackItem& item : items)
    {
        const Texture2D& texture = *item.texture;
        const int levels = std::min(atlas.CountMipmaps(), texture.CountMipmaps());
        int x = int(item.placed.x), y = int(item.placed.y);
        int width = std::max(1, std::min(int(item.placed.width) - padding, item.width));
        int height = std::max(1, std::min(int(item.placed.height) - padding, item.height));
        int sourceWidth = texture.GetDataWidth(), sourceHeight = texture.GetDataHeight();
        for (int level = 0; level < levels; ++level)
        {
            ImageBuffer atlasLevel;
            if (!atlas.GetImageReference(atlasLevel, 0, level))
                break;
            const ImageBuffer destination = ImageBuffer::SubImage(atlasLevel, x, y, width, height);
            ImageBuffer source;
            if (!texture.GetImageReference(source, 0, level))
            {
                // A level that cannot be referenced in place goes through a zeroed RGBA32 buffer;
                // source points into scratch, which must outlive the blit.
                scratch.assign(size_t(sourceWidth) * sourceHeight * 4, 0);
                source = ImageBuffer(sourceWidth, sourceHeight, sourceWidth * 4, kTexFormatRGBA32, scratch.data());
                texture.CopyToImage(source, 0);
            }
            const bool sameSize = source.GetWidth() == destination.GetWidth() && source.GetHeight() == destination.GetHeight();
            ImageBuffer::BlitImage(destination, source, sameSize ? kBlitCopy : kBlitBilinearScale);
            x /= 2;
            y /= 2;
            width = std::max(1, width / 2);
            height = std::max(1, height / 2);
            sourceWidth = std::max(1, sourceWidth / 2);
            sourceHeight = std::max(1, sourceHeight / 2);
        }
    }
}

// Copies whole 4 x 4 blocks and so cannot scale; modes 1 and 2 imply that every texture kept its
// own size.
void FillBlocks(Texture2D& atlas, const std::vector<PackItem>& items)
{
    const int atlasFormat = atlas.GetTextureFormat();
    const int blockBytes = atlasFormat == kTexFormatDXT1 ? 8 : 16;
    for (const PackItem& item : items)
    {
        const Texture2D& texture = *item.texture;
        if (!texture.GetRawImageData())
        {
            const std::string message = std::string("Could not read texture data for texture '") + texture.GetName() +
                                        "'. Make sure that Read/Write access is enabled in the texture importer advanced settings\n";
            ErrorStringObject(message.c_str(), texture.GetInstanceID());
            continue;
        }
        const int levels = std::min(atlas.CountMipmaps(), texture.CountMipmaps());
        int x = int(item.placed.x), y = int(item.placed.y);
        int nodeWidth = int(item.placed.width), nodeHeight = int(item.placed.height);
        int sourceWidth = texture.GetDataWidth(), sourceHeight = texture.GetDataHeight();
        int atlasWidth = atlas.GetDataWidth(), atlasHeight = atlas.GetDataHeight();
        for (int level = 0; level < levels; ++level)
        {
            // Blocks can only start at multiples of 4, so copying stops at the first level that
            // breaks this. A texture at x = 8 is copied at 8 and then at 4; level 2, at x = 2, is
            // left out.
            if (x % 4 != 0 || y % 4 != 0 || nodeWidth < 4 || nodeHeight < 4 || y >= atlasHeight || x >= atlasWidth)
                break;
            const uint8_t* source = texture.GetRawImageData() + texture.GetMipLevelOffset(level);
            // Blocks are stored row by row: in a DXT1 atlas 256 wide, x = 8 and y = 4 give block 1
            // * 64 + 2, byte 528 of the level.
            uint8_t* destination = atlas.GetRawImageData() + atlas.GetMipLevelOffset(level) +
                                   (size_t(y / 4) * size_t((atlasWidth + 3) / 4) + size_t(x / 4)) * blockBytes;
            // The placement keeps each level inside the atlas level; rows never pass its top.
            const int rows = std::min(sourceHeight, atlasHeight - y);
            // The formats differ only for a DXT1 texture in a DXT5 atlas, as one DXT5 texture is
            // enough for mode 2.
            if (texture.GetTextureFormat() == atlasFormat)
                CopyBlocksIntoLargerGrid(atlasFormat, source, sourceWidth, rows, destination, atlasWidth, rows, false);
            else
                ConvertDXT1BlocksToDXT5(source, sourceWidth, rows, destination, atlasWidth);
            x /= 2;
            y /= 2;
            nodeWidth /= 2;
            nodeHeight /= 2;
            sourceWidth = std::max(4, sourceWidth / 2);
            sourceHeight = std::max(4, sourceHeight / 2);
            atlasWidth = std::max(4, atlasWidth / 2);
            atlasHeight = std::max(4, atlasHeight / 2);
        }
    }
}
} // namespace

bool PackTextures(Texture2D& atlas, int maxAtlasSize, int count, Texture2D* const* textures, Rectf* outRects, int padding, bool upload,
                  bool makeNoLongerReadable)
{
    const int maxSize = std::max(8, std::min(maxAtlasSize, gGraphicsCaps.maxTextureSize));

    // The distinct textures in order of first appearance.
    std::vector<PackItem> items;
    // Searches by pointer and answers items.size() for a new texture. This still works after the
    // sort below, where stored indices would not.
    auto itemOf = [&items](const Texture2D* texture) {
        return int(std::find_if(items.begin(), items.end(), [&](const PackItem& item) { return item.texture == texture; }) - items.begin());
    };
    for (int i = 0; i < count; ++i)
        if (textures[i] && itemOf(textures[i]) == int(items.size()))
            items.push_back({textures[i], textures[i]->GetDataWidth(), textures[i]->GetDataHeight(), -1, PackNode()});

    int width = 0, height = 0, mode = 1;
    if (!items.empty())
    {
        bool someMipped = false, someFlat = false;
        int64_t area = 0;
        for (PackItem& item : items)
        {
            const bool halvedX = ShrinkSide(item.width, maxSize);
            const bool halvedY = ShrinkSide(item.height, maxSize);
            const int format = item.texture->GetTextureFormat();
            // DXT5 moves the mode from 1 to 2, but 0 is final: one halved texture or one in
            // another format makes the whole atlas uncompressed.
            if (halvedX || halvedY || (format != kTexFormatDXT1 && format != kTexFormatDXT5))
                mode = 0;
            else if (format == kTexFormatDXT5 && mode == 1)
                mode = 2;
            (item.texture->HasMipMap() ? someMipped : someFlat) = true;
            area += int64_t(item.width) * item.height;
        }
        // The atlas gets mip levels as soon as one texture has them. FillBlocks would leave those
        // of a flat texture at zero, while an uncompressed atlas has its mips rebuilt on upload.
        if (someMipped && someFlat)
            mode = 0;
        std::stable_sort(items.begin(), items.end(), [](const PackItem& a, const PackItem& b) {
            return int64_t(a.width) * a.height > int64_t(b.width) * b.height;
        });

        // The first guess is a near-square of the total area. Three 128 x 128 textures cover 49152
        // texels, so the width is sought from 221, and with a width of 256 the height is sought
        // from 192.
        width = std::min(maxSize, NextPowerOfTwoSide(int64_t(std::floor(std::sqrt(double(area))))));
        height = std::min(maxSize, NextPowerOfTwoSide(area / width));
        int shrinks = 0;
        for (;;)
        {
            // Each attempt needs an empty tree, as the sizes have changed, and reads the mode
            // again, which GrowAtlas may have set to 0.
            PackTree tree(width, height);
            bool placedAll = true;
            for (PackItem& item : items)
            {
                item.node = tree.Insert(0, item.width, item.height, padding, mode != 0);
                if (item.node < 0)
                {
                    placedAll = false;
                    break;
                }
                item.placed = tree.Node(item.node);
            }
            if (placedAll)
                break;
            if (!GrowAtlas(width, height, maxSize, items, mode, shrinks))
                return false;
        }
    }

    for (int i = 0; i < count; ++i)
    {
        if (!textures[i])
        {
            outRects[i] = Rectf{0, 0, 0, 0};
            continue;
        }
        const PackItem& item = items[size_t(itemOf(textures[i]))];
        // Padding is left out of the rectangle: a 64 x 32 texture at (128, 0) in a 256 x 256 atlas
        // gets 0.5, 0, 0.25, 0.125.
        const float x0 = item.placed.x / width, y0 = item.placed.y / height;
        outRects[i] = Rectf{x0, y0, (item.placed.x + item.width) / width - x0, (item.placed.y + item.height) / height - y0};
    }
    if (items.empty())
        return true;

    bool mipMaps = false;
    for (const PackItem& item : items)
        mipMaps = mipMaps || item.texture->HasMipMap();
    const int atlasFormat = mode == 1 ? kTexFormatDXT1 : (mode == 2 ? kTexFormatDXT5 : kTexFormatARGB32);
    // When this fails, the rectangles have already been written.
    if (!atlas.InitTexture(width, height, atlasFormat, mipMaps ? Texture2D::kMipmapMask : 0, 1))
        return false;
    std::memset(atlas.GetRawImageData(), 0, atlas.GetRawImageDataSize());
    if (mode == 0)
        FillUncompressed(atlas, items, padding);
    else
        FillBlocks(atlas, items);

    if (upload)
        atlas.Apply(mode == 0, makeNoLongerReadable);
    return true;
}
