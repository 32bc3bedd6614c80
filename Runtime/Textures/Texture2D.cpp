/*
 * Keeps a 2D texture's pixels in one memory block, image after image with each image's mip chain
 * together, and turns them into device textures. Pixels arrive through InitTexture or from stored
 * data, and UploadTexture sends them as they are or, when the device cannot take their size, as
 * stretched and padded copies under two device IDs. A texture that is not readable drops its block
 * after the upload and is read from disk again when the device needs it. Textures loaded on the
 * loading thread wait in a mutex-guarded queue that UploadQueuedTextures empties.
 */
#include "Textures/Texture2D.h"

#include "Textures/TextureUploadQueue.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Threads/Mutex.h"
#include "Foundation/Threads/Thread.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GraphicsCaps.h"
#include "GfxDevice/TextureDecompression.h"
#include "Images/BlockDecoders.h"
#include "Images/Image.h"
#include "Images/MipMaps.h"
#include "Images/TextureFormat.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Serialization/Persistent/PersistentManager.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

ORBEL_IMPLEMENT_CLASS(Texture2D)

namespace
{
const int kMaxTextureSide = Texture2D::kMaxTextureSide;


// Counts the halvings down to 1, so 5 gives 2 and 64 gives 6; 1 and anything below give 0.
int Log2Floor(int value)
{
    int result = 0;
    while (value > 1)
    {
        value >>= 1;
        ++result;
    }
    return result;
}

// For example 13 with a multiple of 4 gives (13 + 3) / 4 * 4 = 16.
int RoundUpToMultiple(int value, int multiple) { return multiple <= 1 ? value : (value + multiple - 1) / multiple * multiple; }

// Spare room after the pixels: the bytes of one pixel for uncompressed formats.
size_t SpareBytes(int format) { return IsCompressedTextureFormat(format) ? 0 : size_t(std::max(GetBytesPerPixel(format), 0)); }

// One side of the device texture.
int DeviceSide(int side, bool mipMap, int format)
{
    // Support level 0 takes no other sizes than powers of two, 1 takes them without mipmaps, and 2
    // takes them with mipmaps too. With a block size of 4, a side of 130 becomes 132 at level 2
    // but 256 at level 1 if compressed. An uncompressed side of 100 with block size 1 stays 100 at
    // level 1 without mipmaps and becomes 128 with them.
    const int npot = gGraphicsCaps.npotSupport;
    side = RoundUpToMultiple(side, GetTextureFormatBlockSize(format));
    if (IsCompressedTextureFormat(format) && npot < 2)
        side = NextPowerOfTwoSide(side);
    const bool cannotTakeNPOT = mipMap ? npot < 2 : npot == 0;
    if (cannotTakeNPOT)
        side = NextPowerOfTwoSide(side);
    return side;
}

// An image set handed to the device: its own block or the texture's data.
struct UploadImages
{
    uint8_t* pixels = nullptr;
    // Set only for blocks made for one upload. Copies of the struct share the pointer, so copying
    // an owning one and freeing both would free the block twice.
    bool owned = false;
    int width = 0;
    int height = 0;
    int format = 0;
    int imageSize = 0;

    void Free()
    {
        if (owned)
            ORBEL_FREE(kMemTexture, pixels);
        pixels = nullptr;
        owned = false;
    }
};

// ---- the loading-thread upload queue

Mutex gUploadQueueMutex;
std::vector<Texture2D*> gUploadQueue; // guarded by gUploadQueueMutex
// 524288 bytes; a batch must exceed this for the lock to be held during its uploads.
const size_t kLargeUploadBatchBytes = 0x80000;

class UploadQueueService final : public ITextureUploadQueue
{
public:
    void UploadQueuedTextures() override { ::UploadQueuedTextures(); }
};
UploadQueueService gUploadQueueService;
} // namespace

void QueueTextureForUpload(Texture2D& texture)
{
    {
        // The lock ends with this inner scope, before the main thread is signalled, so the woken
        // thread does not run into a mutex still held here.
        Mutex::AutoLock lock(gUploadQueueMutex);
        gUploadQueue.push_back(&texture);
    }
    // The main thread uploads it at its next preloading step, or now when it waits for loading:
    // in the preload manager's wait or in its integration's wait for the loading thread.
    SignalLoadingWork();
    if (PersistentManager* persistent = GetPersistentManagerPtr())
        persistent->PostMainThreadWork();
}

