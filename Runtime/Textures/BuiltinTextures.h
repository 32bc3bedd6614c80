#pragma once

#include "GfxDevice/GfxDeviceTypes.h"

#include <cstdint>

class Texture2D;

// The built-in textures: tiny textures computed at graphics start-up and bound as the shader
// defaults ("white", "black", "red", "gray", "bump", ...), the light attenuation and halo falloff
// lookups, the random rotation texture, the LOD dither mask and the per-dimension defaults.

// Makes everything once (later calls return at once); main thread, after the device exists.
void InitializeBuiltinTextures();
// Forgets the textures and the made-once flag (engine shutdown).
void CleanupBuiltinTextures();

Texture2D* GetBuiltinWhiteTexture();
Texture2D* GetBuiltinBlackTexture();
Texture2D* GetBuiltinAttenuationTexture();
Texture2D* GetBuiltinHaloTexture();
TextureID GetBuiltinBlackTextureID();
// By dimension: 2 the default 2D, 3 the default 3D (0 when not made), 4 the default cube,
// 5 (any) the default 2D; 0 otherwise.
TextureID GetDefaultTextureID(int dimension);

// A texture computed texel by texel: the filler is called for every texel of level 0 in fill
// order (rows, then columns; volumes by slice first), then the texture is uploaded, with mip
// maps rebuilt first when asked.
typedef void (*TexelFill2D)(uint8_t* texel, int x, int y, int width, int height);
typedef void (*TexelFill3D)(uint8_t* texel, int x, int y, int z, int width, int height, int depth);
typedef void (*TexelFillCube)(uint8_t* texel, int face, int x, int y, int size);
class Texture3D;
class Cubemap;
Texture2D* CreateTexture2DFromFunction(int width, int height, int format, TexelFill2D fill, bool mipMaps);
Texture3D* CreateTexture3DFromFunction(int width, int height, int depth, int format, TexelFill3D fill, bool mipMaps);
Cubemap* CreateCubemapFromFunction(int size, int format, TexelFillCube fill, bool mipMaps);
