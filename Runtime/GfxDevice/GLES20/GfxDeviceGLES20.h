#pragma once

#include "GfxDevice/GLES/GfxDeviceGLESBase.h"

// The OpenGL ES 2.0 device.
class GfxDeviceGLES20 : public GfxDeviceGLESBase
{
public:
    GfxDeviceGLES20();
    ~GfxDeviceGLES20() override;

    void UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, int dataSize, int width, int height, int format, int mipCount, uint32_t uploadFlags, int skipMipLevels, int usageMode, int colorSpace) override;
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel, int x, int y, int width, int height, int format, int colorSpace) override;
    void UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize, int size, int format, int mipCount, uint32_t uploadFlags, int colorSpace) override;
    void UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width, int height, int depth, int format, int mipCount, uint32_t uploadFlags) override;

private:
    // Framebuffers made on first use for resolves and readbacks.
    unsigned m_ResolveFramebuffer = 0;
    unsigned m_ReadbackFramebuffer = 0;
};
