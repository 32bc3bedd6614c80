#pragma once

#include "Textures/Texture.h"

#include <cstdint>

struct ColorRGBAf;

// A volume texture: width x height x depth texels of an uncompressed format with an optional
// mip chain, kept on the CPU and uploaded as a device volume texture. Level k is stored slice
// after slice, each slice row by row.
class Texture3D : public Texture
{
    ORBEL_CLASS(Texture3D, Texture, 117)
    Texture3D(MemoryLabel label, ObjectCreationMode mode);
    ~Texture3D() override;

    ORBEL_DECLARE_OBJECT_SERIALIZE()

    bool ReleaseRuntimeResources() override;
    void OnLoadedOrCreated(int awakeMode) override;
    void Reset() override;
    int GetMemorySize() const override { return int(m_DataSize); }

    int GetDimension() const override { return kTexDim3D; }
    bool CopyToImage(const ImageBuffer& destination, int imageIndex) const override;
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return m_MipMap; }
    int GetMipmapCount() const override;
    void UnloadFromGfxDevice(bool force) override;
    void UploadToGfxDevice() override;

    bool InitTexture(int width, int height, int depth, int format, bool mipMap);
    // False (uploading nothing) on a device without volume textures.
    bool UploadTexture(bool dontUseSubImage);
    void Apply(bool updateMipMaps);
    // The whole level, slices stacked: w_k x (h_k * d_k) colours. A null output answers true.
    bool GetPixels(ColorRGBAf* out, int mipLevel) const;
    bool SetPixels(const ColorRGBAf* colors, int count, int mipLevel);

    int GetDepth() const { return m_Depth; }
    int GetFormat() const { return int(m_Format); }
    uint8_t* GetImageData() const { return m_Data; }
    uint32_t GetDataSize() const { return m_DataSize; }
    bool IsUploaded() const { return m_Uploaded; }
    // Byte offset of a level within the data.
    size_t GetLevelOffset(int mipLevel) const;

private:
    static int64_t ComputeDataSize(int width, int height, int depth, int format, int mipCount);
    const char* StoredFormError(uint32_t blobLength) const;
    // Logs and answers false for a level that cannot be read; else the stacked level's size.
    bool CheckPixelLevel(int mipLevel, int& outWidth, int& outHeight) const;
    void FreeData();
    void DeleteDeviceTexture();

    int m_Width = 0;
    int m_Height = 0;
    int m_Depth = 0;
    uint32_t m_Format = 5;
    uint8_t* m_Data = nullptr;
    uint32_t m_DataSize = 0;
    bool m_MipMap = false;
    bool m_Uploaded = false;
};

ORBEL_DECLARE_CLASS_ENTRY(Texture3D);
