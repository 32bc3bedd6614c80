/*
 * Computes the engine's small stock textures on the CPU, uploads them and binds them to the
 * built-in shader slots. InitializeBuiltinTextures drives this: the three Create...FromFunction
 * makers create an object, walk its pixels with a fill callback and upload the result, which is
 * then kept in file-level PPtr globals. The getters and GetDefaultTextureID resolve those globals
 * at call time, so what they return depends on initialisation having run. A filler writes as many
 * bytes as one texel of its format takes, so filler and format have to be picked as a pair.
 */
#include "Textures/BuiltinTextures.h"

#include "Textures/Cubemap.h"
#include "Textures/Texture2D.h"
#include "Textures/Texture3D.h"

#include "Foundation/Math/LightFalloff.h"
#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GraphicsCaps.h"
#include "Images/Image.h"
#include "Images/TextureFormat.h"
#include "ObjectModel/PPtr.h"

#include <cmath>
#include <cstring>
#include <string>

namespace
{
const int kBuiltinHideFlags = 13;

// Set while the globals are filled or being filled; CleanupBuiltinTextures clears it, so a later
// initialisation builds everything again.
bool gBuiltinTexturesMade = false;
PPtr<Texture2D> gWhite, gBlack, gRed, gGray, gBump, gGrayscaleRamp, gRandomRotation, gAttenuation, gHalo, gDefault2D;
PPtr<Texture3D> gDefault3D, gDitherMask;
PPtr<Cubemap> gDefaultCube;

// The rotation texture's own generator: xorshift-128 from a fixed state, so the texture is the
// same on every run.
uint32_t gRandomState[4];
// Must run just before the rotation texture is filled, because NextRandom carries its state from
// call to call. At least one of the four words has to be non-zero, or the generator would return 0
// for ever.
void ResetRandomState()
{
    gRandomState[0] = 0;
    gRandomState[1] = 1;
    gRandomState[2] = 0x6C078966u;
    gRandomState[3] = 0x714ACB3Fu;
}
uint32_t NextRandom()
{
    uint32_t* s = gRandomState;
    // The oldest word goes into t before the shift down overwrites it. s[3] still holds the
    // previous result when the last step mixes it with t.
    const uint32_t t = s[0] ^ (s[0] << 11);
    s[0] = s[1];
    s[1] = s[2];
    s[2] = s[3];
    s[3] = s[3] ^ (s[3] >> 19) ^ t ^ (t >> 8);
    return s[3];
}

template<uint8_t R, uint8_t G, uint8_t B, uint8_t A> void FillConstant(uint8_t* texel, int, int, int, int)
{
    texel[0] = R;
    texel[1] = G;
    texel[2] = B;
    texel[3] = A;
}

// Writes the column number to all four channels, so a width of 256 covers 0 to 255 exactly; a
// wider texture would wrap round to 0.
void FillRamp(uint8_t* texel, int x, int, int, int) { std::memset(texel, x, 4); }

// Stores a random 2D rotation as the matrix entries cos, -sin, sin, cos, each moved from -1..1 to
// 0..1 to fit a byte channel. A quarter turn (cos 0, sin 1) gives about 0.5, 0, 1, 0.5 before
// conversion.
void FillRandomRotation(uint8_t* texel, int, int, int, int)
{
    // Keeps 23 random bits and divides by 2 to the 23rd, so r lies in 0 up to but not including 1
    // and a full turn is not counted twice.
    const float r = float(NextRandom() & 0x7FFFFFu) * (1.0f / 8388608.0f);
    const float angle = r * 6.2831855f;
    const float c = std::cos(angle), s = std::sin(angle);
    texel[0] = FloatToByteChannel(0.5f * c + 0.5f);
    texel[1] = FloatToByteChannel(0.5f - 0.5f * s);
    texel[2] = FloatToByteChannel(0.5f * s + 0.5f);
    texel[3] = FloatToByteChannel(0.5f * c + 0.5f);
}

void FillAttenuation16(uint8_t* texel, int x, int, int width, int)
{
    // The lookup position is x / width, so in a 1024-wide texture column 512 samples 0.5 and the
    // last column samples 1023/1024, just short of 1.
    const float value = LightFalloffNormalized(float(x) / float(width));
    // Adding 0.5 before floor rounds to the nearest step: a falloff of 0.5 becomes 32768. The
    // falloff has to stay within 0 to 1 for the result to fit 16 bits.
    const uint16_t stored = uint16_t(std::floor(value * 65535.0f + 0.5f));
    std::memcpy(texel, &stored, 2);
}

void FillAttenuation8(uint8_t* texel, int x, int, int width, int)
{
    *texel = uint8_t(std::floor(LightFalloffNormalized(float(x) / float(width)) * 255.0f + 0.5f));
}

// Brightness is one minus the squared distance from the centre texel, cut to 0 outside the unit
// circle. At 64 x 64, texel (32, 32) gets 255, (48, 32) gets 191 and (0, 32) gets 0. Both sides
// must be at least 2, since half of each is a divisor.
void FillHalo(uint8_t* texel, int x, int y, int width, int height)
{
    const int cx = width / 2, cy = height / 2;
    const float dx = float(x - cx) / float(cx), dy = float(y - cy) / float(cy);
    const float value = 1.0f - std::min(1.0f, dx * dx + dy * dy);
    *texel = uint8_t(std::floor(value * 255.0f + 0.5f));
}

void FillGray3D(uint8_t* texel, int, int, int, int, int, int) { std::memset(texel, 128, 4); }

void FillGrayCube(uint8_t* texel, int, int, int, int) { std::memset(texel, 128, 4); }

// Slice k (k < 8) sets the pixels whose threshold is below k, slice 15 - k the others.
void FillDitherMask(uint8_t* texel, int x, int y, int z, int, int, int)
{
    // Eight pixels hold the distinct thresholds 0 to 7 and the other eight hold 9, which no slice
    // number below 8 exceeds. Slice 3 therefore sets 3 pixels, slice 7 sets 7, slice 8 sets 9 and
    // slice 15 sets all 16, so coverage grows with z. The index y * 4 + x needs a 4 x 4 slice.
    static const int kThreshold[16] = {0, 9, 3, 9, 9, 4, 9, 7, 2, 9, 1, 9, 9, 6, 9, 5};
    const int m = kThreshold[y * 4 + x];
    *texel = z < 8 ? (m < z ? 255 : 0) : (m < 15 - z ? 0 : 255);
}

void MakeBuiltin(Object& object)
{
    object.SetHideFlags(kBuiltinHideFlags);
}

// Clamps a made texture's addressing; answers it (null when it could not be made).
template<class T> T* WrapClamp(T* texture)
{
    if (texture)
    {
        texture->GetSettingsForWrite().m_WrapMode = 1;
        texture->ApplySettings();
    }
    return texture;
}

// Binds a texture (or nothing) to a built-in texture slot and writes its texel-size vector.
void BindBuiltinSlot(int slot, Texture* texture)
{
    BuiltinShaderValues* values = GetBuiltinShaderValuesUnchecked();
    if (!values)
        return;
    TexEnv& env = values->textures[slot];
    // The slot is taken off its previous texture before the new ids are written, so the old link
    // does not outlive the rebinding.
    env.UnlinkFromTexture();
    env.m_AssignedTextureID = env.m_TextureID = texture ? texture->GetTextureID() : 0;
    env.m_CurrentDimension = texture ? texture->GetDimension() : int(kTexDimNone);
    int vector = -1;
    // The size vector is found by the slot's name plus "_TexelSize". Slots without such a vector,
    // and slots bound to no texture, leave the vectors as they are.
    if (texture && FindBuiltinVector((std::string(GetBuiltinTextureName(slot)) + "_TexelSize").c_str(), vector))
    {
        float* texel = values->GetVector(vector);
        texel[0] = texture->GetTexelSizeX();
        texel[1] = texture->GetTexelSizeY();
        texel[2] = float(texture->GetDataWidth());
        texel[3] = float(texture->GetDataHeight());
    }
}
} // namespace

