/*
 * Carries script calls on textures to the engine objects: it checks arguments, turns script arrays
 * into pointers and counts, and hands results back as return values, new script arrays or output
 * parameters. Textures other than render textures are created through one shared template that
 * runs an initialiser on the new object; when that refuses, the caller raises a script exception.
 * Other refusals either raise an exception or log an error and give back null, false or nothing.
 * Code that raises still returns explicitly afterwards, so that no engine call follows a refusal.
 */
#include "Textures/Bindings/TextureBindings.h"

#include "Shaders/Bindings/ShaderPropertyBindings.h"
#include "Mono/Bindings/SystemInfoBindings.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Color.h"
#include "GfxDevice/FastPropertyName.h"
#include "GfxDevice/GfxDevice.h"
#include "Images/TextureFormat.h"
#include "Mono/CommonScriptingClasses.h"
#include "Mono/ScriptBindingConversions.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingExceptions.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingObjectToNative.h"
#include "ObjectModel/ClassRegistry.h"
#include "Textures/Cubemap.h"
#include "Textures/RenderTexture.h"
#include "Textures/ScreenReadPermission.h"
#include "Textures/SparseTexture.h"
#include "Textures/TemporaryRenderTexturePool.h"
#include "Textures/Texture2D.h"
#include "Textures/Texture3D.h"
#include "Textures/TexturePacking.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
const char kOutOfRangeSize[] = "Texture has out of range width / height";

// SystemInfo's render-texture answers follow the render textures' own switch.
const bool kRenderTextureQueryInstalled = (SetScriptRenderTexturesEnabledQuery(&RenderTexture::IsEnabled), true);

ScriptingClassPtr TextureArrayClass(CommonScriptingEntry which)
{
    return GetScriptingHost().common.Class(which);
}

// The readable check of every pixel member: a texture whose pixels were given up raises.
bool TextureIsReadableForScripts(const Texture2D& texture)
{
    // Cube maps are checked here too, passed as their Texture2D base; volumes and sparse textures
    // do not use this check.
    if (texture.IsReadable())
        return true;
    RaiseOrbelException("Texture '%s' is not readable, the texture memory can not be accessed from scripts. You can make the texture "
                        "readable in the Texture Import Settings.",
                        texture.GetName());
    return false;
}

// Pixels of a mip level (a shift by 32 or more, or a negative level, is never asked here).
int64_t MipLevelPixelCount(const Texture2D& texture, int mipLevel)
{
    // The max keeps a side at 1 once the shift has used it up: 256 x 64 at level 7 gives 2 and 0,
    // counted as 2 x 1 = 2 pixels.
    return int64_t(std::max(1, texture.GetDataWidth() >> mipLevel)) * int64_t(std::max(1, texture.GetDataHeight() >> mipLevel));
}

// Must pass before MipLevelPixelCount is called, because that function shifts by the level without
// checking it. A bad level is only logged, under the name given in operation; no exception is
// raised.
bool ValidScriptMipLevel(const Texture2D& texture, int mipLevel, const char* operation)
{
    const int count = texture.CountMipmaps();
    if (mipLevel >= 0 && mipLevel < count)
        return true;
    ErrorStringMsg("%s failed: invalid miplevel, must be between 0 and %d", operation, count);
    return false;
}

// Texture sides scripts may ask for: 1 to 10000.
bool ValidScriptTextureSize(int width, int height, int instanceID)
{
    if (width >= 1 && height >= 1 && width <= Texture2D::kMaxTextureSide && height <= Texture2D::kMaxTextureSide)
        return true;
    // Logged against the instance, with no exception: creation raises its own afterwards, while
    // Resize just answers false.
    ErrorStringObject(kOutOfRangeSize, instanceID);
    return false;
}

