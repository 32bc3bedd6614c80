#pragma once

#include "GfxDevice/GfxDeviceTypes.h"

#include <cstdint>

class GfxDeviceGLESBase;

// Texture upload of the OpenGL ES 3.0 device: sized formats, 2D, cube and 3D textures;
// compressed formats the GPU lacks decoded to RGBA8, others converted to their fallback.
void UploadTexture2DGLES30(GfxDeviceGLESBase& device, TextureID texture, int dimension, const uint8_t* data, int dataSize,
                           int width, int height, int format, int mipCount, int skipMipLevels, int colorSpace);
void UploadTextureSubData2DGLES30(GfxDeviceGLESBase& device, TextureID texture, const uint8_t* data, int dataSize,
                                  int mipLevel, int x, int y, int width, int height, int format);
void UploadTextureCubeGLES30(GfxDeviceGLESBase& device, TextureID texture, const uint8_t* data, int dataSize,
                             int faceDataSize, int size, int format, int mipCount, int colorSpace);
void UploadTexture3DGLES30(GfxDeviceGLESBase& device, TextureID texture, const uint8_t* data, int dataSize, int width,
                           int height, int depth, int format, int mipCount);