// Returns null only when the object cannot be created. If the texture has no pixel memory the fill
// is skipped, but the object is still returned.
Texture2D* CreateTexture2DFromFunction(int width, int height, int format, TexelFill2D fill, bool mipMaps)
{
    auto* texture = static_cast<Texture2D*>(Object::CreateObjectOfClass(Texture2D::kClassID, 0, kMemTexture, kCreateObjectDefault));
    if (!texture)
        return nullptr;
    MakeBuiltin(*texture);
    texture->InitTexture(width, height, format, mipMaps ? Texture2D::kMipmapMask : 0, 1);
    texture->GetSettingsForWrite().m_Aniso = 0;
    // Alpha16 gets its 2 bytes here instead of from GetBytesPerPixel. The size must match what the
    // filler writes, because it is also the step between texels.
    const int bytesPerPixel = format == kTexFormatAlpha16 ? 2 : GetBytesPerPixel(format);
    // One pointer runs through the whole level without a jump at row ends, so the rows of level 0
    // must be packed without padding.
    uint8_t* texel = texture->GetRawImageData();
    for (int y = 0; y < height && texel; ++y)
        for (int x = 0; x < width; ++x, texel += bytesPerPixel)
            fill(texel, x, y, width, height);
    if (mipMaps)
        texture->UpdateImageData();
    else
        texture->UploadImageData();
    return texture;
}

