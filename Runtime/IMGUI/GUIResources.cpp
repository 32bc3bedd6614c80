/*
 * Supplies the GUI's default skin and builds textures in code. Skins are cached as instance IDs,
 * not pointers, and resolved on each request; textures are filled through a per-pixel callback
 * such as GUIClipTexturePixel and then uploaded.
 */
#include "IMGUI/GUIResources.h"

#include <cstring>

#include "Images/TextureFormat.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/PPtr.h"
#include "Serialization/Resources/BuiltinResources.h"
#include "Textures/Texture2D.h"

namespace
{
const int kMonoBehaviourClassID = 114;
const int kBuiltinSkinCount = 3;
const char* const kDefaultSkinFile = "GameSkin/GameSkin.guiskin";
// Hidden, not saved, not unloaded.
const int kGUITextureHideFlags = 13;

int gBuiltinSkins[kBuiltinSkinCount] = {0, 0, 0};

// The skin's instance ID in the built-in resources, 0 when it has none. Looked up in the table
// directly: a missing skin answers null on every call and must not log on every call.
int FindDefaultSkinInstanceID()
{
    for (const BuiltinResources::Entry& entry : GetBuiltinResources().GetEntries())
        if (entry.classID == kMonoBehaviourClassID && std::strcmp(entry.fileName, kDefaultSkinFile) == 0)
            return entry.instanceID;
    return 0;
}
} // namespace

Object* GetBuiltinSkin(int index)
{
    if (index < 0 || index >= kBuiltinSkinCount)
        return nullptr;
    // Runs for every valid index, not just 0. A cached ID that no longer resolves is looked up
    // again, so the skin is found anew after its object goes away; while the skin is missing, each
    // call walks the table.
    if (ResolveInstanceID(gBuiltinSkins[0], kMonoBehaviourClassID) == nullptr)
        gBuiltinSkins[0] = FindDefaultSkinInstanceID();
    return gBuiltinSkins[index] != 0 ? ResolveInstanceID(gBuiltinSkins[index], kMonoBehaviourClassID) : nullptr;
}

Object* GetDefaultSkin()
{
    return GetBuiltinSkin(0);
}

Texture2D* BuildTextureFromFunction(int width, int height, int format, GUITexturePixelFunc pixelFunction, bool mipMaps)
{
    Texture2D* texture = CreateObjectFromCode<Texture2D>();
    if (texture == nullptr)
        return nullptr;
    texture->SetHideFlags(kGUITextureHideFlags);
    // On failure the caller still gets the texture object, hidden but with no pixels written, so a
    // non-null result does not prove that it was filled.
    if (!texture->InitTexture(width, height, format, mipMaps ? Texture2D::kMipmapMask : 0, 1))
        return texture;
    texture->SetAnisoLevel(0);
    uint8_t* pixels = texture->GetRawImageData();
    const int bytesPerPixel = GetBytesPerPixel(format);
    // The loops use the texture's own data size, not the arguments. Pixels are packed row by row:
    // at width 16 and one byte per pixel, x 3, y 2 lies at byte 2 * 16 + 3 = 35.
    const int textureWidth = texture->GetDataWidth(), textureHeight = texture->GetDataHeight();
    if (pixels != nullptr && pixelFunction != nullptr && bytesPerPixel > 0)
        for (int y = 0; y < textureHeight; ++y)
            for (int x = 0; x < textureWidth; ++x)
                pixelFunction(*texture, pixels + (size_t(y) * size_t(textureWidth) + size_t(x)) * size_t(bytesPerPixel), x, y,
                              textureWidth, textureHeight);
    texture->Apply(mipMaps, false);
    return texture;
}

// Writes a single byte, so the format must have one byte per pixel. At 16 x 16, rows and columns 0
// and 15 get 0 and the inner 14 x 14 pixels get 255.
void GUIClipTexturePixel(Texture2D&, uint8_t* pixel, int x, int y, int width, int height)
{
    *pixel = x == 0 || y == 0 || x == width - 1 || y == height - 1 ? 0 : 255;
}