// A rectangle coordinate as the engine's integer pixels: the nearest whole pixel, NaN as 0 and
// values past the integer range at its ends.
int RectCoordinateToPixel(float value)
{
    // Only NaN differs from itself. It has to be caught first, since clamp would let it through
    // and converting it to int is undefined.
    if (!(value == value))
        return 0;
    // Halves go up: 2.5 becomes 3 and -2.5 becomes -2. The sum is made in double because a float
    // cannot hold 8388609.5 and would round it to 8388610 before the floor.
    const double rounded = std::floor(double(value) + 0.5);
    // Clamping comes before the cast, which is undefined for values an int cannot hold; 3e9 ends
    // as 2147483647.
    return int(std::clamp(rounded, double(INT32_MIN), double(INT32_MAX)));
}

// Makes the engine texture of a script's new wrapper and initialises it with `init`; a texture
// that `init` refuses is deleted at once, never awoken, and false answered.
template<class T, class Init> bool CreateScriptTexture(ScriptingObjectPtr mono, Init init)
{
    // The lambda captures nothing, so it can serve as a plain function pointer, and init travels
    // separately as the context. That context points at a parameter of this function and is good
    // only until it returns.
    auto prepare = [](Object& object, void* context) { return (*static_cast<Init*>(context))(static_cast<T&>(object)); };
    return CreateEngineObjectForWrapper(mono, &ProduceObjectOfClass<T>, prepare, &init) != nullptr;
}

// A side at a mip level: shifted by the level modulo 32, as the script runtime shifts, and
// never below 1.
int ScriptLevelSide(int side, int mipLevel) { return std::max(1, side >> (mipLevel & 31)); }

// The shared refusal of whole-block writes whose array is shorter than the block.
bool ScriptArrayCoversBlock(size_t length, int64_t pixels)
{
    // The count is 64-bit on both sides, so a large block is compared at its true size. A longer
    // array passes; only a shorter one is refused.
    if (int64_t(length) >= pixels)
        return true;
    ErrorString("Array size must be at least width*height");
    return false;
}

// Prepare step for script-made render textures. It only sets the mark and never refuses; the
// surfaces are requested later through ScriptRenderTexture_CreateSurfaces.
bool MarkScriptRenderTexture(Object& object, void*)
{
    static_cast<RenderTexture&>(object).SetCreatedFromScript(true);
    return true;
}

ScriptingArrayPtr EncodedImageArray(bool encoded, const std::vector<uint8_t>& bytes)
{
    // A failed encoding gives the script null rather than an empty array, so the two can be told
    // apart.
    if (!encoded)
        return nullptr;
    return ScriptingArrayFromBlock(TextureArrayClass(kCommonByte), bytes.data(), int(bytes.size()), 1);
}

void FillRenderBuffer(ScriptingObjectPtr self, ScriptingRenderBuffer* buffer, bool color)
{
    // Both fields are cleared before the lookup, so a wrapper without an engine texture yields ID
    // 0 and a null pointer instead of whatever the caller's struct held.
    buffer->m_RenderTextureInstanceID = 0;
    buffer->m_BufferPtr = nullptr;
    RenderTexture* texture = ScriptingObjectToNative<RenderTexture>(self);
    if (texture == nullptr)
        return;
    buffer->m_RenderTextureInstanceID = texture->GetInstanceID();
    buffer->m_BufferPtr = color ? texture->GetColorBuffer() : texture->GetDepthBuffer();
}
} // namespace

// ---- Texture

int ScriptTexture_GetWidth(Texture* self) { return self->GetDataWidth(); }

int ScriptTexture_GetHeight(Texture* self) { return self->GetDataHeight(); }

void ScriptTexture_GetTexelSize(Texture* self, Vector2f* output)
{
    output->x = self->GetTexelSizeX();
    output->y = self->GetTexelSizeY();
}

void* ScriptTexture_GetNativeTexturePtr(Texture* self) { return self->GetNativeTexturePtr(); }

int ScriptTexture_GetNativeTextureID(Texture* self) { return int(reinterpret_cast<intptr_t>(self->GetNativeTexturePtr())); }

// ---- Texture2D

