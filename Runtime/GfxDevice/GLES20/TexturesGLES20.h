#pragma once

#include "GfxDevice/GfxDeviceTypes.h"

#include <cstdint>

class GfxDeviceGLESBase;

// Texture upload of the OpenGL ES 2.0 device: native formats as they are, other uncompressed
// formats converted, compressed formats the GPU lacks decoded to RGBA32 in software.
struct UploadFormatChoiceGLES20
{
    int uploadFormat;
    bool nativeCompressed;
    bool decompress;
};
// Prints the decompression warning of the code's family when it must be decoded.
UploadFormatChoiceGLES20 ChooseUploadFormatGLES20(int format);

void UploadTexture2DGLES20(GfxDeviceGLESBase& device, TextureID texture, int dimension, const uint8_t* data, int dataSize,
                           int width, int height, int format, int mipCount, int skipMipLevels, int colorSpace);
void UploadTextureSubData2DGLES20(GfxDeviceGLESBase& device, TextureID texture, const uint8_t* data, int dataSize,
                                  int mipLevel, int x, int y, int width, int height, int format, int colorSpace);
void UploadTextureCubeGLES20(GfxDeviceGLESBase& device, TextureID texture, const uint8_t* data, int dataSize,
                             int faceDataSize, int size, int format, int mipCount, int colorSpace);