Texture3D* CreateTexture3DFromFunction(int width, int height, int depth, int format, TexelFill3D fill, bool mipMaps)
{
    auto* texture = static_cast<Texture3D*>(Object::CreateObjectOfClass(Texture3D::kClassID, 0, kMemTexture, kCreateObjectDefault));
    if (!texture)
        return nullptr;
    // The new object is reset and told it is created before InitTexture gives it a shape; the cube
    // maker follows the same order.
    texture->Reset();
    texture->OnLoadedOrCreated(kDidCopyOrCreate);
    MakeBuiltin(*texture);
    texture->InitTexture(width, height, depth, format, mipMaps);
    const int bytesPerPixel = GetBytesPerPixel(format);
    uint8_t* texel = texture->GetImageData();
    for (int z = 0; z < depth && texel; ++z)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x, texel += bytesPerPixel)
                fill(texel, x, y, z, width, height, depth);
    texture->Apply(mipMaps);
    return texture;
}

Cubemap* CreateCubemapFromFunction(int size, int format, TexelFillCube fill, bool mipMaps)
{
    auto* texture = static_cast<Cubemap*>(Object::CreateObjectOfClass(Cubemap::kClassID, 0, kMemTexture, kCreateObjectDefault));
    if (!texture)
        return nullptr;
    texture->Reset();
    texture->OnLoadedOrCreated(kDidCopyOrCreate);
    MakeBuiltin(*texture);
    texture->InitTexture(size, size, format, mipMaps ? Texture2D::kMipmapMask : 0, 6);
    const int bytesPerPixel = GetBytesPerPixel(format);
    for (int face = 0; face < 6; ++face)
    {
        // The pointer is fetched again for each face, because a face's mip levels may lie between
        // its level 0 and the next face.
        uint8_t* texel = texture->GetRawImageData(face);
        for (int y = 0; y < size && texel; ++y)
            for (int x = 0; x < size; ++x, texel += bytesPerPixel)
                fill(texel, face, x, y, size);
    }
    if (mipMaps)
        texture->UpdateImageData();
    else
        texture->UploadImageData();
    return texture;
}