void UploadQueuedTextures()
{
    gUploadQueueMutex.Lock();
    std::vector<Texture2D*> queued;
    // Empties the shared queue in one step; textures queued after the lock is released wait for
    // the next call.
    queued.swap(gUploadQueue);
    size_t bytes = 0;
    for (Texture2D* texture : queued)
        bytes += size_t(std::max(texture->GetCompleteImageSize(), 0));
    // For a large batch the mutex stays locked until the last upload, so threads that queue or
    // remove textures wait meanwhile. A smaller batch lets them go on at once.
    const bool holdLock = bytes > kLargeUploadBatchBytes;
    if (!holdLock)
        gUploadQueueMutex.Unlock();
    // A texture without pixels is passed over, for example one whose stored data was rejected;
    // UploadTexture would report an error for it.
    for (Texture2D* texture : queued)
        if (texture->GetRawImageData() != nullptr)
            texture->UploadTexture(false);
    if (holdLock)
        gUploadQueueMutex.Unlock();
}

void RemoveTextureFromUploadQueue(Texture2D& texture)
{
    Mutex::AutoLock lock(gUploadQueueMutex);
    // Removes every entry of the texture, since queueing does not check for duplicates.
    gUploadQueue.erase(std::remove(gUploadQueue.begin(), gUploadQueue.end(), &texture), gUploadQueue.end());
}

void InstallTextureUploadQueueDrain() { SetTextureUploadQueue(&gUploadQueueService); }

void RemoveTextureUploadQueueDrain()
{
    if (GetTextureUploadQueue() == &gUploadQueueService)
        SetTextureUploadQueue(nullptr);
}

// ---- Texture2D

Texture2D::Texture2D(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode), m_UnscaledTexID(CreateDeviceTextureID()) {}

Texture2D::~Texture2D()
{
    // The queue holds bare pointers, so the texture must leave it before its members go.
    RemoveTextureFromUploadQueue(*this);
    FreePixelData();
    // The device textures are deleted by ID and so must go before the IDs are freed: the unscaled
    // one on the next line, the main one in the base destructor.
    DeleteGfxTextures();
    FreeDeviceTextureID(m_UnscaledTexID);
}

bool Texture2D::ReleaseRuntimeResources()
{
    DeleteGfxTextures();
    FreeDeviceTextureID(m_UnscaledTexID);
    return Texture::ReleaseRuntimeResources();
}

void Texture2D::Reset()
{
    Texture::Reset();
    m_TextureSettings = GLTextureSettings();
}

void Texture2D::FreePixelData()
{
    if (m_Data)
        ORBEL_FREE(kMemTexture, m_Data);
    m_Data = nullptr;
}

bool Texture2D::AllocatePixelData(size_t size)
{
    // Overwrites m_Data without freeing it, so the caller calls FreePixelData first. The spare
    // room depends on m_TextureFormat, which must therefore already be set.
    m_Data = static_cast<uint8_t*>(ORBEL_MALLOC_ALIGNED(kMemTexture, size + SpareBytes(m_TextureFormat), 32));
    return m_Data != nullptr;
}

uint8_t* Texture2D::GetRawImageData(int imageIndex) const
{
    // Image i starts i whole mip chains into the block: with 64 bytes per image, image 2 starts at
    // byte 128. The index is not checked here.
    return m_Data ? m_Data + size_t(imageIndex) * size_t(m_CompleteImageSize) : nullptr;
}

// Counts the levels of the stored pixels, whereas GetMipmapCount counts those of the device
// texture. The two can differ once a side has been rounded up, so offsets into m_Data go with this
// one.
int Texture2D::CountMipmaps() const { return m_MipMap ? CalculateMipMapCount(m_Width, m_Height, 1) : 1; }

int Texture2D::GetMipmapCount() const { return m_MipMap ? CalculateMipMapCount(m_GLWidth, m_GLHeight, 1) : 1; }

