#pragma once

#include "Textures/Texture.h"

#include <cstdint>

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
    bool IsUnscaledUploaded() const { return m_UnscaledUploaded; }
    bool IsPowerOfTwo() const { return m_PowerOfTwo; }
    TextureID GetUnscaledTextureIDRaw() const { return m_UnscaledTexID; }
    // True when the device takes a non-power-of-two size (with mip maps: only full support).
    static bool IsNonPowerOfTwoSupported(bool hasMipMap);

    // Where level k of an image starts, and its byte size.
    int GetMipLevelOffset(int mipLevel) const;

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