void ScriptTexture2D_Create(ScriptingObjectPtr self, int width, int height, int format, bool mipmap, bool linear, void* nativeTexture)
{
    // Runs on the new engine object before creation is reported as done. The size check stands
    // first, so InitTexture is not called for a side outside the allowed range, and the colour
    // space is set only after InitTexture has succeeded.
    auto init = [&](Texture2D& texture) {
        if (!ValidScriptTextureSize(width, height, texture.GetInstanceID()) ||
            !texture.InitTexture(width, height, format, mipmap ? Texture2D::kMipmapMask : 0, 1, nativeTexture))
            return false;
        // The flag is turned round on the way in: linear stores 0, otherwise 1 is stored.
        texture.SetStoredColorSpace(linear ? 0 : 1);
        return true;
    };
    // Covers every refusal with one general message; for a bad size the specific reason has
    // already been logged by the initialiser.
    if (!CreateScriptTexture<Texture2D>(self, init))
        RaiseOrbelException("Failed to create texture because of invalid parameters.");
}

void ScriptTexture2D_UpdateExternalTexture(Texture2D* self, void* nativeTexture)
{
    // The texture keeps its ID and the device is given the native texture for it. Without a device
    // the call does nothing.
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->RegisterNativeTexture(self->GetTextureID(), nativeTexture);
}

void ScriptTexture2D_SetPixel(Texture2D* self, int x, int y, const ColorRGBAf* color)
{
    // The first argument selects the image. A 2D texture has just one, so it is 0 here, where the
    // cube map members pass the caller's face.
    if (TextureIsReadableForScripts(*self))
        self->SetPixel(0, x, y, *color);
}

ColorRGBAf ScriptTexture2D_GetPixel(Texture2D* self, int x, int y)
{
    // The default colour only fills the return value; the raised exception is the real answer.
    if (!TextureIsReadableForScripts(*self))
        return {};
    return self->GetPixel(0, x, y);
}

ColorRGBAf ScriptTexture2D_GetPixelBilinear(Texture2D* self, float u, float v)
{
    if (!TextureIsReadableForScripts(*self))
        return {};
    return self->GetPixelBilinear(0, u, v);
}

void ScriptTexture2D_SetPixels(Texture2D* self, int x, int y, int blockWidth, int blockHeight, const dynamic_array<ColorRGBAf>& colors,
                               int mipLevel)
{
    // The engine refuses an array shorter than the block, and a block outside the level.
    if (TextureIsReadableForScripts(*self))
        self->SetPixels(x, y, blockWidth, blockHeight, int(colors.size()), colors.data(), mipLevel, 0);
}

void ScriptTexture2D_SetPixels32(Texture2D* self, ScriptingArrayPtr colors, int mipLevel)
{
    // The order decides what a script sees: an unreadable texture raises, and only a readable one
    // gets as far as the logged level error. Both checks must precede the pixel count below.
    if (!TextureIsReadableForScripts(*self) || !ValidScriptMipLevel(*self, mipLevel, "SetPixels32"))
        return;
    if (colors == nullptr)
    {
        RaiseNullExceptionIfNullArgument(nullptr);
        return;
    }
    const int64_t pixels = MipLevelPixelCount(*self, mipLevel);
    // The needed length belongs to the chosen level, not to the whole texture: level 1 of a 64 x
    // 32 texture needs 32 x 16 = 512 colours.
    if (ScriptingArrayLength(colors) < pixels)
    {
        ErrorString("Array size must be at least width*height");
        return;
    }
    // The level's own pixel count is passed rather than the array's length, so surplus elements
    // are not counted in.
    self->SetPixels32(mipLevel, static_cast<const ColorRGBA32*>(ScriptingArrayElementAddress(colors, 0, sizeof(ColorRGBA32))), int(pixels));
}

bool ScriptTexture2D_LoadImage(Texture2D* self, const dynamic_array<unsigned char>& data)
{
    const int format = self->GetTextureFormat();
    // The format is read before loading, so a texture that is DXT1, DXT3 or DXT5 at this point
    // asks for the loaded image to be compressed, and any other format does not.
    const bool compress = format == kTexFormatDXT1 || format == kTexFormatDXT3 || format == kTexFormatDXT5;
    return self->LoadImage(data.data(), data.size(), compress, false);
}

