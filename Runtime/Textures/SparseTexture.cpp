/*
 * Creates a tiled device texture and uploads single tiles into it. Create checks its arguments
 * against what the device supports, replaces any earlier device texture and receives the tile size
 * that the tile arithmetic depends on, so it has to succeed before a tile can be uploaded. Both
 * upload methods pass through ValidateTile; UpdateTile converts 32-bit colours to the texture's
 * format where needed and ends in UpdateTileRaw, which hands the bytes to the device. m_Created
 * tells whether there is device storage to delete.
 */
#include "Textures/SparseTexture.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Color.h"
#include "Foundation/Memory/Allocation.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GraphicsCaps.h"
#include "Images/ImageBuffer.h"
#include "Images/TextureFormat.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"

#include <algorithm>
#include <vector>

ORBEL_IMPLEMENT_CLASS(SparseTexture)

namespace
{
const int kMaxSparseSide = 16384;

// Halves the longer side until it reaches 1, counting the starting level: 1000 x 300 runs 1000,
// 500, 250, 125, 62, 31, 15, 7, 3, 1, so 10 levels.
int FullMipChain(int width, int height)
{
    int side = std::max(width, height), levels = 1;
    while (side > 1)
    {
        side >>= 1;
        ++levels;
    }
    return levels;
}
} // namespace

SparseTexture::SparseTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode) {}

SparseTexture::~SparseTexture() { DeleteDeviceTexture(); }

bool SparseTexture::ReleaseRuntimeResources()
{
    DeleteDeviceTexture();
    return Texture::ReleaseRuntimeResources();
}

void SparseTexture::Reset()
{
    Texture::Reset();
    m_TextureSettings = GLTextureSettings();
}

void SparseTexture::DeleteDeviceTexture()
{
    // This test makes repeated calls harmless, so the destructor, the release, the unload and
    // Create can call in without checking. With no device left, the flag is still cleared.
    if (!m_Created)
        return;
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->DeleteTexture(m_TexID);
    m_Created = false;
}

void SparseTexture::UnloadFromGfxDevice(bool) { DeleteDeviceTexture(); }

// The checks all come before the first change, so a refused call leaves the existing texture as it
// was. The format check must also precede the supportsSparseTextureFormat lookup, which format
// indexes.
bool SparseTexture::Create(int width, int height, int format, int mipCount, bool linear)
{
    const int id = GetInstanceID();
    if (!IsValidTextureFormat(format))
    {
        ErrorStringObject("Invalid texture format for SparseTexture", id);
        return false;
    }
    if (!gGraphicsCaps.hasSparseTextures)
    {
        ErrorStringObject("Sparse textures are not supported", id);
        return false;
    }
    if (width < 1 || width > kMaxSparseSide || height < 1 || height > kMaxSparseSide)
    {
        ErrorStringObject("SparseTexture has out of range width / height", id);
        return false;
    }
    if (!gGraphicsCaps.supportsSparseTextureFormat[format])
    {
        ErrorStringObject("SparseTexture format is not supported on this platform", id);
        return false;
    }
    const int fullChain = FullMipChain(width, height);
    // With a full chain of 10, -1 gives 10, 0 gives 1 and 12 gives 10.
    mipCount = mipCount == -1 ? fullChain : std::clamp(mipCount, 1, fullChain);
    DeleteDeviceTexture();
    SetStoredColorSpaceNoApply(linear ? 0 : 1);
    m_Format = uint32_t(format);
    m_Width = width;
    m_Height = height;
    m_MipCount = mipCount;
    m_Created = true;
    EnsureTextureID();
    GetGfxDevice().CreateSparseTexture(m_TexID, width, height, format, mipCount, GetUploadColorSpace(), m_TileWidth, m_TileHeight);
    RegisterTextureID(m_TexID, this);
    ApplySettings();
    return true;
}