// The offset is the size of all levels before the requested one, measured from the start of an
// image; level 0 gives 0.
int Texture2D::GetMipLevelOffset(int mipLevel) const { return CalculateMipMapsSize(m_Width, m_Height, m_TextureFormat, mipLevel); }

bool Texture2D::IsNonPowerOfTwoSupported(bool hasMipMap)
{
    return hasMipMap ? gGraphicsCaps.npotSupport == 2 : gGraphicsCaps.npotSupport >= 1;
}

bool Texture2D::CanUseNonPowerOfTwoSize() const
{
    if (gGraphicsCaps.npotSupport == 0)
        return false;
    // Unlike the static IsNonPowerOfTwoSupported, this looks at the format as well: at support
    // level 1 a device can still exclude compressed textures.
    if (gGraphicsCaps.npotSupport == 1 && gGraphicsCaps.npotCompressedExcluded && IsCompressedTextureFormat(m_TextureFormat))
        return false;
    return m_MipMap ? gGraphicsCaps.npotSupport == 2 : gGraphicsCaps.npotSupport >= 1;
}

void Texture2D::ComputeDeviceSizeAndTexelSize()
{
    m_GLWidth = DeviceSide(m_Width, m_MipMap, m_TextureFormat);
    m_GLHeight = DeviceSide(m_Height, m_MipMap, m_TextureFormat);
    SetTexelSize(1.0f / float(m_GLWidth), 1.0f / float(m_GLHeight));
}

void Texture2D::CheckPowerOfTwo()
{
    m_PowerOfTwo = IsPowerOfTwoSide(m_Width) && IsPowerOfTwoSide(m_Height);
    // At support level 1 such a texture is switched to clamping, which replaces the wrap mode it
    // had. The change reaches the device when the settings are next applied.
    if (!m_PowerOfTwo && !m_MipMap && gGraphicsCaps.npotSupport == 1)
        m_TextureSettings.m_WrapMode = 1;
}

bool Texture2D::InitTexture(int width, int height, int format, int options, int imageCount, void* nativeTexture)
{
    // All checks come before the first change, so a false result leaves the texture with its old
    // pixels and size.
    if (width < 0 || height < 0 || width > kMaxTextureSide || height > kMaxTextureSide)
    {
        ErrorStringObject("Texture has out of range width / height", GetInstanceID());
        return false;
    }
    if (!IsValidTextureFormat(format))
    {
        ErrorStringObject("TextureFormat is invalid!", GetInstanceID());
        return false;
    }
    const bool mipMap = (options & kMipmapMask) != 0;
    const int64_t imageSize = mipMap ? CalculateFullMipChainSize(width, height, format) : CalculateImageSize(width, height, format);
    const int64_t total = imageSize * int64_t(std::max(imageCount, 0));
    // The sum is done in 64 bits because sizes are kept as int: two images of 1 GiB make
    // 2147483648 bytes, one more than INT32_MAX, and are refused.
    if (imageCount < 0 || total + int64_t(SpareBytes(format)) > INT32_MAX)
        return false;

    // The new block comes first, so a texture whose old data stays with the device keeps it.
    uint8_t* newData = nullptr;
    // With a native texture the device gets that object under this texture's ID and no block is
    // allocated, so m_Data ends up null.
    if (nativeTexture != nullptr)
    {
        if (GfxDevice* device = GetGfxDeviceUnchecked())
            device->RegisterNativeTexture(EnsureTextureID(), nativeTexture);
    }
    else
    {
        newData = static_cast<uint8_t*>(ORBEL_MALLOC_ALIGNED(kMemTexture, size_t(total) + SpareBytes(format), 32));
        std::memset(newData, 0xCD, size_t(total) + SpareBytes(format));
    }
    // Option "keep old data" keeps the device textures until the next upload; the old block
    // has no other owner and goes either way.
    FreePixelData();
    // Deleting also clears the uploaded flags, which makes the next UploadTexture create the
    // device texture afresh.
    if ((options & kKeepOldData) == 0)
        DeleteGfxTextures();

    m_TextureDimension = kTexDim2D;
    m_Width = width;
    m_Height = height;
    m_TextureFormat = format;
    m_CompleteImageSize = int(imageSize);
    m_Data = newData;
    m_MipMap = mipMap;
    m_InitFlags = options;
    m_ImageCount = imageCount;
    // Both calls read the size, format and mipmap flag stored above, so they must come after them.
    CheckPowerOfTwo();
    ComputeDeviceSizeAndTexelSize();
    return true;
}