void ScriptTexture2D_LoadRawTextureData(Texture2D* self, const dynamic_array<unsigned char>& data)
{
    if (!TextureIsReadableForScripts(*self))
        return;
    const size_t size = self->GetRawImageDataSize();
    // The texture dictates the size. With 4096 bytes needed, 4095 raise, while 5000 are accepted
    // and the last 904 ignored.
    if (data.size() < size)
    {
        RaiseOrbelException("LoadRawTextureData: not enough data provided (will result in overread).");
        return;
    }
    // When the texture has no pixel memory to offer, nothing is copied and nothing is reported.
    // The bytes go to that memory only; no Apply is made here.
    if (uint8_t* pixels = self->GetRawImageData())
        std::memcpy(pixels, data.data(), size);
}

ScriptingArrayPtr ScriptTexture2D_GetPixels(Texture2D* self, int x, int y, int blockWidth, int blockHeight, int mipLevel)
{
    if (!TextureIsReadableForScripts(*self))
        return nullptr;
    // No block larger than the whole texture lies inside a level: such a request gets no storage,
    // and the engine reports why it reads nothing.
    int64_t count = blockWidth < 0 || blockHeight < 0 ? 0 : int64_t(blockWidth) * int64_t(blockHeight);
    // Compared by area in 64 bits: on a 100 x 100 texture, 200 x 100 asks for 20000 and gets an
    // empty array. A block of 10000 x 1 passes this test and gets full storage, and whether it
    // fits the level is left to the engine.
    if (count > int64_t(self->GetDataWidth()) * int64_t(self->GetDataHeight()))
        count = 0;
    ScriptingArrayPtr colors = ScriptingArrayNew(TextureArrayClass(kCommonColor), int(count));
    if (colors == nullptr)
        return nullptr;
    // An empty array has no first element to take the address of, so the engine is handed null. It
    // is still called, because its error is the script's only explanation.
    ColorRGBAf* out = count > 0 ? static_cast<ColorRGBAf*>(ScriptingArrayElementAddress(colors, 0, sizeof(ColorRGBAf))) : nullptr;
    self->GetPixels(x, y, blockWidth, blockHeight, mipLevel, 0, out);
    return colors;
}

ScriptingArrayPtr ScriptTexture2D_GetPixels32(Texture2D* self, int mipLevel)
{
    if (!TextureIsReadableForScripts(*self) || !ValidScriptMipLevel(*self, mipLevel, "GetPixels32"))
        return nullptr;
    // Narrowing to int is fine for sides within the script limit: 10000 x 10000 is 100,000,000
    // pixels. The level was checked above, so the shift is in range.
    const int count = int(MipLevelPixelCount(*self, mipLevel));
    ScriptingArrayPtr colors = ScriptingArrayNew(TextureArrayClass(kCommonColor32), count);
    if (colors != nullptr)
        self->GetPixels32(mipLevel, static_cast<ColorRGBA32*>(ScriptingArrayElementAddress(colors, 0, sizeof(ColorRGBA32))));
    return colors;
}

void ScriptTexture2D_Apply(Texture2D* self, bool updateMipmaps, bool makeNoLongerReadable)
{
    // Once an Apply has given the pixels up, a later one stops at this check and raises.
    if (TextureIsReadableForScripts(*self))
        self->Apply(updateMipmaps, makeNoLongerReadable);
}

bool ScriptTexture2D_Resize(Texture2D* self, int width, int height, int format, bool hasMipMap)
{
    // The engine's Resize runs only when the size passes; either refusal comes back as false.
    return ValidScriptTextureSize(width, height, self->GetInstanceID()) && self->Resize(width, height, format, hasMipMap);
}

bool ScriptTexture2D_ResizeWH(Texture2D* self, int width, int height)
{
    // Keeps the present format and the presence of mipmaps, changing only the sides. An unreadable
    // texture raises before its size is looked at.
    return TextureIsReadableForScripts(*self) && ScriptTexture2D_Resize(self, width, height, self->GetTextureFormat(), self->HasMipMap());
}