bool SparseTexture::ValidateTile(int tileX, int tileY, int mipLevel) const
{
    if (!gGraphicsCaps.hasSparseTextures)
        return false;
    const int id = GetInstanceID();
    const char* error = nullptr;
    // Testing the tile sizes for less than 1 comes first in its condition to keep the division
    // from dividing by zero. Tile counts round up: width 1000 with 256-wide tiles gives 1255 / 256
    // = 4, so X runs from 0 to 3.
    if (!m_Created)
        error = "Uploading sparse texture tile before the texture is initialized!";
    else if (mipLevel < 0 || mipLevel >= m_MipCount)
        error = "Invalid mip level for sparse texture tile upload";
    else if (m_TileWidth < 1 || tileX < 0 || tileX >= (m_Width + m_TileWidth - 1) / m_TileWidth)
        error = "Invalid tile X index for sparse texture tile upload";
    else if (m_TileHeight < 1 || tileY < 0 || tileY >= (m_Height + m_TileHeight - 1) / m_TileHeight)
        error = "Invalid tile Y index for sparse texture tile upload";
    if (!error)
        return true;
    ErrorStringObject(error, id);
    return false;
}

void SparseTexture::TileExtent(int mipLevel, int& outWidth, int& outHeight) const
{
    // Width 1000 with 256-wide tiles gives 256 at level 0 and 250 at level 2. The floor of 1
    // covers a short side that shifts to 0, such as 300 >> 9. The shift needs a level that
    // ValidateTile has accepted.
    outWidth = std::min(std::max(1, m_Width >> mipLevel), m_TileWidth);
    outHeight = std::min(std::max(1, m_Height >> mipLevel), m_TileHeight);
}

void SparseTexture::UpdateTileRaw(int tileX, int tileY, int mipLevel, const uint8_t* bytes, int length)
{
    if (!ValidateTile(tileX, tileY, mipLevel))
        return;
    int width = 0, height = 0;
    TileExtent(mipLevel, width, height);
    const int imageSize = CalculateImageSize(width, height, int(m_Format));
    // Null bytes skip the size check and go to the device with length 0, as an unload.
    if (bytes && length < imageSize)
    {
        ErrorStringObject("Not enough data passed for sparse texture tile upload", GetInstanceID());
        return;
    }
    GetGfxDevice().UploadSparseTextureTile(m_TexID, tileX, tileY, mipLevel, bytes, bytes ? length : 0, imageSize / height);
}

void SparseTexture::UpdateTile(int tileX, int tileY, int mipLevel, const ColorRGBA32* colors, int count)
{
    if (!ValidateTile(tileX, tileY, mipLevel))
        return;
    // Tiles of a compressed format have to arrive already encoded, through UpdateTileRaw.
    if (IsCompressedTextureFormat(int(m_Format)))
    {
        ErrorStringObject("Can't upload color data into a compressed sparse texture", GetInstanceID());
        return;
    }
    if (!colors)
    {
        UpdateTileRaw(tileX, tileY, mipLevel, nullptr, 0);
        return;
    }
    int width = 0, height = 0;
    TileExtent(mipLevel, width, height);
    // count is in colours, not bytes: a 256 x 256 tile needs 65536.
    if (count < width * height)
    {
        ErrorStringObject("Not enough data passed for sparse texture tile upload", GetInstanceID());
        return;
    }
    // The colours already have the texture's layout here, so they go on without a copy, at four
    // bytes each.
    if (m_Format == kTexFormatRGBA32)
    {
        UpdateTileRaw(tileX, tileY, mipLevel, reinterpret_cast<const uint8_t*>(colors), count * 4);
        return;
    }
    const int rowBytes = GetRowBytes(width, int(m_Format));
    std::vector<uint8_t> converted(size_t(rowBytes) * height);
    // The const_cast only satisfies ImageBuffer's pointer type, as the source is just read by the
    // blit. Neither image owns its memory, so converted must outlive the upload below.
    const ImageBuffer source(width, height, width * 4, kTexFormatRGBA32, const_cast<ColorRGBA32*>(colors));
    const ImageBuffer destination(width, height, rowBytes, int(m_Format), converted.data());
    BlitSurfaces(destination.ToBlitSurface(), source.ToBlitSurface(), 0);
    UpdateTileRaw(tileX, tileY, mipLevel, converted.data(), int(converted.size()));
}

template<class TransferFunction> void SparseTexture::Transfer(TransferFunction& transfer)
{
    // m_Created and the tile size are not transferred, so a newly loaded object has its parameters
    // but no device texture until Create runs.
    Super::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width", 0);
    transfer.Transfer(m_Height, "m_Height", 0);
    transfer.Transfer(m_MipCount, "m_MipCount", 0);
    transfer.Transfer(m_Format, "m_Format", 0);
    transfer.Transfer(m_ColorSpace, "m_ColorSpace", 0);
    transfer.Transfer(m_TextureSettings, "m_TextureSettings", 0);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(SparseTexture)