int Texture2D::BestSourceLevel(int width, int height) const
{
    // Compares sides as powers of two and takes the larger difference. From a 256x256 texture, a
    // 64x128 target gives max(8 - 6, 8 - 7) = level 2, which is 64x64, so the height is then
    // stretched.
    const int level = std::max(Log2Floor(NextPowerOfTwoSide(m_Width)) - Log2Floor(NextPowerOfTwoSide(std::max(width, 1))),
                               Log2Floor(NextPowerOfTwoSide(m_Height)) - Log2Floor(NextPowerOfTwoSide(std::max(height, 1))));
    // A target larger than the texture gives a negative level, which becomes 0; a texture without
    // mipmaps has only level 0.
    return std::clamp(level, 0, CountMipmaps() - 1);
}

bool Texture2D::CopyLevelToImage(const ImageBuffer& destination, int imageIndex, bool scaled) const
{
    if (!m_Data || imageIndex < 0 || imageIndex >= m_ImageCount)
    {
        ErrorStringObject("Texture is not accessible.", GetInstanceID());
        return false;
    }
    const int level = BestSourceLevel(destination.GetWidth(), destination.GetHeight());
    // The shorter side of a long texture reaches 1 first: 256x4 at level 3 is 32x1, because 4 >> 3
    // is 0.
    const int levelWidth = std::max(1, m_Width >> level);
    const int levelHeight = std::max(1, m_Height >> level);
    const uint8_t* source = GetRawImageData(imageIndex) + GetMipLevelOffset(level);

    // Declared ahead of the branch because sourceImage may refer to its pixels until the copy at
    // the end.
    Image decompressed;
    ImageBuffer sourceImage;
    if (IsCompressedTextureFormat(m_TextureFormat))
    {
        // Decoders write whole 4x4 blocks, so a 6x3 level is decoded into 8x4 pixels and cut back
        // to 6x3 below.
        decompressed.SetDimensions(RoundUpToMultiple(levelWidth, 4), RoundUpToMultiple(levelHeight, 4), kTexFormatRGBA32);
        const size_t levelBytes = size_t(CalculateImageSize(levelWidth, levelHeight, m_TextureFormat));
        // PVRTC and the ETC family through the device's software decoder, the other block
        // formats through the image module's.
        if (decompressed.IsEmpty() ||
            !(DecompressNativeTextureFormat(m_TextureFormat, levelWidth, levelHeight, source, decompressed.GetWidth(),
                                            decompressed.GetHeight(), decompressed.GetImageData()) ||
              DecompressBlockImage(m_TextureFormat, decompressed.GetImageData(), source, levelBytes, levelWidth, levelHeight,
                                   decompressed.GetWidth(), decompressed.GetHeight())))
            return false;
        sourceImage = ImageBuffer::SubImage(decompressed, 0, 0, levelWidth, levelHeight);
    }
    else
        sourceImage = ImageBuffer(levelWidth, levelHeight, GetRowBytes(levelWidth, m_TextureFormat), m_TextureFormat,
                                  const_cast<uint8_t*>(source));

    // Scaled stretches the level over the whole destination. Otherwise it keeps its size at the
    // origin, and its edge pixels are repeated into the rest, so that filtering at the border does
    // not pick up unset pixels.
    if (scaled)
        ImageBuffer::BlitImage(destination, sourceImage, kBlitBilinearScale);
    else
    {
        ImageBuffer::BlitImageAt(destination, 0, 0, sourceImage);
        PadImageByEdgeRepeat(destination, levelWidth, levelHeight);
    }
    return true;
}

bool Texture2D::CopyToImage(const ImageBuffer& destination, int imageIndex) const { return CopyLevelToImage(destination, imageIndex, true); }

bool Texture2D::CopyToImageUnscaled(const ImageBuffer& destination, int imageIndex) const
{
    return CopyLevelToImage(destination, imageIndex, false);
}

