// The built-in resources file: the engine's shaders, the default spot-light cookie, the built-in
// materials and font, the primitive meshes, the engine's script assets and the GUI skin.
#include "DemoData/DemoAssets.h"
#include "DemoData/DemoAuthorizationIcon.h"
#include "DemoData/DemoDataWriter.h"
#include "DemoData/DemoMeshes.h"
#include "DemoData/DemoSkin.h"

#include "Images/TextureFormat.h"
#include "Meshes/Mesh.h"
#include "Mono/MonoScript.h"
#include "ObjectModel/ClassRegistry.h"
#include "SerializedWriter/SerializedFileWriter.h"
#include "Textures/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// How other files name the built-in resources file.
const char kBuiltinResourcesReference[] = "library/orbel default resources";

// The default spot-light cookie ("Soft.psd"): a 64 x 64 alpha texture with mip maps, full in the
// middle and falling off softly to nothing before the rim, so that a spot light's cone ends dark.
Texture2D* MakeSoftSpotCookie()
{
    const int size = 64;
    Texture2D* cookie = CreateObjectFromCode<Texture2D>();
    cookie->SetName("Soft");
    cookie->InitTexture(size, size, kTexFormatAlpha8, Texture2D::kMipmapMask, 1);
    cookie->GetSettingsForWrite().m_WrapMode = 1;   // clamped: outside the cone stays dark
    uint8_t* texel = cookie->GetRawImageData();
    const float radius = size * 0.5f - 1.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float dx = (x + 0.5f - size * 0.5f) / radius, dy = (y + 0.5f - size * 0.5f) / radius;
            const float falloff = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
            // Smooth at the centre and at the rim.
            const float value = falloff * falloff * (3.0f - 2.0f * falloff);
            *texel++ = uint8_t(std::lround(value * 255.0f));
        }
    cookie->RebuildMipMap();
    return cookie;
}

const int32_t kSoftSpotCookieLocalID = 10001;

// The engine's own script assets of the built-in table, named by class in the engine's assembly.
struct BuiltinScriptRow
{
    int32_t localID;
    const char* className;
};
const BuiltinScriptRow kBuiltinScripts[] = {
    {11998, "DeveloperConsole"},
    {11999, "UserAuthorizationDialog"},
    {12000, "Terrain"},
    {12001, "GUISkin"},
};

// Answers the GUISkin script, null when scripts are not written.
MonoScript* AddBuiltinScripts(SerializedFileWriter& writer, MadeObjects& made, const DemoDataOptions& options)
{
    MonoScript* skinScript = nullptr;
    if (!IsClassRegistered(MonoScript::kClassID) || options.assemblyNames.empty())
        return skinScript;
    for (const BuiltinScriptRow& row : kBuiltinScripts)
    {
        auto* script = static_cast<MonoScript*>(Object::CreateObjectOfClass(MonoScript::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        script->Reset();
        script->SetName(row.className);
        script->SetScriptIdentity(row.className, "OrbelEngine", options.assemblyNames[0]);
        made.Add(*script);
        writer.AddObject(script, row.localID);
        if (std::strcmp(row.className, "GUISkin") == 0)
            skinScript = script;
    }
    return skinScript;
}

// The built-in GUI skin and its images.
void AddBuiltinSkin(SerializedFileWriter& writer, MadeObjects& made, const MonoScript* skinScript, const Font* font)
{
    for (DemoSkinObject& object : MakeDemoBuiltinSkin(skinScript ? skinScript->GetInstanceID() : 0, font))
    {
        made.Add(*object.object);
        writer.AddObject(object.object, object.localID, std::move(object.scriptFields));
    }
}
} // namespace

void MapBuiltinInto(SerializedFileWriter& writer, int& builtinFileID, const Object& object, int32_t localID)
{
    if (builtinFileID == 0)
        builtinFileID = writer.AddExternalFile(kBuiltinResourcesReference);
    writer.MapExternalObject(object.GetInstanceID(), builtinFileID, localID);
}

bool WriteBuiltinResources(const std::string& path, const ShaderAssets& shaders, const BuiltinMaterial& spriteMaterial,
                           const BuiltinMaterial& fontMaterial, const BuiltinFontAssets& font, MadeObjects& made,
                           const DemoDataOptions& options, std::string* error)
{
    SerializedFileWriter writer;
    shaders.AddBuiltinsTo(writer);
    spriteMaterial.AddTo(writer);
    fontMaterial.AddTo(writer);
    font.AddTo(writer);
    if (IsClassRegistered(Mesh::kClassID))
        for (const DemoBuiltinMeshRecipe& recipe : GetDemoBuiltinMeshRecipes())
        {
            Mesh* mesh = recipe.build();
            made.Add(*mesh);
            writer.AddObject(mesh, recipe.builtinLocalID);
        }
    Texture2D* cookie = IsClassRegistered(Texture2D::kClassID) ? MakeSoftSpotCookie() : nullptr;
    if (cookie)
    {
        made.Add(*cookie);
        writer.AddObject(cookie, kSoftSpotCookieLocalID);
    }
    const MonoScript* skinScript = AddBuiltinScripts(writer, made, options);
    AddBuiltinSkin(writer, made, skinScript, font.GetFont());
    if (Texture2D* icon = IsClassRegistered(Texture2D::kClassID) ? MakeAuthorizationIcon() : nullptr)
    {
        made.Add(*icon);
        writer.AddObject(icon, kAuthorizationIconLocalID);
    }
    return WriteFile(writer, path, error);
}
