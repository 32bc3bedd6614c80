#pragma once

#include "GfxDevice/GLES/GfxDeviceGLESBase.h"

// The OpenGL ES 3.0 device.
class GfxDeviceGLES30 : public GfxDeviceGLESBase
{
public:
    GfxDeviceGLES30();
    ~GfxDeviceGLES30() override;

    void UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, int dataSize, int width, int height, int format, int mipCount, uint32_t uploadFlags, int skipMipLevels, int usageMode, int colorSpace) override;
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel, int x, int y, int width, int height, int format, int colorSpace) override;
    void UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize, int size, int format, int mipCount, uint32_t uploadFlags, int colorSpace) override;
    void UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width, int height, int depth, int format, int mipCount, uint32_t uploadFlags) override;
    void DeleteTexture(TextureID texture) override;
};