bool Texture2D::GetImageReference(ImageBuffer& destination, int imageIndex, int mipLevel) const
{
    // The result points into m_Data and is not a copy: it is valid until the block is freed, which
    // InitTexture does, and UploadTexture too for a texture that is not readable. Compressed
    // formats are refused because their bytes are not rows of pixels.
    if (!m_Data || IsCompressedTextureFormat(m_TextureFormat) || imageIndex < 0 || imageIndex >= m_ImageCount || mipLevel < 0 ||
        mipLevel >= CountMipmaps())
        return false;
    const int width = std::max(1, m_Width >> mipLevel);
    const int height = std::max(1, m_Height >> mipLevel);
    destination = ImageBuffer(width, height, GetRowBytes(width, m_TextureFormat), m_TextureFormat,
                              GetRawImageData(imageIndex) + GetMipLevelOffset(mipLevel));
    return true;
}

void Texture2D::UploadTexture(bool dontUseSubImage)
{
    if (!m_Data)
    {
        ErrorStringObject("No Texture memory available to upload", GetInstanceID());
        return;
    }
    // Nothing to show: no size, or no image (the block holds only its spare bytes then).
    if (m_Width == 0 || m_Height == 0 || m_ImageCount < 1)
        return;
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (!device)
        return;
    // A texture made before the device existed still has ID 0 here.
    EnsureTextureID();
    if (m_UnscaledTexID == 0)
        m_UnscaledTexID = CreateDeviceTextureID();

    const int deviceMipCount = GetMipmapCount();
    const int blockSize = GetTextureFormatBlockSize(m_TextureFormat);
    const bool compressed = IsCompressedTextureFormat(m_TextureFormat);
    UploadImages scaled, unscaled;
    // The stored pixels can go up directly only if both sides are whole blocks and the device
    // takes the size. Otherwise copies in the device size are built below.
    if (m_Width % blockSize == 0 && m_Height % blockSize == 0 && (m_PowerOfTwo || CanUseNonPowerOfTwoSize()))
    {
        scaled.pixels = m_Data;
        scaled.width = m_Width;
        scaled.height = m_Height;
        scaled.format = m_TextureFormat;
        scaled.imageSize = m_CompleteImageSize;
        // Both sets now point at m_Data and own nothing, so the Free calls at the end leave the
        // block alone.
        unscaled = scaled;
        // Replaces the value computed from the device size, which can differ. At support level 1
        // with compressed formats not excluded, a 12x12 texture with 4x4 blocks and no mipmaps has
        // a computed side of 16 but is uploaded at 12.
        SetTexelSize(1.0f / float(m_Width), 1.0f / float(m_Height));
    }
    else
    {
        // Two versions of the same size: for 100x60 pixels in a 128x64 device texture, the scaled
        // one stretches the picture over all of it, and the unscaled one keeps 100x60 pixels at
        // the origin.
        scaled.width = unscaled.width = m_GLWidth;
        scaled.height = unscaled.height = m_GLHeight;
        // Stretching works on pixels, so a compressed texture is decoded and its scaled version
        // goes up as RGBA32. The unscaled version keeps its format because whole blocks can be
        // moved without decoding.
        scaled.format = compressed ? int(kTexFormatRGBA32) : m_TextureFormat;
        unscaled.format = m_TextureFormat;
        scaled.imageSize = CalculateMipMapsSize(m_GLWidth, m_GLHeight, scaled.format, deviceMipCount);
        unscaled.imageSize = CalculateMipMapsSize(m_GLWidth, m_GLHeight, unscaled.format, deviceMipCount);
        const int images = std::max(m_ImageCount, 1);
        scaled.pixels = static_cast<uint8_t*>(ORBEL_MALLOC_ALIGNED(kMemTexture, size_t(scaled.imageSize) * images + 16, 32));
        unscaled.pixels = static_cast<uint8_t*>(ORBEL_MALLOC_ALIGNED(kMemTexture, size_t(unscaled.imageSize) * images + 16, 32));
        scaled.owned = unscaled.owned = true;
        std::vector<uint8_t> padded;
        for (int image = 0; image < m_ImageCount; ++image)
            for (int level = 0; level < deviceMipCount; ++level)
            {
                const int width = std::max(1, m_GLWidth >> level);
                const int height = std::max(1, m_GLHeight >> level);
                uint8_t* scaledLevel = scaled.pixels + size_t(scaled.imageSize) * image +
                                       CalculateMipMapsSize(m_GLWidth, m_GLHeight, scaled.format, level);
                uint8_t* unscaledLevel = unscaled.pixels + size_t(unscaled.imageSize) * image +
                                         CalculateMipMapsSize(m_GLWidth, m_GLHeight, unscaled.format, level);
                CopyToImage(ImageBuffer(width, height, GetRowBytes(width, scaled.format), scaled.format, scaledLevel), image);
                if (!compressed)
                {
                    CopyToImageUnscaled(ImageBuffer(width, height, GetRowBytes(width, unscaled.format), unscaled.format, unscaledLevel),
                                        image);
                    continue;
                }
                // Blocks of the best level at the start of the level's block grid, zeros elsewhere.
                const int source = BestSourceLevel(width, height);
                const int sourceWidth = std::max(1, m_Width >> source);
                const int sourceHeight = std::max(1, m_Height >> source);
                const uint8_t* sourceBytes = GetRawImageData(image) + GetMipLevelOffset(source);
                const size_t sourceLength = size_t(CalculateImageSize(sourceWidth, sourceHeight, m_TextureFormat));
                padded.assign(size_t(CalculateWholeBlockImageSize(sourceWidth, sourceHeight, m_TextureFormat)), 0);
                const uint8_t* whole = GetWholeBlockImage(sourceWidth, sourceHeight, m_TextureFormat, sourceBytes, sourceLength,
                                                          padded.data(), padded.size());
                CopyBlocksIntoLargerGrid(m_TextureFormat, whole, sourceWidth, sourceHeight, unscaledLevel, width, height, true);
            }
    }

    // At least one level is left to upload: with 8 levels a limit of 10 skips 7, and a texture
    // with one level skips none.
    const int skip = std::clamp(GetMasterTextureLimit(), 0, deviceMipCount - 1);
    const int dimension = kTexDim2D;
    const uint32_t optionFlag = (m_InitFlags & kUploadFlagBit1) ? kUploadOption : 0;
    const int colorSpace = GetUploadColorSpace();
    // The recreate flag is set for the first upload or when the caller asks for it; later uploads
    // update the existing device texture.
    device->UploadTexture2D(m_TexID, dimension, scaled.pixels, scaled.imageSize, scaled.width, scaled.height, scaled.format,
                            deviceMipCount, ((dontUseSubImage || !m_Uploaded) ? kUploadRecreate : 0) | optionFlag, skip,
                            m_UsageMode, colorSpace);
    RegisterTextureID(m_TexID, this);
    m_TextureSettings.Apply(m_TexID, dimension, m_MipMap, colorSpace);
    m_Uploaded = true;

    // The second device texture is filled only when the device size differs from the stored one.
    // DeleteGfxTextures and ApplySettings rely on its flag to know whether it exists.
    if (m_GLWidth != m_Width || m_GLHeight != m_Height)
    {
        device->UploadTexture2D(m_UnscaledTexID, dimension, unscaled.pixels, unscaled.imageSize, unscaled.width, unscaled.height,
                                unscaled.format, deviceMipCount,
                                ((dontUseSubImage || !m_UnscaledUploaded) ? kUploadRecreate : 0) | optionFlag, skip, m_UsageMode,
                                colorSpace);
        RegisterTextureID(m_UnscaledTexID, this);
        m_TextureSettings.Apply(m_UnscaledTexID, dimension, m_MipMap, colorSpace);
        m_UnscaledUploaded = true;
    }

    scaled.Free();
    unscaled.Free();
    // Comes after both uploads because the direct path reads m_Data itself. From here on
    // UploadToGfxDevice has to fetch the pixels from disk.
    if (!m_IsReadable)
    {
        FreePixelData();
        m_CompleteImageSize = 0;
    }
}

