/*
 * Keeps a volume texture as one CPU block, with its mip levels stored one after another from the
 * largest down, and uploads that block as a whole. InitTexture and the reading branch of Transfer
 * check size and format and take a new block, which the pixel calls and the mip builder then
 * change in place. Such changes reach the device only through UploadTexture, which Apply calls
 * last. The object owns m_Data, and m_Uploaded records whether there is a device texture to
 * delete. ComputeDataSize defines the layout that allocation, level offsets and load checks share.
 */
#include "Textures/Texture3D.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GraphicsCaps.h"
#include "Images/Image.h"
#include "Images/MipMaps.h"
#include "Images/TextureFormat.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"

#include <algorithm>
#include <cstring>
#include <string>

ORBEL_IMPLEMENT_CLASS(Texture3D)

namespace
{
const int kMaxVolumeSide = 1024;
const int kLastVolumeFormat = 9;


// One pixel of room behind the last level, added to each allocation but not counted in m_DataSize.
// A negative pixel size is raised to 0 first, since it would turn into a huge size_t.
size_t VolumeSpareBytes(int format) { return size_t(std::max(GetBytesPerPixel(format), 0)); }

// Sides stop at 1 while the others go on shrinking: a side of 4 is 2, 1, 1 at levels 1, 2 and 3.
int LevelSide(int side, int level) { return std::max(1, side >> level); }
} // namespace

Texture3D::Texture3D(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode) {}

Texture3D::~Texture3D()
{
    FreeData();
    DeleteDeviceTexture();
}

// Only the device texture goes here; the CPU pixels stay until FreeData runs.
bool Texture3D::ReleaseRuntimeResources()
{
    DeleteDeviceTexture();
    return Texture::ReleaseRuntimeResources();
}

void Texture3D::Reset()
{
    Texture::Reset();
    m_TextureSettings = GLTextureSettings();
}

void Texture3D::FreeData()
{
    if (m_Data)
        ORBEL_FREE(kMemTexture, m_Data);
    m_Data = nullptr;
}

// The flag is cleared even when there is no device any more, so repeated calls do nothing.
void Texture3D::DeleteDeviceTexture()
{
    if (m_Uploaded)
        if (GfxDevice* device = GetGfxDeviceUnchecked())
            device->DeleteTexture(m_TexID);
    m_Uploaded = false;
}

int Texture3D::GetMipmapCount() const { return m_MipMap ? CalculateMipMapCount(m_Width, m_Height, m_Depth) : 1; }

// Sums the first mipCount levels. For 4 x 4 x 2 at 4 bytes per pixel, three levels take 128 + 16 +
// 4 = 148 bytes. The 64-bit pixel size leads the product, so large volumes do not overflow before
// the caller compares the total with its limit.
int64_t Texture3D::ComputeDataSize(int width, int height, int depth, int format, int mipCount)
{
    const int64_t bytesPerPixel = GetBytesPerPixel(format);
    int64_t total = 0;
    for (int level = 0; level < mipCount; ++level)
        total += bytesPerPixel * LevelSide(width, level) * LevelSide(height, level) * LevelSide(depth, level);
    return total;
}

// A level starts where the levels before it end, so its index serves as the level count: 0 gives
// offset 0, and level 2 of the 148-byte example starts at 144.
size_t Texture3D::GetLevelOffset(int mipLevel) const { return size_t(ComputeDataSize(m_Width, m_Height, m_Depth, int(m_Format), mipLevel)); }