void ScriptTexture2D_Compress(Texture2D* self, bool highQuality) { self->Compress(highQuality); }

ScriptingArrayPtr ScriptTexture2D_PackTextures(Texture2D* self, ScriptingArrayPtr textures, int padding, int maximumAtlasSize,
                                               bool makeNoLongerReadable)
{
    if (textures == nullptr)
    {
        RaiseNullExceptionIfNullArgument(nullptr);
        return nullptr;
    }
    // A padding below 0 never lets the packer's splits shrink, one past the largest texture
    // never fits.
    if (padding < 0 || padding > Texture2D::kMaxTextureSide)
    {
        ErrorStringMsg("PackTextures: padding %d is outside 0 to %d", padding, Texture2D::kMaxTextureSide);
        return nullptr;
    }
    const int count = ScriptingArrayLength(textures);
    // One slot per script element, null ones included, so that rectangle i of the result always
    // belongs to texture i of the input.
    dynamic_array<Texture2D*> inputs(kMemTempAlloc);
    inputs.resize_initialized(uint32_t(count), nullptr);
    for (int i = 0; i < count; ++i)
    {
        Texture2D* texture = ScriptingObjectToNative<Texture2D>(ScriptingArrayGetObjectElement(textures, i));
        if (texture != nullptr && !texture->IsReadable())
        {
            // An unreadable texture does not end the call: it is logged, then treated like a null
            // element, and the loop goes on to log any others.
            ErrorString("Texture atlas needs textures to have Readable flag set!");
            texture = nullptr;
        }
        inputs[i] = texture;
    }
    // Allocated before packing, so the packer can write its rectangles straight into the script
    // array, and a failed allocation leaves the atlas texture untouched.
    ScriptingArrayPtr rects = ScriptingArrayNew(TextureArrayClass(kCommonRect), count);
    if (rects == nullptr)
        return nullptr;
    Rectf* out = count > 0 ? static_cast<Rectf*>(ScriptingArrayElementAddress(rects, 0, sizeof(Rectf))) : nullptr;
    // On failure the rectangle array is dropped and the script gets null, never a partly filled
    // result.
    if (!PackTextures(*self, maximumAtlasSize, count, inputs.data(), out, padding, true, makeNoLongerReadable))
        return nullptr;
    return rects;
}

void ScriptTexture2D_ReadPixels(Texture2D* self, const Rectf* source, int destX, int destY, bool recalculateMipMaps)
{
    if (!TextureIsReadableForScripts(*self))
        return;
    // Asked before anything is read, so a withdrawn permission leaves the texture unchanged.
    if (!GetScreenReadPermission())
    {
        RaiseSecurityException("Reading from the screen is not allowed when you have used a downloaded texture without proper "
                               "crossdomain.xml authorization");
        return;
    }
    GfxDevice* device = GetGfxDeviceUnchecked();
    // Whether the copy is flipped follows the device's projection setting; without a device it is
    // not flipped.
    const bool flip = device != nullptr && device->GetInvertProjectionMatrix();
    // Each field is rounded by itself: x 1.5 and width 10.5 become 2 and 11, so the right edge
    // moves from 12 to 13.
    self->ReadPixels(0, RectCoordinateToPixel(source->x), RectCoordinateToPixel(source->y), RectCoordinateToPixel(source->width),
                     RectCoordinateToPixel(source->height), destX, destY, flip, recalculateMipMaps);
}

ScriptingArrayPtr ScriptTexture2D_EncodeToPNG(Texture2D* self)
{
    if (!TextureIsReadableForScripts(*self))
        return nullptr;
    std::vector<uint8_t> bytes;
    // The vector goes in by reference, so it is read only inside EncodedImageArray, after
    // EncodeToPNG has filled it, whichever argument is evaluated first.
    return EncodedImageArray(self->EncodeToPNG(bytes), bytes);
}

ScriptingArrayPtr ScriptTexture2D_EncodeToJPG(Texture2D* self)
{
    if (!TextureIsReadableForScripts(*self))
        return nullptr;
    std::vector<uint8_t> bytes;
    return EncodedImageArray(self->EncodeToJPG(bytes), bytes);
}

