#pragma once

#include "Textures/Texture.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct ColorRGBAf;
struct ColorRGBA32;

// The engine's image texture: one or more images of one size and format, each with an optional
// mip chain, kept as one block of CPU pixels and uploaded to the device. Sizes the device cannot
// take as they are get a resampled main device texture and an unscaled one holding the pixels
// top-left with repeated edges.
class Texture2D : public Texture
{
    ORBEL_CLASS(Texture2D, Texture, 28)
    Texture2D(MemoryLabel label, ObjectCreationMode mode);
    ~Texture2D() override;

    ORBEL_DECLARE_OBJECT_SERIALIZE()

    // The largest side of a texture.
    static constexpr int kMaxTextureSide = 10000;

    // Creation options of InitTexture.
    enum
    {
        kMipmapMask = 1,
        kKeepOldData = 4,
        kUploadFlagBit1 = 8, // passed to the device's upload as its flag bit 1
    };
    // Upload flags of the device calls.
    enum
    {
        kUploadRecreate = 1,
        kUploadOption = 2,
    };

    bool ReleaseRuntimeResources() override;
    void OnLoadedOrCreated(int awakeMode) override;
    void OnLoadedOnLoadingThread() override;
    void Reset() override;
    int GetMemorySize() const override { return int(sizeof(Texture2D)); }

