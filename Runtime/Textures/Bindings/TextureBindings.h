#pragma once
// Native side of the texture members of scripts: OrbelEngine.Texture, Texture2D, Cubemap,
// Texture3D, SparseTexture and RenderTexture. Pixel members of 2D textures and cube maps raise
// OrbelException for a texture that is not readable; array and size arguments are checked here
// before anything reaches the engine.
#include "Foundation/Math/Color.h"
#include "Foundation/Math/Rect.h"
#include "Foundation/Math/Vector2.h"
#include "Foundation/Utilities/dynamic_array.h"
#include "GfxDevice/DisplayInterface.h"
#include "Mono/ScriptingTypes.h"

class Texture;
class Texture2D;
class Cubemap;
class Texture3D;
class SparseTexture;
class RenderTexture;

int ScriptTexture_GetWidth(Texture* self);
int ScriptTexture_GetHeight(Texture* self);
void ScriptTexture_GetTexelSize(Texture* self, Vector2f* output);
void* ScriptTexture_GetNativeTexturePtr(Texture* self);
int ScriptTexture_GetNativeTextureID(Texture* self);

// Sizes below 1 or above 10000, invalid formats and failed allocations log their reason and raise
// "Failed to create texture because of invalid parameters."; the half-made texture is deleted.
void ScriptTexture2D_Create(ScriptingObjectPtr self, int width, int height, int format, bool mipmap, bool linear, void* nativeTexture);
void ScriptTexture2D_UpdateExternalTexture(Texture2D* self, void* nativeTexture);
void ScriptTexture2D_SetPixel(Texture2D* self, int x, int y, const ColorRGBAf* color);
ColorRGBAf ScriptTexture2D_GetPixel(Texture2D* self, int x, int y);
ColorRGBAf ScriptTexture2D_GetPixelBilinear(Texture2D* self, float u, float v);
void ScriptTexture2D_SetPixels(Texture2D* self, int x, int y, int blockWidth, int blockHeight, const dynamic_array<ColorRGBAf>& colors,
                               int mipLevel);
// A whole level: an array shorter than the level is refused with an error, nothing written; the
// first level-size colours of a longer one are written.
void ScriptTexture2D_SetPixels32(Texture2D* self, ScriptingArrayPtr colors, int mipLevel);
bool ScriptTexture2D_LoadImage(Texture2D* self, const dynamic_array<unsigned char>& data);
void ScriptTexture2D_LoadRawTextureData(Texture2D* self, const dynamic_array<unsigned char>& data);
// A new array of blockWidth × blockHeight colours (empty for a negative side or a block larger
// than the texture, which the engine refuses with its error).
ScriptingArrayPtr ScriptTexture2D_GetPixels(Texture2D* self, int x, int y, int blockWidth, int blockHeight, int mipLevel);
// Null for a level outside 0 .. mip count - 1, with an error.
ScriptingArrayPtr ScriptTexture2D_GetPixels32(Texture2D* self, int mipLevel);
void ScriptTexture2D_Apply(Texture2D* self, bool updateMipmaps, bool makeNoLongerReadable);
bool ScriptTexture2D_Resize(Texture2D* self, int width, int height, int format, bool hasMipMap);
bool ScriptTexture2D_ResizeWH(Texture2D* self, int width, int height);
void ScriptTexture2D_Compress(Texture2D* self, bool highQuality);
ScriptingArrayPtr ScriptTexture2D_PackTextures(Texture2D* self, ScriptingArrayPtr textures, int padding, int maximumAtlasSize,
                                               bool makeNoLongerReadable);
// Raises SecurityException while the screen-read permission is withdrawn.
void ScriptTexture2D_ReadPixels(Texture2D* self, const Rectf* source, int destX, int destY, bool recalculateMipMaps);
ScriptingArrayPtr ScriptTexture2D_EncodeToPNG(Texture2D* self);
ScriptingArrayPtr ScriptTexture2D_EncodeToJPG(Texture2D* self);