// ---- Cubemap

void ScriptCubemap_Create(ScriptingObjectPtr mono, int size, int format, bool mipmap)
{
    // One size serves as both width and height, and the last argument asks for six images, one per
    // face, where a 2D texture asks for one.
    auto init = [&](Cubemap& cubemap) {
        return ValidScriptTextureSize(size, size, cubemap.GetInstanceID()) &&
               cubemap.InitTexture(size, size, format, mipmap ? Texture2D::kMipmapMask : 0, 6);
    };
    if (!CreateScriptTexture<Cubemap>(mono, init))
        RaiseOrbelException("Failed to create texture because of invalid parameters.");
}

void ScriptCubemap_SetPixel(Cubemap* self, int face, int x, int y, const ColorRGBAf* color)
{
    if (TextureIsReadableForScripts(*self))
        self->SetPixel(face, x, y, *color);
}

ColorRGBAf ScriptCubemap_GetPixel(Cubemap* self, int face, int x, int y)
{
    if (!TextureIsReadableForScripts(*self))
        return {};
    return self->GetPixel(face, x, y);
}

ScriptingArrayPtr ScriptCubemap_GetPixels(Cubemap* self, int face, int mipLevel)
{
    if (!TextureIsReadableForScripts(*self))
        return nullptr;
    // Unlike the 2D members, the level is not validated here, only reduced modulo 32 to size the
    // array: a side of 64 gives 16 at level 2 and 32 at level 33. GetPixels still receives the
    // level as the script gave it.
    const int size = ScriptLevelSide(self->GetDataWidth(), mipLevel);
    ScriptingArrayPtr colors = ScriptingArrayNew(TextureArrayClass(kCommonColor), size * size);
    if (colors != nullptr)
        self->GetPixels(0, 0, size, size, mipLevel, face, static_cast<ColorRGBAf*>(ScriptingArrayElementAddress(colors, 0, sizeof(ColorRGBAf))));
    return colors;
}

void ScriptCubemap_SetPixels(Cubemap* self, const dynamic_array<ColorRGBAf>& colors, int face, int mipLevel)
{
    if (!TextureIsReadableForScripts(*self))
        return;
    const int size = ScriptLevelSide(self->GetDataWidth(), mipLevel);
    // One face of one level is the unit: a cube map of side 32 needs 16 x 16 = 256 colours at
    // level 1. The engine is told the array's full length, which may be larger.
    if (ScriptArrayCoversBlock(colors.size(), int64_t(size) * size))
        self->SetPixels(0, 0, size, size, int(colors.size()), colors.data(), mipLevel, face);
}

void ScriptCubemap_Apply(Cubemap* self, bool updateMipmaps, bool makeNoLongerReadable)
{
    if (TextureIsReadableForScripts(*self))
        self->Apply(updateMipmaps, makeNoLongerReadable);
}

void ScriptCubemap_SmoothEdges(Cubemap* self, int width) { self->SmoothEdges(width); }

// ---- Texture3D

void ScriptTexture3D_Create(ScriptingObjectPtr mono, int width, int height, int depth, int format, bool mipmap)
{
    // The three dimensions go to InitTexture without the shared two-sided size check, so its
    // answer alone decides whether creation is refused.
    auto init = [&](Texture3D& texture) { return texture.InitTexture(width, height, depth, format, mipmap); };
    if (!CreateScriptTexture<Texture3D>(mono, init))
        RaiseOrbelException("Failed to create texture because of invalid parameters.");
}

namespace
{
// Depth shrinks with the level like the other sides, and each side stops at 1 by itself: 16 x 8 x
// 4 at level 3 gives 2 x 1 x 1 = 2. The first factor is widened so that the whole product is
// 64-bit.
int64_t VolumeLevelPixelCount(const Texture3D& texture, int mipLevel)
{
    return int64_t(ScriptLevelSide(texture.GetDataWidth(), mipLevel)) * ScriptLevelSide(texture.GetDataHeight(), mipLevel) *
           ScriptLevelSide(texture.GetDepth(), mipLevel);
}
} // namespace