    // --- Texture
    int GetDimension() const override { return m_TextureDimension; }
    bool CopyToImage(const ImageBuffer& destination, int imageIndex) const override;
    // The pixels of the image unscaled in the destination's top-left corner, edges repeated.
    bool CopyToImageUnscaled(const ImageBuffer& destination, int imageIndex) const;
    TextureID GetUnscaledTextureID() const override { return m_UnscaledUploaded ? m_UnscaledTexID : m_TexID; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool CanUseNonPowerOfTwoSize() const override;
    int GetGLWidth() const override { return m_GLWidth; }
    int GetGLHeight() const override { return m_GLHeight; }
    bool HasMipMap() const override { return m_MipMap; }
    int GetMipmapCount() const override;
    void ApplySettings() override;
    void UnloadFromGfxDevice(bool force) override;
    void UploadToGfxDevice() override;

    // --- its own operations
    virtual void UploadTexture(bool dontUseSubImage);
    virtual bool InitTexture(int width, int height, int format, int options, int imageCount, void* nativeTexture = nullptr);
    virtual void UpdateImageData();
    virtual void UploadImageData();
    virtual void RebuildMipMap();

    void Apply(bool updateMipMaps, bool makeNoLongerReadable);
    // A view of one level of one image; false for compressed formats and without pixels.
    bool GetImageReference(ImageBuffer& destination, int imageIndex, int mipLevel) const;
    void DeleteGfxTextures();

    // Data mip count (script mipmapCount).
    int CountMipmaps() const;
    int GetTextureFormat() const { return m_TextureFormat; }
    int GetImageCount() const { return m_ImageCount; }
    int GetCompleteImageSize() const { return m_CompleteImageSize; }
    uint8_t* GetRawImageData(int imageIndex = 0) const;
    size_t GetRawImageDataSize() const { return size_t(m_CompleteImageSize) * size_t(m_ImageCount); }
    bool IsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    bool IsUploaded() const { return m_Uploaded; }
    // A texture whose pixels live only on the device is never reloaded from its CPU side.
    void SetPixelsOnlyOnDevice(bool onlyOnDevice) { m_CannotReload = onlyOnDevice; }
    bool IsUnscaledUploaded() const { return m_UnscaledUploaded; }
    bool IsPowerOfTwo() const { return m_PowerOfTwo; }
    TextureID GetUnscaledTextureIDRaw() const { return m_UnscaledTexID; }
    // True when the device takes a non-power-of-two size (with mip maps: only full support).
    static bool IsNonPowerOfTwoSupported(bool hasMipMap);

    // Where level k of an image starts, and its byte size.
    int GetMipLevelOffset(int mipLevel) const;

    // --- encoded images
    // Fills the texture from JPEG bytes, else PNG bytes (sides above maxSide refused from the
    // header), else gives it the 8 x 8 placeholder of a red question mark without mip maps;
    // rebuilds the mip chain and uploads. True unless a compressed result was asked of a device
    // that compresses at run time (there is no compressor). makeNonReadable drops the pixels
    // after the upload for good.
    bool LoadImage(const void* data, size_t size, bool compress, bool makeNonReadable, int maxSide = kMaxTextureSide);
    // Level 0 of image 0 as PNG or JPEG appended to out; false with an error for compressed
    // formats, without pixels or when the encoder fails.
    bool EncodeToPNG(std::vector<uint8_t>& out) const;
    bool EncodeToJPG(std::vector<uint8_t>& out) const;

    // --- pixel access on the CPU copy (nothing is uploaded; Apply does that). Image indices
    // address the faces of cube maps. Failures are logged and change nothing.
    // Level 0, coordinates wrapped or clamped by the wrap mode; white on failure.
    ColorRGBAf GetPixel(int image, int x, int y) const;
    ColorRGBAf GetPixelBilinear(int image, float u, float v) const;
    void SetPixel(int image, int x, int y, const ColorRGBAf& color);
    // A block of a level, row-major; a zero side does nothing.
    bool GetPixels(int x, int y, int width, int height, int mipLevel, int image, ColorRGBAf* out) const;
    void SetPixels(int x, int y, int width, int height, int colorCount, const ColorRGBAf* colors, int mipLevel, int image);
    // A whole level of image 0 as 32-bit colours (compressed levels decoded); false when the level
    // cannot be read.
    bool GetPixels32(int mipLevel, ColorRGBA32* out) const;
    // Writes a whole level of image 0 when count is its pixel count; otherwise nothing.
    void SetPixels32(int mipLevel, const ColorRGBA32* colors, int count);
    // Reads a rectangle of the current render target (the back buffer offset by the camera's
    // viewport when no render texture is active) into level 0 of the image at (destX, destY),
    // clipped to both; flips it when asked and rebuilds the mip chain when asked.
    void ReadPixels(int image, int x, int y, int width, int height, int destX, int destY, bool flip, bool rebuildMipMaps);
    // New pixels of that shape (not carried over, not uploaded); refused for unreadable textures
    // and compressed formats.
    bool Resize(int width, int height, int format, bool hasMipMap);
    // Keeps the format: these devices have no run-time compressor.
    void Compress(bool highQuality);

protected:
    // Main thread: drops the pixels (and the device textures unless kept) and takes a new block.
    void FreePixelData();
    bool AllocatePixelData(size_t size);
    void ComputeDeviceSizeAndTexelSize();
    void CheckPowerOfTwo();
    // The best source level for a destination of width x height.
    int BestSourceLevel(int width, int height) const;
    bool CopyLevelToImage(const ImageBuffer& destination, int imageIndex, bool scaled) const;
    // Why the stored fields cannot describe pixels (null when they can).
    virtual const char* StoredFormError() const;
    // The reading half of the transfer after the fields: checks them and reads the pixels into a
    // new block, or leaves the texture without pixels with one error naming it.
    void ReadStoredPixels(BinaryReadTransfer& transfer);
    // The checks of the pixel operations, each logging its error.
    bool CheckReadable() const;
    bool CheckImageIndex(int image, const char* operation) const;
    bool CheckPixelAccess(int image, const char* operation) const;
    bool CheckMipLevel(int mipLevel) const;
    bool EncodeTo(bool png, std::vector<uint8_t>& out) const;

    uint8_t* m_Data = nullptr;
    int m_Width = 0;
    int m_Height = 0;
    int m_TextureFormat = 5;
    int m_CompleteImageSize = 0;
    TextureID m_UnscaledTexID = 0;
    int m_ImageCount = 0;
    int m_TextureDimension = 0;
    int m_GLWidth = 0;
    int m_GLHeight = 0;
    int m_InitFlags = 0;
    bool m_MipMap = false;
    bool m_PowerOfTwo = true;
    bool m_Uploaded = false;
    bool m_UnscaledUploaded = false;
    bool m_IsReadable = true;
    bool m_ReadAllowed = true;
    bool m_CannotReload = false;
};

ORBEL_DECLARE_CLASS_ENTRY(Texture2D);