// Cube maps: faces 0 to 5, square power-of-two sides from 1 to 10000. A failed creation logs its
// reason and raises "Failed to create texture because of invalid parameters."; the half-made
// cube map is deleted.
void ScriptCubemap_Create(ScriptingObjectPtr mono, int size, int format, bool mipmap);
void ScriptCubemap_SetPixel(Cubemap* self, int face, int x, int y, const ColorRGBAf* color);
ColorRGBAf ScriptCubemap_GetPixel(Cubemap* self, int face, int x, int y);
ScriptingArrayPtr ScriptCubemap_GetPixels(Cubemap* self, int face, int mipLevel);
// A whole face level: a shorter array is refused with an error, nothing written.
void ScriptCubemap_SetPixels(Cubemap* self, const dynamic_array<ColorRGBAf>& colors, int face, int mipLevel);
void ScriptCubemap_Apply(Cubemap* self, bool updateMipmaps, bool makeNoLongerReadable);
void ScriptCubemap_SmoothEdges(Cubemap* self, int width);

// Volumes: a failed creation is deleted before it raises, as for cube maps.
void ScriptTexture3D_Create(ScriptingObjectPtr mono, int width, int height, int depth, int format, bool mipmap);
// A new array of the level's colours, left zero when the level cannot be read (logged).
ScriptingArrayPtr ScriptTexture3D_GetPixels(Texture3D* self, int mipLevel);
// A whole level: a shorter array is refused with an error, nothing written.
void ScriptTexture3D_SetPixels(Texture3D* self, const dynamic_array<ColorRGBAf>& colors, int mipLevel);
void ScriptTexture3D_Apply(Texture3D* self, bool updateMipmaps);

// Sparse textures: a refused creation is deleted at once (never awoken) and raises "Failed to
// create sparse texture because of invalid parameters.". Tile calls log their refusals.
void ScriptSparseTexture_Create(ScriptingObjectPtr mono, int width, int height, int format, int mipCount, bool linear);
void ScriptSparseTexture_UpdateTile(SparseTexture* self, int tileX, int tileY, int mipLevel, ScriptingArrayPtr colors);
void ScriptSparseTexture_UpdateTileRaw(SparseTexture* self, int tileX, int tileY, int mipLevel, ScriptingArrayPtr bytes);
void ScriptSparseTexture_UnloadTile(SparseTexture* self, int tileX, int tileY, int mipLevel);

void ScriptRenderTexture_Create(ScriptingObjectPtr self);
// Null for an invalid request (logged), or for sizes of 0 or below without a current camera.
RenderTexture* ScriptRenderTexture_GetTemporary(int width, int height, int depthBits, int format, int readWrite, int antiAliasing);
void ScriptRenderTexture_ReleaseTemporary(RenderTexture* texture);
int ScriptRenderTexture_GetWidth(RenderTexture* self);
void ScriptRenderTexture_SetWidth(RenderTexture* self, int width);
int ScriptRenderTexture_GetHeight(RenderTexture* self);
void ScriptRenderTexture_SetHeight(RenderTexture* self, int height);
void ScriptRenderTexture_SetSRGBReadWrite(RenderTexture* self, bool sRGB);
bool ScriptRenderTexture_CreateSurfaces(RenderTexture* self);
void ScriptRenderTexture_Release(RenderTexture* self);
bool ScriptRenderTexture_IsCreated(RenderTexture* self);
void ScriptRenderTexture_DiscardAllContents(RenderTexture* self);
void ScriptRenderTexture_DiscardContents(RenderTexture* self, bool color, bool depth);
void ScriptRenderTexture_MarkRestoreExpected(RenderTexture* self);
void ScriptRenderTexture_GetColorBuffer(ScriptingObjectPtr self, ScriptingRenderBuffer* buffer);
void ScriptRenderTexture_GetDepthBuffer(ScriptingObjectPtr self, ScriptingRenderBuffer* buffer);
void ScriptRenderTexture_SetGlobalShaderProperty(RenderTexture* self, ScriptingObjectPtr propertyName);
// Binds the texture (made on demand) or the back buffer, then sets the device's sRGB writes;
// nothing without a graphics device.
void ScriptRenderTexture_SetActive(RenderTexture* texture);
void ScriptRenderTexture_GetTexelOffset(RenderTexture* self, Vector2f* offset);