void InitializeBuiltinTextures()
{
    if (gBuiltinTexturesMade)
        return;
    // Set before the work starts, so a nested call returns at once. A texture that could not be
    // made is not tried again until a cleanup.
    gBuiltinTexturesMade = true;

    gWhite = CreateTexture2DFromFunction(4, 4, kTexFormatRGBA32, &FillConstant<255, 255, 255, 255>, false);
    gBlack = CreateTexture2DFromFunction(4, 4, kTexFormatRGBA32, &FillConstant<0, 0, 0, 0>, false);
    gRed = CreateTexture2DFromFunction(4, 4, kTexFormatRGBA32, &FillConstant<255, 0, 0, 0>, true);
    gGray = CreateTexture2DFromFunction(4, 4, kTexFormatRGBA32, &FillConstant<127, 127, 127, 127>, false);
    gBump = CreateTexture2DFromFunction(4, 4, kTexFormatRGBA32, &FillConstant<127, 127, 255, 127>, false);
    gGrayscaleRamp = WrapClamp(CreateTexture2DFromFunction(256, 2, kTexFormatRGBA32, &FillRamp, false));
    ResetRandomState();
    gRandomRotation = CreateTexture2DFromFunction(16, 16, kTexFormatRGBA32, &FillRandomRotation, false);
    // Format and filler are switched by the same flag: the 16-bit filler would write past each
    // one-byte texel of an Alpha8 texture.
    const bool alpha16 = gGraphicsCaps.supportsTextureFormat[kTexFormatAlpha16];
    gAttenuation = WrapClamp(CreateTexture2DFromFunction(1024, 1, alpha16 ? kTexFormatAlpha16 : kTexFormatAlpha8,
                                                         alpha16 ? &FillAttenuation16 : &FillAttenuation8, false));
    gHalo = WrapClamp(CreateTexture2DFromFunction(64, 64, kTexFormatAlpha8, &FillHalo, false));
    gDefault2D = CreateTexture2DFromFunction(16, 16, kTexFormatRGBA32, &FillConstant<128, 128, 128, 128>, false);
    if (gGraphicsCaps.has3DTextures)
    {
        gDefault3D = CreateTexture3DFromFunction(1, 1, 1, kTexFormatRGBA32, &FillGray3D, false);
        // Null (and skipped, its slot left empty) where the volume class is not registered.
        if (Texture3D* dither = CreateTexture3DFromFunction(4, 4, 16, kTexFormatAlpha8, &FillDitherMask, false))
        {
            dither->GetSettingsForWrite().m_FilterMode = 0;
            dither->GetSettingsForWrite().m_Aniso = 0;
            dither->ApplySettings();
            gDitherMask = dither;
        }
    }
    gDefaultCube = WrapClamp(CreateCubemapFromFunction(1, kTexFormatRGBA32, &FillGrayCube, false));

    // The position in this list is the slot number, and BindBuiltinSlot looks names up by it, so
    // entries must stay in slot order. Several slots share a texture: 3 and 4 are gray, 5 and 6
    // the ramp, 8 to 11 black. The dither entry is null where no volume texture was made.
    Texture* const slots[kBuiltinTextureCount] = {gWhite.Resolve(), gBlack.Resolve(), gRed.Resolve(), gGray.Resolve(),
                                                  gGray.Resolve(), gGrayscaleRamp.Resolve(), gGrayscaleRamp.Resolve(), gBump.Resolve(),
                                                  gBlack.Resolve(), gBlack.Resolve(), gBlack.Resolve(), gBlack.Resolve(),
                                                  gDitherMask.Resolve(), gRandomRotation.Resolve()};
    for (int slot = 0; slot < kBuiltinTextureCount; ++slot)
        BindBuiltinSlot(slot, slots[slot]);
    // Registered last, when the default textures it looks up have been assigned.
    SetDefaultTextureIDFunc(&GetDefaultTextureID);
}

// Drops the references and the default-id callback; it does not destroy the texture objects
// itself.
void CleanupBuiltinTextures()
{
    gBuiltinTexturesMade = false;
    for (PPtr<Texture2D>* texture : {&gWhite, &gBlack, &gRed, &gGray, &gBump, &gGrayscaleRamp, &gRandomRotation, &gAttenuation, &gHalo, &gDefault2D})
        *texture = PPtr<Texture2D>();
    gDefault3D = PPtr<Texture3D>();
    gDitherMask = PPtr<Texture3D>();
    gDefaultCube = PPtr<Cubemap>();
    SetDefaultTextureIDFunc(nullptr);
}

Texture2D* GetBuiltinWhiteTexture() { return gWhite.Resolve(); }
Texture2D* GetBuiltinBlackTexture() { return gBlack.Resolve(); }
Texture2D* GetBuiltinAttenuationTexture() { return gAttenuation.Resolve(); }
Texture2D* GetBuiltinHaloTexture() { return gHalo.Resolve(); }

TextureID GetBuiltinBlackTextureID()
{
    Texture2D* black = gBlack.Resolve();
    return black ? black->GetTextureID() : 0;
}

// Resolves on every call and keeps no id of its own, so the answer follows the globals as they are
// filled and cleared.
TextureID GetDefaultTextureID(int dimension)
{
    Texture* texture = nullptr;
    switch (dimension)
    {
    case kTexDim2D:
    case kTexDimAny: texture = gDefault2D.Resolve(); break;
    case kTexDim3D: texture = gDefault3D.Resolve(); break;
    case kTexDimCUBE: texture = gDefaultCube.Resolve(); break;
    default: break;
    }
    return texture ? texture->GetTextureID() : 0;
}