// The old pixels and the device texture are given up only after the checks and the allocation have
// succeeded, so a call that returns false leaves the texture as it was.
bool Texture3D::InitTexture(int width, int height, int depth, int format, bool mipMap)
{
    if (!IsPowerOfTwoSide(width) || !IsPowerOfTwoSide(height) || !IsPowerOfTwoSide(depth))
    {
        ErrorStringObject("Texture3D has non-power of two size", GetInstanceID());
        return false;
    }
    if (!IsValidTextureFormat(format) || format > kLastVolumeFormat)
    {
        ErrorStringObject("Invalid texture format for Texture3D", GetInstanceID());
        return false;
    }
    if (width > kMaxVolumeSide || height > kMaxVolumeSide || depth > kMaxVolumeSide)
    {
        ErrorStringObject("Texture3D has out of range width / height / depth", GetInstanceID());
        return false;
    }
    const int mipCount = mipMap ? CalculateMipMapCount(width, height, depth) : 1;
    const int64_t size = ComputeDataSize(width, height, depth, format, mipCount);
    // Sides within the limit can still be too much together: 1024 x 1024 x 1024 at 2 bytes per
    // pixel is 2147483648, one more than INT32_MAX. The upload passes the size as an int, so it
    // has to fit one.
    if (size + int64_t(VolumeSpareBytes(format)) > INT32_MAX)
        return false;
    auto* data = static_cast<uint8_t*>(MallocWithLabel(size_t(size) + VolumeSpareBytes(format), 32, kMemTexture, kAllocateOptionMayFail, "", __LINE__));
    if (!data)
        return false;
    // New pixels are neither cleared nor carried over from the old block; each byte is 0xCD until
    // something writes it.
    std::memset(data, 0xCD, size_t(size) + VolumeSpareBytes(format));
    FreeData();
    DeleteDeviceTexture();
    m_Width = width;
    m_Height = height;
    m_Depth = depth;
    m_Format = uint32_t(format);
    m_MipMap = mipMap;
    m_Data = data;
    m_DataSize = uint32_t(size);
    SetTexelSize(1.0f / float(width), 1.0f / float(height));
    return true;
}

bool Texture3D::UploadTexture(bool dontUseSubImage)
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (!gGraphicsCaps.has3DTextures || !device || !m_Data)
        return false;
    EnsureTextureID();
    // The last argument is 1 for the first upload or when the caller rules out updating in place.
    // It depends on m_Uploaded, so that flag is set only after this call.
    device->UploadTexture3D(m_TexID, m_Data, int(m_DataSize), m_Width, m_Height, m_Depth, int(m_Format), GetMipmapCount(),
                            (dontUseSubImage || !m_Uploaded) ? 1u : 0u);
    RegisterTextureID(m_TexID, this);
    ApplySettings();
    m_Uploaded = true;
    return true;
}

