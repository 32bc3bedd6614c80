#pragma once

#include "Textures/Texture.h"

#include <cstdint>

struct ColorRGBA32;

// A 2D texture whose device storage is committed tile by tile; it keeps no CPU copy of its
// texels and the device picks the tile size. Devices without sparse textures refuse it.
class SparseTexture : public Texture
{
    ORBEL_CLASS(SparseTexture, Texture, 171)
    SparseTexture(MemoryLabel label, ObjectCreationMode mode);
    ~SparseTexture() override;

    ORBEL_DECLARE_OBJECT_SERIALIZE()

    bool ReleaseRuntimeResources() override;
    void Reset() override;

    int GetDimension() const override { return kTexDim2D; }
    bool CopyToImage(const ImageBuffer&, int) const override { return false; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return m_MipCount > 1; }
    int GetMipmapCount() const override { return m_MipCount; }
    void UnloadFromGfxDevice(bool force) override;
    void UploadToGfxDevice() override {}

    // A mip count of -1 is the full chain; others are clamped into 1 .. the full chain.
    bool Create(int width, int height, int format, int mipCount, bool linear);
    bool ValidateTile(int tileX, int tileY, int mipLevel) const;
    // colors null unloads the tile.
    void UpdateTile(int tileX, int tileY, int mipLevel, const ColorRGBA32* colors, int count);
    // bytes null unloads the tile.
    void UpdateTileRaw(int tileX, int tileY, int mipLevel, const uint8_t* bytes, int length);
    void UnloadTile(int tileX, int tileY, int mipLevel) { UpdateTileRaw(tileX, tileY, mipLevel, nullptr, 0); }

    bool IsCreated() const { return m_Created; }
    int GetTileWidth() const { return m_TileWidth; }
    int GetTileHeight() const { return m_TileHeight; }
    int GetFormat() const { return int(m_Format); }

private:
    // The tile's extent at the level: the level's size capped at the tile size.
    void TileExtent(int mipLevel, int& outWidth, int& outHeight) const;
    void DeleteDeviceTexture();

    int m_Width = 0;
    int m_Height = 0;
    int m_MipCount = 1;
    int m_TileWidth = 1;
    int m_TileHeight = 1;
    uint32_t m_Format = 5;
    bool m_Created = false;
};

ORBEL_DECLARE_CLASS_ENTRY(SparseTexture);
