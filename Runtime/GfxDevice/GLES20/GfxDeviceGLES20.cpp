#include "GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "GfxDevice/GLES20/TexturesGLES20.h"
#include "GfxDevice/GLES/GfxDeviceGLES.h"
#include "GfxDevice/GLES/GLESCaps.h"
#include "GfxDevice/GraphicsCaps.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"

GfxDeviceGLES20::GfxDeviceGLES20() : GfxDeviceGLESBase(kGfxRendererOpenGLES20Mobile, "Creating OpenGLES2.0 graphics device\n") {}
GfxDeviceGLES20::~GfxDeviceGLES20() = default;

void GfxDeviceGLES20::UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, int dataSize, int width, int height, int format, int mipCount, uint32_t, int skipMipLevels, int, int colorSpace)
{
    UploadTexture2DGLES20(*this, texture, dimension, data, dataSize, width, height, format, mipCount, skipMipLevels, colorSpace);
}

void GfxDeviceGLES20::UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel, int x, int y, int width, int height, int format, int colorSpace)
{
    UploadTextureSubData2DGLES20(*this, texture, data, dataSize, mipLevel, x, y, width, height, format, colorSpace);
}

void GfxDeviceGLES20::UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize, int size, int format, int mipCount, uint32_t, int colorSpace)
{
    UploadTextureCubeGLES20(*this, texture, data, dataSize, faceDataSize, size, format, mipCount, colorSpace);
}

void GfxDeviceGLES20::UploadTexture3D(TextureID, const uint8_t*, int, int, int, int, int, int, uint32_t)
{
    ErrorString("3D textures are not supported by OpenGLES!");
}

GfxDevice* CreateGfxDeviceGLES20()
{
    InitGLES20Caps(gGraphicsCaps);
    return new (kMemGfxDevice, true, 16, "", __LINE__) GfxDeviceGLES20();
}