// Rebuilding derives the smaller levels from level 0 and so replaces pixels set on them directly;
// pass false to keep those. The upload is tried in either case.
void Texture3D::Apply(bool updateMipMaps)
{
    if (updateMipMaps && m_Data && m_MipMap)
    {
        if (IsCompressedTextureFormat(int(m_Format)))
            ErrorStringObject("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        else
            BuildMipMaps(m_Data, m_Width, m_Height, m_Depth, int(m_Format));
    }
    UploadTexture(false);
}

bool Texture3D::CheckPixelLevel(int mipLevel, int& outWidth, int& outHeight) const
{
    if (!m_Data)
    {
        ErrorStringObject("Texture has no data", GetInstanceID());
        return false;
    }
    if (mipLevel < 0 || mipLevel >= GetMipmapCount())
    {
        ErrorStringObject("Invalid mip level", GetInstanceID());
        return false;
    }
    // The level's slices stacked into one image.
    outWidth = LevelSide(m_Width, mipLevel);
    // Treating depth as extra rows lets the 2D pixel helpers handle a whole level: 4 x 4 x 2
    // becomes an image 4 wide and 8 high, with row y of slice z at row z * 4 + y.
    outHeight = LevelSide(m_Height, mipLevel) * LevelSide(m_Depth, mipLevel);
    return true;
}

// A null out counts as success before anything is checked, whereas SetPixels answers false to null
// colours.
bool Texture3D::GetPixels(ColorRGBAf* out, int mipLevel) const
{
    if (!out)
        return true;
    int width = 0, height = 0;
    if (!CheckPixelLevel(mipLevel, width, height))
        return false;
    return GetImagePixels(m_Data + GetLevelOffset(mipLevel), width, height, int(m_Format), 0, 0, width, height, out);
}

bool Texture3D::SetPixels(const ColorRGBAf* colors, int count, int mipLevel)
{
    if (count == 0 || !colors)
        return false;
    int width = 0, height = 0;
    if (!CheckPixelLevel(mipLevel, width, height))
        return false;
    return SetImagePixels(m_Data + GetLevelOffset(mipLevel), width, height, int(m_Format), 0, 0, width, height, count, colors);
}

bool Texture3D::CopyToImage(const ImageBuffer& destination, int) const
{
    if (!m_Data)
        return false;
    // Level 0 starts with its first slice, so a view of one width x height image at m_Data shows
    // that slice alone. The rest of the volume does not reach the destination.
    const ImageBuffer slice(m_Width, m_Height, GetRowBytes(m_Width, int(m_Format)), int(m_Format), m_Data);
    ImageBuffer::BlitImage(destination, slice, kBlitBilinearScale);
    return true;
}

// The CPU pixels are kept, which is what lets UploadToGfxDevice create the texture again later.
void Texture3D::UnloadFromGfxDevice(bool) { DeleteDeviceTexture(); }

void Texture3D::UploadToGfxDevice() { UploadTexture(true); }

void Texture3D::OnLoadedOrCreated(int awakeMode)
{
    Texture::OnLoadedOrCreated(awakeMode);
    // The upload is left out only when no mode bit besides kDidCopyOrCreate is set and there are
    // no pixels. Without pixels UploadTexture returns false anyway.
    if ((awakeMode & ~kDidCopyOrCreate) != 0 || m_Data)
        UploadTexture(false);
}

// The sides and the format are tested before the sizes, so ComputeDataSize works only on bounded
// values. The blob has to match as well: a volume written without pixels has a blob length of 0,
// which does not match a nonzero m_DataSize.
const char* Texture3D::StoredFormError(uint32_t blobLength) const
{
    if (!IsPowerOfTwoSide(m_Width) || !IsPowerOfTwoSide(m_Height) || !IsPowerOfTwoSide(m_Depth) || m_Width > kMaxVolumeSide ||
        m_Height > kMaxVolumeSide || m_Depth > kMaxVolumeSide)
        return "a size that is not a power of two up to 1024";
    if (!IsValidTextureFormat(int(m_Format)) || m_Format > uint32_t(kLastVolumeFormat))
        return "an invalid texture format for Texture3D";
    if (int64_t(m_DataSize) != ComputeDataSize(m_Width, m_Height, m_Depth, int(m_Format), GetMipmapCount()))
        return "a data size that does not match its size and format";
    if (blobLength != m_DataSize)
        return "image data of another size than its levels";
    return nullptr;
}

template<class TransferFunction> void Texture3D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width", 16);
    transfer.Transfer(m_Height, "m_Height", 16);
    transfer.Transfer(m_Depth, "m_Depth", 16);
    transfer.Transfer(m_Format, "m_Format", 16);
    transfer.Transfer(m_MipMap, "m_MipMap", 16);
    transfer.Align();
    transfer.Transfer(m_DataSize, "m_DataSize", 16);
    transfer.Transfer(m_TextureSettings, "m_TextureSettings", 0);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.RecordTypelessBlob(&m_DataSize, "image data", 1);
    else if constexpr (TransferFunction::IsWriting())
    {
        // Without pixels a length of 0 is written, while m_DataSize above keeps its value.
        const uint32_t length = m_Data ? m_DataSize : 0;
        transfer.WriteTypelessBlobLength(length);
        transfer.WriteTypelessBlob(length, m_Data);
    }
    else if constexpr (TransferFunction::IsReading())
    {
        FreeData();
        DeleteDeviceTexture();
        const uint32_t length = transfer.ReadTypelessBlobLength();
        // The length is checked against the stream before anything is allocated, so a bad count
        // cannot cause a huge allocation.
        const bool lengthFits = transfer.CheckCount(length, 1);
        const char* error = lengthFits ? StoredFormError(length) : "truncated image data";
        if (!error)
        {
            m_Data = static_cast<uint8_t*>(ORBEL_MALLOC_ALIGNED(kMemTexture, size_t(length) + VolumeSpareBytes(int(m_Format)), 32));
            transfer.ReadTypelessBlob(length, m_Data);
            SetTexelSize(1.0f / float(m_Width), 1.0f / float(m_Height));
            return;
        }
        // The blob is read without a destination so that the stream position moves past it. This
        // is left out when the length does not fit the stream.
        if (lengthFits)
            transfer.ReadTypelessBlob(length, nullptr);
        const std::string message = std::string("Texture3D '") + GetName() + "' has " + error + "; it is loaded without pixels";
        ErrorStringObject(message.c_str(), GetInstanceID());
        // Zeroed sides and size match the missing pixel block, so later size calculations do not
        // describe data that is not there.
        m_Width = m_Height = m_Depth = 0;
        m_DataSize = 0;
        m_MipMap = false;
    }
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(Texture3D)