ScriptingArrayPtr ScriptTexture3D_GetPixels(Texture3D* self, int mipLevel)
{
    const int count = int(VolumeLevelPixelCount(*self, mipLevel));
    // The array is made before the level is known to exist, and it is returned whether or not
    // GetPixels could fill it.
    ScriptingArrayPtr colors = ScriptingArrayNew(TextureArrayClass(kCommonColor), count);
    // A level the volume does not have is logged and leaves the colours at zero; a shift modulo
    // 32 never asks for more than the first level holds.
    if (colors != nullptr)
        self->GetPixels(static_cast<ColorRGBAf*>(ScriptingArrayElementAddress(colors, 0, sizeof(ColorRGBAf))), mipLevel);
    return colors;
}

void ScriptTexture3D_SetPixels(Texture3D* self, const dynamic_array<ColorRGBAf>& colors, int mipLevel)
{
    // The engine is reached only when the array covers the whole level at its depth; otherwise the
    // error is logged and the volume stays as it was.
    if (ScriptArrayCoversBlock(colors.size(), VolumeLevelPixelCount(*self, mipLevel)))
        self->SetPixels(colors.data(), int(colors.size()), mipLevel);
}

void ScriptTexture3D_Apply(Texture3D* self, bool updateMipmaps) { self->Apply(updateMipmaps); }

// ---- SparseTexture

void ScriptSparseTexture_Create(ScriptingObjectPtr mono, int width, int height, int format, int mipCount, bool linear)
{
    // The mip count is a number chosen by the script, not a flag as for the other textures, and
    // all arguments are left for Create to judge.
    auto init = [&](SparseTexture& texture) { return texture.Create(width, height, format, mipCount, linear); };
    if (!CreateScriptTexture<SparseTexture>(mono, init))
        RaiseOrbelException("Failed to create sparse texture because of invalid parameters.");
}

// A null array passes no data (the tile is released); an empty one passes its storage and is
// refused as too short.
void ScriptSparseTexture_UpdateTile(SparseTexture* self, int tileX, int tileY, int mipLevel, ScriptingArrayPtr colors)
{
    if (colors == nullptr)
    {
        self->UpdateTile(tileX, tileY, mipLevel, nullptr, 0);
        return;
    }
    self->UpdateTile(tileX, tileY, mipLevel, static_cast<const ColorRGBA32*>(ScriptingArrayElementAddress(colors, 0, sizeof(ColorRGBA32))),
                     ScriptingArrayLength(colors));
}

void ScriptSparseTexture_UpdateTileRaw(SparseTexture* self, int tileX, int tileY, int mipLevel, ScriptingArrayPtr bytes)
{
    if (bytes == nullptr)
    {
        self->UpdateTileRaw(tileX, tileY, mipLevel, nullptr, 0);
        return;
    }
    // The length counts bytes here, hence the element size of 1; UpdateTile passes a count of
    // colours instead.
    self->UpdateTileRaw(tileX, tileY, mipLevel, static_cast<const uint8_t*>(ScriptingArrayElementAddress(bytes, 0, 1)),
                        ScriptingArrayLength(bytes));
}

void ScriptSparseTexture_UnloadTile(SparseTexture* self, int tileX, int tileY, int mipLevel) { self->UnloadTile(tileX, tileY, mipLevel); }

// ---- RenderTexture

void ScriptRenderTexture_Create(ScriptingObjectPtr self)
{
    // The result is not looked at, since the prepare step cannot refuse the object.
    CreateEngineObjectForWrapper(self, &ProduceObjectOfClass<RenderTexture>, &MarkScriptRenderTexture, nullptr);
}