void Texture2D::ApplySettings()
{
    const int colorSpace = GetUploadColorSpace();
    m_TextureSettings.Apply(m_TexID, GetDimension(), m_MipMap, colorSpace);
    // Extends the base version to the second device texture, which would otherwise keep its old
    // sampler settings.
    if (m_UnscaledUploaded)
        m_TextureSettings.Apply(m_UnscaledTexID, GetDimension(), m_MipMap, colorSpace);
    NotifyMipBiasChanged();
}

void Texture2D::UpdateImageData()
{
    RebuildMipMap();
    UploadTexture(false);
}

void Texture2D::UploadImageData() { UploadTexture(false); }

void Texture2D::RebuildMipMap()
{
    if (!m_Data || !m_MipMap)
        return;
    if (IsCompressedTextureFormat(m_TextureFormat))
    {
        ErrorStringObject("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    // Each image is rebuilt from its own level 0, overwriting whatever its smaller levels held.
    for (int image = 0; image < m_ImageCount; ++image)
        BuildMipMaps(GetRawImageData(image), m_Width, m_Height, 1, m_TextureFormat);
}

void Texture2D::Apply(bool updateMipMaps, bool makeNoLongerReadable)
{
    // Must be set before the upload, which frees the pixels when m_IsReadable is false. Pixels
    // changed by code cannot be had from the file, so m_CannotReload also keeps the device copy
    // through an unforced unload.
    if (makeNoLongerReadable)
    {
        m_IsReadable = false;
        m_CannotReload = true;
    }
    // Compressed textures go up with the levels they have, since RebuildMipMap reports an error
    // for them.
    if (!IsCompressedTextureFormat(m_TextureFormat) && updateMipMaps)
        UpdateImageData();
    else
        UploadImageData();
}

void Texture2D::DeleteGfxTextures()
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (m_Uploaded && device)
        device->DeleteTexture(m_TexID);
    if (m_UnscaledUploaded && device)
        device->DeleteTexture(m_UnscaledTexID);
    // The flags are cleared even without a device. The IDs stay with the texture and are used
    // again by the next upload.
    m_Uploaded = false;
    m_UnscaledUploaded = false;
}

void Texture2D::UnloadFromGfxDevice(bool force)
{
    if (m_CannotReload && !force)
        return;
    DeleteGfxTextures();
}

void Texture2D::UploadToGfxDevice()
{
    if (m_CannotReload)
        return;
    // Passes true so that the device texture is created anew and not updated in place.
    if (m_Data || m_IsReadable)
    {
        UploadTexture(true);
        return;
    }
    // The pixels live only in the file: read the texture again (its awake uploads it), keeping
    // the sampler settings changed at run time.
    PersistentManager* persistent = GetPersistentManagerPtr();
    if (!persistent)
        return;
    // Reading from disk overwrites the settings, and the upload it triggers uses the stored ones,
    // so the saved copy is put back and applied again.
    const GLTextureSettings settings = m_TextureSettings;
    persistent->ReloadFromDisk(*this);
    m_TextureSettings = settings;
    ApplySettings();
}

void Texture2D::OnLoadedOrCreated(int awakeMode)
{
    Texture::OnLoadedOrCreated(awakeMode);
    // A texture just created by code has no pixels until InitTexture runs, and uploading now would
    // report an error.
    if ((awakeMode == kDidCreateFromCode || awakeMode == kDidCopyOrCreate) && !m_Data)
        return;
    if ((awakeMode & 2) && m_Uploaded)
        return;
    // Stored data that failed its checks was reported when it was read.
    if (!m_Data && m_CompleteImageSize == 0 && m_Width == 0 && m_Height == 0)
        return;
    UploadTexture(false);
}

// Leaves the device work to the main thread; OnLoadedOrCreated may then find the texture already
// uploaded.
void Texture2D::OnLoadedOnLoadingThread() { QueueTextureForUpload(*this); }

// ---- stored form

const char* Texture2D::StoredFormError() const
{
    // The side and format checks come first because the size calculation further down depends on
    // both.
    if (m_Width < 0 || m_Height < 0 || m_Width > kMaxTextureSide || m_Height > kMaxTextureSide)
        return "out of range width / height";
    if (!IsValidTextureFormat(m_TextureFormat))
        return "an invalid texture format";
    if (m_ImageCount < 0)
        return "a negative image count";
    const int64_t imageSize =
        m_MipMap ? CalculateFullMipChainSize(m_Width, m_Height, m_TextureFormat) : CalculateImageSize(m_Width, m_Height, m_TextureFormat);
    // A sized texture without images would upload its image size from an empty block.
    if (m_ImageCount == 0 && imageSize > 0)
        return "a size but no images";
    // The stored size must match the computed one exactly, because offsets to images and levels
    // are derived from it. The total is checked in 64 bits against the int range.
    if (int64_t(m_CompleteImageSize) != imageSize || imageSize * m_ImageCount > INT32_MAX)
        return "an image size that does not match its size and format";
    return nullptr;
}

void Texture2D::ReadStoredPixels(BinaryReadTransfer& transfer)
{
    FreePixelData();
    DeleteGfxTextures();
    const uint32_t length = transfer.ReadTypelessBlobLength();
    // Judges the fields that Transfer has just read, so this must run after them.
    const char* error = StoredFormError();
    const bool lengthFits = transfer.CheckCount(length, 1);
    // The blob must hold exactly all images: 2 images of 64 bytes need a length of 128.
    if (!error && lengthFits && int64_t(length) != int64_t(m_CompleteImageSize) * m_ImageCount)
        error = "image data of another size than its images";
    if (!error && lengthFits)
    {
        AllocatePixelData(length);
        transfer.ReadTypelessBlob(length, m_Data);
    }
    else
    {
        // The rejected bytes are still read, without a destination, so that whatever follows in
        // the stream is found at its place.
        if (lengthFits)
            transfer.ReadTypelessBlob(length, nullptr);
        // No error yet means that the length itself did not fit what is left to read.
        if (!error)
            error = "truncated image data";
        const std::string message = std::string("Texture '") + GetName() + "' has " + error + "; it is loaded without pixels";
        ErrorStringObject(message.c_str(), GetInstanceID());
        // The zeroed size is what OnLoadedOrCreated recognises as already reported, so it does not
        // attempt an upload and report again.
        m_Width = m_Height = 0;
        m_CompleteImageSize = 0;
        m_ImageCount = 0;
        m_MipMap = false;
    }
    // Only 2D images are kept here (an old stored 1 becomes 2).
    m_TextureDimension = kTexDim2D;
    ComputeDeviceSizeAndTexelSize();
    CheckPowerOfTwo();
}

template<class TransferFunction> void Texture2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The order of these calls and the names in quotes form the stored layout, so changing either
    // changes what existing data is read as.
    transfer.Transfer(m_Width, "m_Width", 16);
    transfer.Transfer(m_Height, "m_Height", 16);
    transfer.Transfer(m_CompleteImageSize, "m_CompleteImageSize", 16);
    transfer.Transfer(m_TextureFormat, "m_TextureFormat", 1);
    transfer.Transfer(m_MipMap, "m_MipMap", 16);
    transfer.Transfer(m_IsReadable, "m_IsReadable", 0);
    transfer.Transfer(m_ReadAllowed, "m_ReadAllowed", 16);
    // The flags before it are single bytes, so the position is brought back to an aligned one
    // before the next integer.
    transfer.Align();
    transfer.Transfer(m_ImageCount, "m_ImageCount", 16);
    transfer.Transfer(m_TextureDimension, "m_TextureDimension", 1);
    transfer.Transfer(m_TextureSettings, "m_TextureSettings", 0);
    // The stored name differs from the member's; the string belongs to the stored form and must
    // stay when the member is renamed.
    transfer.Transfer(m_UsageMode, "m_LightmapFormat", 0);
    transfer.Transfer(m_ColorSpace, "m_ColorSpace", 0);
    // Chosen at compile time, so ReadStoredPixels is compiled only for the reading transfer it
    // accepts. A transfer that is none of the three leaves the pixels alone.
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.RecordTypelessBlob(&m_CompleteImageSize, "image data", 1);
    else if constexpr (TransferFunction::IsWriting())
    {
        // A texture without a block writes a length of 0 and no bytes.
        const uint32_t length = m_Data ? uint32_t(GetRawImageDataSize()) : 0;
        transfer.WriteTypelessBlobLength(length);
        transfer.WriteTypelessBlob(length, m_Data);
    }
    else if constexpr (TransferFunction::IsReading())
        ReadStoredPixels(transfer);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(Texture2D)