RenderTexture* ScriptRenderTexture_GetTemporary(int width, int height, int depthBits, int format, int readWrite, int antiAliasing)
{
    // Without a pool the script gets null and no message.
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePoolPtr();
    if (pool == nullptr)
        return nullptr;
    // Checked before the pool is asked, which is what lets the message further down blame the
    // camera size alone.
    if (antiAliasing != 1 && antiAliasing != 2 && antiAliasing != 4 && antiAliasing != 8)
    {
        ErrorString("Invalid antiAliasing value (must be 1, 2, 4 or 8)");
        return nullptr;
    }
    RenderTexture* texture = pool->Get(width, height, RenderTexture::DepthFormatFromBits(depthBits), format,
                                       TemporaryRenderTexturePool::kFlagFromScript, readWrite, antiAliasing);
    // With a valid sample count only a size taken from a camera can fail.
    if (texture == nullptr)
        ErrorString("RenderTexture.GetTemporary: a width or height of 0 or below takes the current camera's size, and no camera is "
                    "rendering");
    return texture;
}

void ScriptRenderTexture_ReleaseTemporary(RenderTexture* texture)
{
    // With no pool there is nowhere to hand the texture back to, and the call does nothing.
    if (TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePoolPtr())
        pool->Release(texture);
}

int ScriptRenderTexture_GetWidth(RenderTexture* self) { return self->GetWidth(); }

void ScriptRenderTexture_SetWidth(RenderTexture* self, int width) { self->SetWidth(width); }

int ScriptRenderTexture_GetHeight(RenderTexture* self) { return self->GetHeight(); }

void ScriptRenderTexture_SetHeight(RenderTexture* self, int height) { self->SetHeight(height); }

void ScriptRenderTexture_SetSRGBReadWrite(RenderTexture* self, bool sRGB) { self->SetSRGBReadWrite(sRGB); }

// Not the same as ScriptRenderTexture_Create, which makes the engine object; this calls Create on
// one that already exists and reports whether it succeeded.
bool ScriptRenderTexture_CreateSurfaces(RenderTexture* self) { return self->Create(); }

void ScriptRenderTexture_Release(RenderTexture* self) { self->Release(); }

bool ScriptRenderTexture_IsCreated(RenderTexture* self) { return self->IsCreated(); }

void ScriptRenderTexture_DiscardAllContents(RenderTexture* self) { self->DiscardContents(); }

void ScriptRenderTexture_DiscardContents(RenderTexture* self, bool color, bool depth) { self->DiscardContents(color, depth); }

void ScriptRenderTexture_MarkRestoreExpected(RenderTexture* self) { self->MarkRestoreExpected(); }

// Takes the wrapper instead of the engine texture, so FillRenderBuffer can answer with cleared
// fields when there is no engine texture behind it.
void ScriptRenderTexture_GetColorBuffer(ScriptingObjectPtr self, ScriptingRenderBuffer* buffer) { FillRenderBuffer(self, buffer, true); }

void ScriptRenderTexture_GetDepthBuffer(ScriptingObjectPtr self, ScriptingRenderBuffer* buffer) { FillRenderBuffer(self, buffer, false); }

void ScriptRenderTexture_SetGlobalShaderProperty(RenderTexture* self, ScriptingObjectPtr propertyName)
{
    FastPropertyName name;
    // The name arrives typed as a plain object and is reinterpreted as a string, so callers must
    // pass a script string. A result of -1 is taken as no property, and nothing is set.
    name.index = ScriptingStringToPropertyID(reinterpret_cast<ScriptingStringPtr>(propertyName));
    if (name.index != -1)
        self->SetGlobalShaderProperty(name);
}

void ScriptRenderTexture_SetActive(RenderTexture* texture)
{
    if (GetGfxDeviceUnchecked() == nullptr)
        return;
    RenderTexture::SetActive(texture, 0, -1, 0);
    // Given the same pointer as the binding above, null included, so the sRGB write state is also
    // updated on a return to the back buffer.
    RenderTexture::SetSRGBWrite(texture);
}

// The texture is not looked at, so the answer is (0, 0) for every one, null included.
void ScriptRenderTexture_GetTexelOffset(RenderTexture*, Vector2f* offset)
{
    // Both OpenGL ES devices sample texel centres without a half-texel offset.
    offset->x = 0.0f;
    offset->y = 0.0f;
}
