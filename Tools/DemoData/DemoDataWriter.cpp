#include "DemoData/DemoDataWriter.h"
#include "DemoData/DemoAnimator.h"
#include "DemoData/DemoCapture.h"
#include "DemoData/ContentFields.h"
#include "DemoData/ContentScripts.h"
#include "SerializedWriter/StoredValues.h"
#include "Transfer/TypeTree/TypeTree.h"
#include "Mono/MonoRuntime.h"
#include "DemoData/DemoAudio.h"
#include "DemoData/DemoComboGoals.h"
#include "DemoData/DemoDepthEffects.h"
#include "DemoData/DemoGlowEffects.h"
#include "DemoData/DemoFont.h"
#include "DemoData/DemoGameAtlas.h"
#include "DemoData/DemoGameCatalogue.h"
#include "DemoData/DemoLevels.h"
#include "DemoData/DemoMeshes.h"
#include "DemoData/DemoProcedural.h"
#include "DemoData/DemoAuthorizationIcon.h"
#include "DemoData/DemoSkin.h"
#include "DemoData/DemoSpectator.h"
#include "DemoData/DemoSynth.h"
#include "DemoData/DemoTextures.h"

#include "Animation/Animation.h"
#include "Animator/Animator.h"
#include "Animator/AnimatorController.h"
#include "Animator/Avatar.h"
#include "Animator/RuntimeAnimatorController.h"
#include "Animation/AnimationClip.h"
#include "Camera/Camera.h"
#include "Camera/Light.h"
#include "Camera/WindZone.h"
#include "Camera/RenderSettings.h"
#include "Camera/SceneSettings.h"

#include "Foundation/Files/PathUtilities.h"
#include "Foundation/Utilities/Word.h"
#include "Images/TextureFormat.h"
#include "Mono/MonoBehaviour.h"
#include "Mono/MonoManager.h"
#include "Mono/MonoScript.h"
#include "ObjectModel/BuildSettings.h"
#include "ObjectModel/GraphicsSettings.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/PlayerSettings.h"
#include "ObjectModel/TextAsset.h"
#include "Camera/Camera.h"
#include "Physics/BoxCollider.h"
#include "Physics/CapsuleCollider.h"
#include "Physics/CharacterController.h"
#include "Physics/MeshCollider.h"
#include "Physics/PhysicMaterial.h"
#include "Player/PreloadData.h"
#include "Physics/PhysicsManager.h"
#include "Physics/Rigidbody.h"
#include "Physics/SphereCollider.h"
#include "Networking/NetworkManager.h"
#include "DemoNavigation.h"
#include "DemoNetRace.h"
#include "DemoWalker.h"
#include "Terrain/TerrainCollider.h"
#include "Terrain/TerrainData.h"
#include "Physics2D/BoxCollider2D.h"
#include "Physics2D/CircleCollider2D.h"
#include "Physics2D/EdgeCollider2D.h"
#include "Physics2D/Joints2D.h"
#include "Physics2D/PolygonCollider2D.h"
#include "Physics2D/Rigidbody2D.h"
#include "Scene/GameObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"
#include "Foundation/Math/Quaternion.h"
#include "Serialization/Resources/BuiltinResources.h"
#include "Serialization/Resources/ResourceManager.h"
#include "OcclusionDataWriter/OcclusionDataWriter.h"
#include "SerializedWriter/SerializedFileWriter.h"
#include "Shaders/Material.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/Shader.h"
#include "Text/Font.h"
#include "Text/TextMesh.h"
#include "IMGUI/GUILayer.h"
#include "IMGUI/GUIText.h"
#include "IMGUI/GUITexture.h"
#include "Shaders/Vexil/ParsedShader.h"
#include "Shaders/Vexil/VexilParser.h"
#include "GfxDevice/GpuProgram.h"
#include "Meshes/Mesh.h"
#include "Renderers/MeshFilter.h"
#include "Renderers/MeshRenderer.h"
#include "Renderers/SkinnedMeshRenderer.h"
#include "LegacyParticles/EllipsoidParticleEmitter.h"
#include "LegacyParticles/ParticleAnimator.h"
#include "LegacyParticles/ParticleRenderer.h"
#include "Particles/ParticleSystem.h"
#include "Particles/ParticleSystemRenderer.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteRenderer.h"
#include "Sprites/TrailRenderer.h"
#include "Sound/AudioClip.h"
#include "Sound/AudioListener.h"
#include "Sound/AudioReverb.h"
#include "Sound/AudioFilter.h"
#include "Sound/AudioSource.h"
#include "ProceduralTextures/SubstancePackage.h"
#include "Substance/ProceduralMaterial.h"
#include "Substance/ProceduralTexture.h"
#include "Substance/SubstanceArchive.h"
#include "Textures/Texture2D.h"
#include "Input/InputManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <sstream>

const char* const kDemoShaderSourcesFolder = ORBEL_DEMO_SHADER_SOURCES_DIR;
const char* const kDemoContentFolder = ORBEL_DEMO_CONTENT_DIR;

namespace
{
const char kFirstSharedAssets[] = "sharedassets0.assets";
// Every shared-assets file starts with its preload list; the assets follow it.
const int32_t kPreloadDataLocalID = 1;
const int32_t kFirstSharedAssetLocalID = 2;
// The sprite, line and trail renderers' material in the built-in resources.
const int32_t kSpritesDefaultMaterialLocalID = 10754;
// The GUI texts' material when they have none, in the built-in resources.
const int32_t kFontFallbackMaterialLocalID = 10104;
// How other files name the built-in resources file.
const char kBuiltinResourcesReference[] = "library/orbel default resources";

void SetError(std::string* error, const std::string& text)
{
    if (error != nullptr)
        *error = text;
}

// A reference from another file to an object of the built-in resources, whose file ID in the
// writer is added on first use.
void MapBuiltinInto(SerializedFileWriter& writer, int& builtinFileID, const Object& object, int32_t localID)
{
    if (builtinFileID == 0)
        builtinFileID = writer.AddExternalFile(kBuiltinResourcesReference);
    writer.MapExternalObject(object.GetInstanceID(), builtinFileID, localID);
}

bool WriteFile(SerializedFileWriter& writer, const std::string& path, std::string* error)
{
    if (writer.WriteToFile(path))
        return true;
    SetError(error, "could not write " + path);
    return false;
}

// Objects made for writing, deleted (last made first) when the folder is written.
class MadeObjects
{
public:
    ~MadeObjects()
    {
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
        {
            if (Object* object = FindObjectByInstanceID(*it))
            {
                if (object->GetClassID() == GameObject::kClassID)
                    static_cast<GameObject*>(object)->GetComponentContainer().clear();
                DeleteObjectNow(object);
            }
        }
    }
    void Add(Object& object) { m_Objects.push_back(object.GetInstanceID()); }

private:
    std::vector<int> m_Objects;
};

// The script assets of the build, one per script class, stored first in the first level's shared
// assets.
class ScriptAssets
{
public:
    ScriptAssets(MadeObjects& made, const DemoDataOptions& options)
        : m_Made(made), m_Options(options),
          m_Enabled(IsClassRegistered(MonoScript::kClassID) && IsClassRegistered(MonoBehaviour::kClassID))
    {
    }
    bool IsEnabled() const { return m_Enabled; }

    // The script of the class in the assembly (the game's when null).
    MonoScript* ScriptOfClass(const std::string& className, const char* assembly)
    {
        auto found = m_Scripts.find(className);
        if (found != m_Scripts.end())
            return found->second;
        auto* script = static_cast<MonoScript*>(Object::CreateObjectOfClass(MonoScript::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        script->Reset();
        // An engine class is named with its namespace ("OrbelEngine.Terrain").
        const size_t dot = className.rfind('.');
        const std::string shortName = dot == std::string::npos ? className : className.substr(dot + 1);
        const std::string nameSpace = dot == std::string::npos ? "" : className.substr(0, dot);
        script->SetName(shortName.c_str());
        script->SetScriptIdentity(shortName, nameSpace, assembly != nullptr ? std::string(assembly) : m_Options.scriptAssembly);
        m_Made.Add(*script);
        m_Scripts[className] = script;
        m_Order.push_back(script);
        return script;
    }
    // References from another file resolve into the shared assets; the file's ID in the
    // writer, 0 when there are no scripts.
    int MapInto(SerializedFileWriter& writer) const
    {
        if (m_Order.empty())
            return 0;
        const int fileID = writer.AddExternalFile(kFirstSharedAssets);
        for (size_t i = 0; i < m_Order.size(); ++i)
            writer.MapExternalObject(m_Order[i]->GetInstanceID(), fileID, kFirstSharedAssetLocalID + int32_t(i));
        return fileID;
    }
    const std::vector<MonoScript*>& Scripts() const { return m_Order; }

private:
    MadeObjects& m_Made;
    const DemoDataOptions& m_Options;
    bool m_Enabled;
    std::map<std::string, MonoScript*> m_Scripts;
    std::vector<MonoScript*> m_Order;
};

// The demo's shaders, made from their source texts (not parsed: no device exists here); the
// engine's go to the built-in resources file under their table IDs, the game's to the first
// level's shared assets after the scripts.
class ShaderAssets
{
public:
    ShaderAssets(MadeObjects& made, const DemoDataOptions& options)
        : m_Made(made), m_Options(options), m_Enabled(IsClassRegistered(Shader::kClassID))
    {
    }

    bool Load(std::string* error)
    {
        if (!m_Enabled || m_Loaded)
            return true;
        m_Loaded = true;
        std::vector<DemoShaderFile> files = GetDemoShaderFiles();
        for (const std::string& effect : m_Options.cameraEffects)
            if (const DemoCameraEffect* known = FindDemoCameraEffect(effect))
                for (const char* shaderFile : known->shaderFiles)
                {
                    const std::string path = std::string("ImageEffects/") + shaderFile;
                    bool listed = false;
                    for (const DemoShaderFile& file : files)
                        listed = listed || path == file.path;
                    if (listed)
                        continue;
                    m_EffectPaths.push_back(path);
                    files.push_back({m_EffectPaths.back().c_str(), 0});
                }
        for (const DemoShaderFile& file : files)
        {
            const std::string path = JoinPath(m_Options.shaderSourcesFolder, file.path);
            std::ifstream in(path, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            if (!in)
            {
                SetError(error, "could not read the shader " + path);
                return false;
            }
            const std::string source = text.str();
            ShaderErrors messages;
            const std::unique_ptr<Vexil::ParserShader> parsed = Vexil::ParseShaderSource(source.c_str(), source.size(), 4, messages);
            if (!parsed || parsed->name.empty())
            {
                SetError(error, "the shader " + path + " does not parse");
                return false;
            }
            auto* shader = static_cast<Shader*>(Object::CreateObjectOfClass(Shader::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            shader->SetScriptTextRaw(source);
            shader->SetName(parsed->name.c_str());
            m_Made.Add(*shader);
            const bool toolkit = std::string(file.path).rfind("WidgetToolkit/", 0) == 0;
            m_Shaders.push_back({shader, parsed->name, file.builtinLocalID, toolkit});
        }
        Vexil::ClearParsedShaderName();
        return true;
    }

    void AddBuiltinsTo(SerializedFileWriter& writer) const
    {
        for (const Entry& entry : m_Shaders)
            if (entry.builtinLocalID != 0)
                writer.AddObject(entry.shader, entry.builtinLocalID);
    }
    void CollectGameShaders(std::vector<Object*>& assets) const
    {
        for (const Entry& entry : m_Shaders)
            if (entry.builtinLocalID == 0)
                assets.push_back(entry.shader);
    }
    // References from mainData to the engine's shaders in the built-in resources, whose file
    // ID is added on first use.
    void MapBuiltinsInto(SerializedFileWriter& writer, int& builtinFileID) const
    {
        for (const Entry& entry : m_Shaders)
            if (entry.builtinLocalID != 0)
                MapBuiltinInto(writer, builtinFileID, *entry.shader, entry.builtinLocalID);
    }
    // The shader whose text declares that name, or null.
    Shader* Find(const char* name) const
    {
        for (const Entry& entry : m_Shaders)
            if (entry.name == name)
                return entry.shader;
        return nullptr;
    }
    void Configure(ScriptMapper& mapper) const
    {
        for (const Entry& entry : m_Shaders)
            mapper.AddShader(PPtr<Shader>(entry.shader), entry.name);
    }
    // The blit shader and the widget toolkit's are always included: the app shell, the image
    // filters and the toolkit's draw batches find them by name.
    void Configure(GraphicsSettings& settings) const
    {
        for (const Entry& entry : m_Shaders)
            if (entry.name == "Hidden/BlitCopy" || entry.toolkit)
                settings.m_AlwaysIncludedShaders.push_back(PPtr<Shader>(entry.shader));
    }

private:
    struct Entry
    {
        Shader* shader;
        std::string name;
        int builtinLocalID;
        // One of the widget toolkit's shaders, under "WidgetToolkit/".
        bool toolkit;
    };
    MadeObjects& m_Made;
    const DemoDataOptions& m_Options;
    bool m_Enabled;
    bool m_Loaded = false;
    std::vector<Entry> m_Shaders;
    // The effects' shader paths the file list points into.
    std::list<std::string> m_EffectPaths;
};

// Assets built from code by their recipes, in recipe order; written only when their class is
// registered.
template<class T, class Recipe>
class RecipeAssets
{
public:
    RecipeAssets(MadeObjects& made, const std::vector<Recipe>& recipes) : m_Recipes(recipes)
    {
        if (!IsClassRegistered(T::kClassID))
            return;
        for (const Recipe& recipe : recipes)
        {
            T* asset = recipe.build();
            made.Add(*asset);
            m_Assets.push_back(asset);
        }
    }
    void Collect(std::vector<Object*>& assets) const { assets.insert(assets.end(), m_Assets.begin(), m_Assets.end()); }
    // The asset of the recipe with that name, or null.
    T* Find(const char* name) const
    {
        for (size_t i = 0; i < m_Recipes.size() && i < m_Assets.size(); ++i)
            if (name && std::string(m_Recipes[i].name) == name)
                return m_Assets[i];
        return nullptr;
    }

protected:
    const std::vector<Recipe>& m_Recipes;
    std::vector<T*> m_Assets;
};

// The demo's meshes, made with the mesh's editing operations, stored in the first level's shared
// assets after the scripts and the game's shaders.
class MeshAssets : public RecipeAssets<Mesh, DemoMeshRecipe>
{
public:
    explicit MeshAssets(MadeObjects& made) : RecipeAssets(made, GetDemoMeshRecipes()) {}
    // The meshes are the project's resources, under "meshes/<name>" in lower case.
    void Configure(ResourceManager& resources) const
    {
        for (Mesh* mesh : m_Assets)
            resources.AddResource(ToLowerASCII(std::string("meshes/") + mesh->GetName()), mesh);
    }
};

// The demo's textures, made from code, stored in the first level's shared assets after the
// meshes.
class TextureAssets : public RecipeAssets<Texture2D, DemoTextureRecipe>
{
public:
    // The game's folder holds its interface atlases and backdrops besides.
    TextureAssets(MadeObjects& made, bool game) : RecipeAssets(made, game ? GetGameTextureRecipes() : GetDemoTextureRecipes()) {}
};

// The demo's sprites, made from their textures with a tight mesh, stored in the first level's
// shared assets after the textures. Written only when sprites and textures are registered.
class SpriteAssets
{
public:
    SpriteAssets(MadeObjects& made, const TextureAssets& textures)
    {
        if (!IsClassRegistered(Sprite::kClassID))
            return;
        for (const DemoSpriteRecipe& recipe : GetDemoSpriteRecipes())
        {
            Texture2D* texture = textures.Find(recipe.texture);
            if (!texture)
                continue;
            auto* sprite = static_cast<Sprite*>(Object::CreateObjectOfClass(Sprite::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            sprite->SetName(recipe.name);
            const Rectf rect{0.0f, 0.0f, float(texture->GetDataWidth()), float(texture->GetDataHeight())};
            const int kTightMesh = 1;
            sprite->Initialize(texture, rect, Vector2f{0.5f, 0.5f}, recipe.pixelsToUnits, 1, kTightMesh, Vector4f{0, 0, 0, 0});
            made.Add(*sprite);
            m_Sprites.push_back(sprite);
        }
    }
    void Collect(std::vector<Object*>& assets) const { assets.insert(assets.end(), m_Sprites.begin(), m_Sprites.end()); }
    Sprite* Find(const char* name) const
    {
        for (Sprite* sprite : m_Sprites)
            if (name && std::string(sprite->GetName()) == name)
                return sprite;
        return nullptr;
    }

private:
    std::vector<Sprite*> m_Sprites;
};

// A built-in material on one shader, white, with an empty main texture, stored in the built-in
// resources: "Sprites-Default.mat" on "Sprites/Default", which the levels' sprite and trail
// renderers draw with, and "Font.mat" on "Text/Font", which GUI texts without a material copy.
class BuiltinMaterial
{
public:
    BuiltinMaterial(MadeObjects& made, const ShaderAssets& shaders, const char* name, const char* shaderName, int32_t localID)
        : m_LocalID(localID)
    {
        Shader* shader = shaders.Find(shaderName);
        if (!IsClassRegistered(Material::kClassID) || !shader)
            return;
        m_Material = static_cast<Material*>(Object::CreateObjectOfClass(Material::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Material->Reset();
        m_Material->SetName(name);
        m_Material->SetShader(shader);
        OrbelPropertySheet& saved = m_Material->GetSavedPropertiesForWrite();
        saved.m_Colors[FastPropertyName("_Color")] = {1.0f, 1.0f, 1.0f, 1.0f};
        saved.m_TexEnvs[FastPropertyName("_MainTex")];
        made.Add(*m_Material);
    }
    Material* Get() const { return m_Material; }
    void AddTo(SerializedFileWriter& writer) const
    {
        if (m_Material)
            writer.AddObject(m_Material, m_LocalID);
    }
    void MapInto(SerializedFileWriter& writer, int& builtinFileID) const
    {
        if (m_Material)
            MapBuiltinInto(writer, builtinFileID, *m_Material, m_LocalID);
    }

private:
    Material* m_Material = nullptr;
    int32_t m_LocalID;
};

// The built-in font "Arial.ttf" with its material and glyph texture, stored in the built-in
// resources; the levels' text meshes draw with its material and their text labels may name it as
// their font. Made only when fonts, materials and textures are registered.
class BuiltinFontAssets
{
public:
    bool Make(MadeObjects& made, const ShaderAssets& shaders, std::string* error)
    {
        if (!IsClassRegistered(Font::kClassID) || !IsClassRegistered(Material::kClassID) || !IsClassRegistered(Texture2D::kClassID))
            return true;
        if (!MakeDemoBuiltinFont(shaders.Find("Text/Font"), m_Font, error))
            return false;
        made.Add(*m_Font.texture);
        made.Add(*m_Font.material);
        made.Add(*m_Font.font);
        return true;
    }
    Material* GetMaterial() const { return m_Font.material; }
    Font* GetFont() const { return m_Font.font; }
    void AddTo(SerializedFileWriter& writer) const
    {
        if (!m_Font.font)
            return;
        writer.AddObject(m_Font.texture, kBuiltinFontTextureLocalID);
        writer.AddObject(m_Font.material, kBuiltinFontMaterialLocalID);
        writer.AddObject(m_Font.font, kBuiltinFontLocalID);
    }
    void MapInto(SerializedFileWriter& writer, int& builtinFileID) const
    {
        if (m_Font.material)
            MapBuiltinInto(writer, builtinFileID, *m_Font.material, kBuiltinFontMaterialLocalID);
        if (m_Font.font)
            MapBuiltinInto(writer, builtinFileID, *m_Font.font, kBuiltinFontLocalID);
    }

private:
    DemoBuiltinFont m_Font;
};

// The demo's materials, their stored values written as a material keeps them (no device parses
// the shaders here), stored in the first level's shared assets after the textures. Written only
// when materials are registered.
class MaterialAssets
{
public:
    MaterialAssets(MadeObjects& made, const ShaderAssets& shaders, const TextureAssets& textures, bool game)
    {
        if (!IsClassRegistered(Material::kClassID))
            return;
        std::vector<DemoMaterialRecipe> recipes = GetDemoMaterialRecipes();
        if (game)
        {
            m_ResourceCount = GetGameRiderDressRecipes().size();
            // The game's ground, lit by what the light feeder gives the game's shaders.
            recipes.push_back({"Fed Ground", "Game/Ground", {1.0f, 1.0f, 1.0f, 1.0f}, "GroundChecker"});
            // The interface atlases of the two device sizes, through the toolkit's plain shader.
            recipes.push_back({"Game Atlas", "Toolkit/Unlit Transparent Colored", {1.0f, 1.0f, 1.0f, 1.0f}, "GameAtlas"});
            recipes.push_back({"Game Atlas Small", "Toolkit/Unlit Transparent Colored", {1.0f, 1.0f, 1.0f, 1.0f}, "GameAtlasSmall"});
            recipes.push_back({"Game HUD Atlas", "Toolkit/Unlit Transparent Colored", {1.0f, 1.0f, 1.0f, 1.0f}, "GameHudAtlas"});
            recipes.insert(recipes.end(), GetGameRiderDressRecipes().begin(), GetGameRiderDressRecipes().end());
        }
        for (const DemoMaterialRecipe& recipe : recipes)
        {
            auto* material = static_cast<Material*>(Object::CreateObjectOfClass(Material::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            material->Reset();
            material->SetName(recipe.name);
            material->SetShader(shaders.Find(recipe.shader));
            OrbelPropertySheet& saved = material->GetSavedPropertiesForWrite();
            saved.m_Colors[FastPropertyName("_Color")] = {recipe.color[0], recipe.color[1], recipe.color[2], recipe.color[3]};
            if (recipe.texture != nullptr)
                saved.m_TexEnvs[FastPropertyName("_MainTex")].m_Texture = PPtr<Texture>(textures.Find(recipe.texture));
            made.Add(*material);
            m_Materials.push_back(material);
        }
    }
    void Collect(std::vector<Object*>& assets) const { assets.insert(assets.end(), m_Materials.begin(), m_Materials.end()); }
    Material* Find(const char* name) const
    {
        for (Material* material : m_Materials)
            if (name && std::string(material->GetName()) == name)
                return material;
        return nullptr;
    }
    // The game's rider dress materials (the last ones made) are resources, loaded by name.
    void Configure(ResourceManager& resources) const
    {
        for (size_t i = m_Materials.size() - std::min(m_ResourceCount, m_Materials.size()); i < m_Materials.size(); ++i)
            resources.AddResource(ToLowerASCII(m_Materials[i]->GetName()), m_Materials[i]);
    }

private:
    std::vector<Material*> m_Materials;
    size_t m_ResourceCount = 0;
};

// The billboard's procedural material with its archive and its two outputs, stored in the first
// level's shared assets after the materials in the order the loading thread needs them: the
// archive and the outputs before the material that resolves them there. Written only when the
// procedural-texture classes are registered.
class ProceduralAssets
{
public:
    ProceduralAssets(MadeObjects& made, const ShaderAssets& shaders)
    {
        if (!IsClassRegistered(SubstanceArchive::kClassID) || !IsClassRegistered(ProceduralMaterial::kClassID) ||
            !IsClassRegistered(ProceduralTexture::kClassID))
            return;
        m_Archive = static_cast<SubstanceArchive*>(Object::CreateObjectOfClass(SubstanceArchive::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Archive->Reset();
        m_Archive->SetName(kDemoBillboardPrototype);
        SubstanceVector<unsigned char> package;
        WriteSubstancePackage(BuildDemoBillboardPackage(), package);
        m_Archive->SetPackageData(package.data(), package.size());
        made.Add(*m_Archive);

        m_Material = static_cast<ProceduralMaterial*>(Object::CreateObjectOfClass(ProceduralMaterial::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Material->Reset();
        m_Material->SetName(kDemoBillboardPrototype);
        m_Material->SetShader(shaders.Find("Game/Billboard"));
        m_Material->SetPrototypeName(kDemoBillboardPrototype);
        m_Material->SetSubstancePackage(m_Archive);
        m_Material->SetLoadingBehavior(1);
        m_Material->SetSizeSettings(6, 6); // 64 texels a side, as a power of two
        made.Add(*m_Material);
        const struct
        {
            const char* name;
            uint32_t uid;
            const char* property;
        } outputs[] = {{"Billboard Pattern", kDemoBillboardPatternUid, "_MainTex"}, {"Billboard Shade", kDemoBillboardShadeUid, "_ShadeTex"}};
        OrbelPropertySheet& saved = m_Material->GetSavedPropertiesForWrite();
        for (const auto& output : outputs)
        {
            auto* texture = static_cast<ProceduralTexture*>(Object::CreateObjectOfClass(ProceduralTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            texture->Reset();
            texture->SetName(output.name);
            texture->SetFormatSetting(3); // uncompressed, without alpha
            texture->SetSubstanceTextureUID(uint64_t(output.uid) << 32 | output.uid);
            made.Add(*texture);
            m_Textures.push_back(texture);
            m_Material->AddTexture(texture);
            saved.m_TexEnvs[FastPropertyName(output.property)].m_Texture = PPtr<Texture>(texture);
        }
        // The inputs as the graph declares them, each altering the output that reads it.
        std::vector<SubstanceInput>& inputs = m_Material->GetInputs();
        SubstanceInput cells;
        cells.name = "cells";
        cells.internalType = kSubstanceInputInt;
        cells.internalIdentifier = kDemoBillboardCellsUid;
        cells.internalIndex = 0;
        cells.value.scalar[0] = float(kDemoBillboardCells);
        cells.minimum = 1;
        cells.maximum = 16;
        cells.flags |= kSubstanceInputClamped;
        cells.alteredTexturesUID = {kDemoBillboardPatternUid};
        SubstanceInput tint;
        tint.name = "tint";
        tint.internalType = kSubstanceInputFloat4;
        tint.internalIdentifier = kDemoBillboardTintUid;
        tint.internalIndex = 1;
        std::copy(kDemoBillboardTint, kDemoBillboardTint + 4, tint.value.scalar);
        tint.minimum = 0;
        tint.maximum = 1;
        tint.flags |= kSubstanceInputClamped;
        tint.alteredTexturesUID = {kDemoBillboardShadeUid};
        inputs = {cells, tint};
    }
    void Collect(std::vector<Object*>& assets) const
    {
        if (!m_Material)
            return;
        assets.push_back(m_Archive);
        assets.insert(assets.end(), m_Textures.begin(), m_Textures.end());
        assets.push_back(m_Material);
    }
    Material* Find(const char* name) const { return m_Material && name && std::string(name) == m_Material->GetName() ? m_Material : nullptr; }

private:
    SubstanceArchive* m_Archive = nullptr;
    ProceduralMaterial* m_Material = nullptr;
    std::vector<ProceduralTexture*> m_Textures;
};

// The assets of the first level's shared-assets file.
// The rider's animation clips, on its front body bone: "Idle" holds the bone at its 20 degrees,
// "Lean" turns it from 20 to 40 degrees in 0.3 s and holds it there while the turn lasts (clamped
// for ever: a clip that stops at its end would fade out as soon as it is cross-faded in over its
// own length), and tells the rider's script at 0.25 s, calling its "Leaned" with 40. The rider's
// animation component plays them. The game's clips turn its figure's upper-body bone instead, and
// it has more: the launch, the ride-off, the finish pose, the lean strip (62 poses at 30 frames a
// second from -30 to +30 degrees, upright at frame 31, posed by its normalized time) and the
// trick pose.
class ClipAssets
{
public:
    ClipAssets(MadeObjects& made, bool game)
    {
        const char* path = game ? kGameRiderUpperBodyPath : kDemoRiderFrontBonePath;
        // The game's idle pose is the bone's stored one (upright), which the rider rig puts back.
        const float idle = game ? 0.0f : 20.0f;
        m_Clips.push_back(MakeClip(made, "Idle", idle, idle, 1.0f, path));
        if (game)
        {
            m_Clips.push_back(MakeClip(made, "Launch", 0.0f, 15.0f, 0.76f, path));
            m_Clips.push_back(MakeClip(made, "RideOff", 15.0f, 0.0f, 0.5f, path));
            m_Clips.push_back(MakeClip(made, "Finish", 0.0f, 30.0f, 1.2f, path));
            // Held wherever its time is put (a clip that stops at its end would fade out near it).
            AnimationClip* strip = MakeClip(made, "RideLean", -30.0f, 30.0f, 62.0f / 30.0f, path);
            strip->SetWrapMode(kWrapClampForever);
            m_Clips.push_back(strip);
            m_Clips.push_back(MakeClip(made, "TrickPose", 0.0f, 40.0f, 0.8f, path));
            // The direction tricks' start and end clips (0.5 s and 0.4 s), the linked ones' loop
            // (0.4 s) too: the trick animator's clip bases "Trick<id>" with "Start", "Loop", "End";
            // then the air tricks' and the linked tricks' repeats' shared bases, "TrickAir" and
            // "TrickRepeat", each with all three.
            static const int kTrickIds[] = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 29, 34, 39, 0, 0};
            for (size_t i = 0; i < std::size(kTrickIds); ++i)
            {
                const int id = kTrickIds[i];
                const std::string base = id != 0 ? "Trick" + std::to_string(id) : i + 2 == std::size(kTrickIds) ? "TrickAir" : "TrickRepeat";
                m_Clips.push_back(MakeClip(made, (base + "Start").c_str(), 0.0f, 40.0f, 0.5f, path));
                if (id == 24 || id == 29 || id == 34 || id == 39 || id == 0)
                    m_Clips.push_back(MakeClip(made, (base + "Loop").c_str(), 40.0f, 40.0f, 0.4f, path));
                m_Clips.push_back(MakeClip(made, (base + "End").c_str(), 40.0f, 0.0f, 0.4f, path));
            }
        }
        AnimationClip* lean = MakeClip(made, "Lean", 20.0f, 40.0f, 0.3f, path);
        AnimationEvent leaned;
        leaned.time = 0.25f;
        leaned.functionName = "Leaned";
        leaned.floatParameter = 40.0f;
        lean->GetEvents().push_back(leaned);
        lean->SetWrapMode(kWrapClampForever);
        m_Clips.push_back(lean);
        // The demo HUD's pause icon tilts and back when it is pressed (not the rider's: its own).
        if (!game)
            m_InterfaceClips.push_back(MakeTurn(made, kDemoPauseTiltClip, "",
                                                {{0.0f, 0.0f}, {kDemoPauseTiltSeconds * 0.5f, kDemoPauseTiltDegrees}, {kDemoPauseTiltSeconds, 0.0f}}));
    }
    void Collect(std::vector<Object*>& assets) const
    {
        assets.insert(assets.end(), m_Clips.begin(), m_Clips.end());
        assets.insert(assets.end(), m_InterfaceClips.begin(), m_InterfaceClips.end());
    }
    // The rider's clips.
    const std::vector<Object*>& Clips() const { return m_Clips; }
    AnimationClip* Find(const char* name) const
    {
        for (const std::vector<Object*>* list : {&m_Clips, &m_InterfaceClips})
            for (Object* clip : *list)
                if (name && std::strcmp(clip->GetName(), name) == 0)
                    return static_cast<AnimationClip*>(clip);
        return nullptr;
    }

private:
    // A rotation of the rider's bone at the path about z from one angle to another.
    static AnimationClip* MakeClip(MadeObjects& made, const char* name, float fromDegrees, float toDegrees, float seconds, const char* path)
    {
        return MakeTurn(made, name, path, {{0.0f, fromDegrees}, {seconds, toDegrees}});
    }

    // A rotation about z of the transform at the path through keys of (time, degrees), linear
    // in each quaternion component between two keys.
    static AnimationClip* MakeTurn(MadeObjects& made, const char* name, const char* path, std::vector<std::pair<float, float>> keys)
    {
        AnimationClip* clip = CreateObjectFromCode<AnimationClip>(kDidCreateFromCode);
        made.Add(*clip);
        clip->SetName(name);
        auto turn = [](float degrees) {
            const float half = degrees * 3.14159265f / 360.0f;
            return Quaternionf{0.0f, 0.0f, std::sin(half), std::cos(half)};
        };
        auto slope = [&](size_t from, size_t to) {
            const Quaternionf a = turn(keys[from].second);
            const Quaternionf b = turn(keys[to].second);
            const float seconds = keys[to].first - keys[from].first;
            return Quaternionf{0.0f, 0.0f, (b.z - a.z) / seconds, (b.w - a.w) / seconds};
        };
        QuaternionCurve curve;
        curve.path = path;
        for (size_t i = 0; i < keys.size(); ++i)
        {
            KeyframeTpl<Quaternionf> key(keys[i].first, turn(keys[i].second));
            key.inSlope = slope(i > 0 ? i - 1 : 0, i > 0 ? i : 1);
            key.outSlope = slope(i + 1 < keys.size() ? i : i - 1, i + 1 < keys.size() ? i + 1 : i);
            curve.curve.AddKey(key);
        }
        clip->GetRotationCurves().push_back(curve);
        return clip;
    }

    std::vector<Object*> m_Clips;
    std::vector<Object*> m_InterfaceClips;
};

// The demo's localisation table as a text asset, stored in the first level's shared assets after
// the sounds and listed in the project's resources.
class LocalizationAssets
{
public:
    explicit LocalizationAssets(MadeObjects& made)
    {
        m_Table = CreateObjectFromCode<TextAsset>();
        made.Add(*m_Table);
        m_Table->SetName(kDemoLocalizationName);
        m_Table->SetScriptTextRaw(kDemoLocalizationTable);
    }
    void Collect(std::vector<Object*>& assets) const { assets.push_back(m_Table); }
    void Configure(ResourceManager& resources) const { resources.AddResource(ToLowerASCII(kDemoLocalizationName), m_Table); }

private:
    TextAsset* m_Table = nullptr;
};

// A node's references to other nodes of its table (its parent, bones, death sub-emitter and the
// node fields of its scripts) through `map`; -1 (none) stays.
template <typename Map>
void RenumberDemoNode(DemoSceneNode& node, Map map)
{
    auto renumber = [&map](int& index) {
        if (index >= 0)
            index = map(index);
    };
    renumber(node.parent);
    renumber(node.deathSubEmitter);
    for (int& bone : node.bones)
        renumber(bone);
    auto fields = [&renumber](auto& self, std::vector<DemoScriptField>& list) -> void {
        for (DemoScriptField& field : list)
            if (field.kind == DemoScriptField::kNodeGameObject || field.kind == DemoScriptField::kNodeBehaviour ||
                field.kind == DemoScriptField::kNodeAudioSource || field.kind == DemoScriptField::kNodeCamera)
                renumber(field.integer);
            else if (field.kind == DemoScriptField::kArray)
                self(self, field.elements);
    };
    fields(fields, node.scriptFields);
    for (DemoMoreScript& more : node.moreScripts)
        fields(fields, more.fields);
}

class PrefabAssets;
void CollectPrefabs(const PrefabAssets& prefabs, std::vector<Object*>& assets);
Object* FindPrefabBehaviour(const PrefabAssets& prefabs, const char* name);

struct SharedAssets
{
    const ScriptAssets* scripts = nullptr;
    const ShaderAssets* shaders = nullptr;
    const MeshAssets* meshes = nullptr;
    const TextureAssets* textures = nullptr;
    const SpriteAssets* sprites = nullptr;
    const MaterialAssets* materials = nullptr;
    const BuiltinMaterial* spriteMaterial = nullptr;
    const BuiltinFontAssets* font = nullptr;
    const ProceduralAssets* procedural = nullptr;
    const ClipAssets* clips = nullptr;
    const DemoAudioAssets* audio = nullptr;
    const LocalizationAssets* localization = nullptr;
    const PrefabAssets* prefabs = nullptr;
    const std::vector<Object*>* netGhost = nullptr;
    const DemoSignAnimatorAssets* signAnimator = nullptr;
};

// Everything a shared-assets file holds after its preload list, in file order: the scripts, the
// game's shaders, the meshes, the textures, the sprites, the materials, the procedural material,
// the animation clips, the sign's clips and controller, the sounds, the localisation table, the resource prefabs.
std::vector<Object*> CollectSharedAssets(const SharedAssets& shared)
{
    const ScriptAssets* scripts = shared.scripts;
    const ShaderAssets* shaders = shared.shaders;
    const MeshAssets* meshes = shared.meshes;
    const TextureAssets* textures = shared.textures;
    std::vector<Object*> assets;
    if (scripts != nullptr)
        assets.insert(assets.end(), scripts->Scripts().begin(), scripts->Scripts().end());
    if (shaders != nullptr)
        shaders->CollectGameShaders(assets);
    if (meshes != nullptr)
        meshes->Collect(assets);
    if (textures != nullptr)
        textures->Collect(assets);
    if (shared.sprites != nullptr)
        shared.sprites->Collect(assets);
    if (shared.materials != nullptr)
        shared.materials->Collect(assets);
    if (shared.procedural != nullptr)
        shared.procedural->Collect(assets);
    if (shared.clips != nullptr)
        shared.clips->Collect(assets);
    if (shared.signAnimator != nullptr && shared.signAnimator->controller != nullptr)
        CollectDemoSignAnimatorAssets(*shared.signAnimator, assets);
    if (shared.audio != nullptr)
        shared.audio->Collect(assets);
    if (shared.localization != nullptr)
        shared.localization->Collect(assets);
    if (shared.prefabs != nullptr)
        CollectPrefabs(*shared.prefabs, assets);
    if (shared.netGhost != nullptr)
        assets.insert(assets.end(), shared.netGhost->begin(), shared.netGhost->end());
    return assets;
}

// A node's path of names from its root ("Pad/Pad Left").
std::string NodePath(const std::vector<DemoSceneNode>& nodes, size_t index)
{
    std::string path = nodes[index].name;
    for (int parent = nodes[index].parent; parent >= 0 && size_t(parent) < nodes.size(); parent = nodes[size_t(parent)].parent)
        path = std::string(nodes[size_t(parent)].name) + "/" + path;
    return path;
}

// A behaviour of a node, its own script's or a further one's, with the fields the node table
// stores for it.
struct NodeScript
{
    MonoBehaviour* behaviour;
    size_t node;
    const char* scriptClass;
    const char* scriptAssembly;
    const std::vector<DemoScriptField>* fields;
};

class SceneBuilder
{
public:
    SceneBuilder(MadeObjects& made, ScriptAssets& scripts, const SharedAssets* assets = nullptr)
        : m_Made(made), m_Scripts(scripts), m_Meshes(assets ? assets->meshes : nullptr), m_Materials(assets ? assets->materials : nullptr),
          m_Procedural(assets ? assets->procedural : nullptr), m_Textures(assets ? assets->textures : nullptr),
          m_Sprites(assets ? assets->sprites : nullptr), m_SpriteMaterial(assets && assets->spriteMaterial ? assets->spriteMaterial->Get() : nullptr),
          m_FontMaterial(assets && assets->font ? assets->font->GetMaterial() : nullptr),
          m_Font(assets && assets->font ? assets->font->GetFont() : nullptr), m_Clips(assets ? assets->clips : nullptr),
          m_Audio(assets ? assets->audio : nullptr), m_Prefabs(assets ? assets->prefabs : nullptr),
          m_SignAnimator(assets ? assets->signAnimator : nullptr),
          m_Shaders(assets ? assets->shaders : nullptr)
    {
    }

    bool Build(const std::vector<DemoSceneNode>& nodes, int idleGameObjects, std::string* error)
    {
        if (!IsClassRegistered(GameObject::kClassID) || !IsClassRegistered(Transform::kClassID))
        {
            SetError(error, "the GameObject and Transform classes are not registered");
            return false;
        }
        if (m_Content != nullptr && !CheckContentNamesTheNodes(nodes, error))
            return false;
        std::vector<Transform*> transforms;
        std::vector<MonoBehaviour*> behaviours;
        std::vector<NodeScript> moreScripts;
        // Nodes whose parent comes later in the table, with that parent's index.
        std::vector<std::pair<size_t, size_t>> laterParents;
        for (const DemoSceneNode& node : nodes)
        {
            const bool earlier = node.parent >= 0 && size_t(node.parent) < transforms.size();
            Transform* parent = earlier ? transforms[size_t(node.parent)] : nullptr;
            if (node.parent >= 0 && !earlier)
                laterParents.emplace_back(transforms.size(), size_t(node.parent));
            behaviours.push_back(nullptr);
            transforms.push_back(Add(node.name, parent, node.position, node.scriptClass, node.scriptAssembly, &behaviours.back()));
            if (behaviours.back() != nullptr && !node.scriptEnabled)
                behaviours.back()->SetEnabled(false);
            if (transforms.back() != nullptr)
                for (const DemoMoreScript& more : node.moreScripts)
                    if (MonoBehaviour* script = AddScript(transforms.back()->GetGameObject(), more.scriptClass, more.scriptAssembly))
                    {
                        if (!more.enabled)
                            script->SetEnabled(false);
                        moreScripts.push_back({script, transforms.size() - 1, more.scriptClass, more.scriptAssembly, &more.fields});
                    }
            if (Transform* transform = transforms.back())
            {
                GameObject& gameObject = transform->GetGameObject();
                gameObject.SetLayer(node.layer);
                gameObject.SetTag(node.tag);
                transform->SetLocalEulerAngles({node.rotation[0], node.rotation[1], node.rotation[2]});
                transform->SetLocalScale({node.scale[0], node.scale[1], node.scale[2]});
                AddPhysics(gameObject, node.physics);
                AddPhysics2D(gameObject, node.physics2D);
                AddMesh(gameObject, node.mesh, node.material, !node.bones.empty());
                if (node.mesh == nullptr && node.meshBuiltAtLoad)
                    AddMeshToBuild(gameObject, node.material);
                AddCamera(gameObject, node.camera);
                AddSprite(gameObject, node.sprite, node.spriteColor);
                FitPhysics2D(gameObject);
                AddTrail(gameObject, node.trail);
                AddDust(gameObject, node.dust);
                AddSparks(gameObject, node.sparks);
                AddWind(gameObject, node.wind);
                AddAnimation(gameObject, node.animation, node.animationPlaysAtLoad);
                AddAnimator(gameObject, node.animatorController);
                AddAudio(gameObject, node);
                AddReverbZone(gameObject, node.reverbZone);
                AddText(gameObject, node.text);
                AddGUIElements(gameObject, node);
                AddTerrain(gameObject, node.terrain);
                if (node.directionalLight)
                    AddDirectionalLight(gameObject);
            }
        }
        // Parents that come later in the table, now that they exist; the local positions stay.
        for (const auto& [child, parent] : laterParents)
            if (parent < transforms.size() && transforms[child] && transforms[parent])
                transforms[child]->SetParent(transforms[parent], 0);
        // Human avatars from the finished hierarchies.
        for (size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i].humanoid && transforms[i] && !AddHumanoidAnimator(transforms[i]->GetGameObject(), *nodes[i].humanoid, error))
                return false;
        // Bones and script fields last: they may name later nodes.
        for (size_t i = 0; i < nodes.size(); ++i)
            if (!nodes[i].bones.empty() && transforms[i])
                StoreBones(transforms[i]->GetGameObject(), nodes[i].bones, transforms);
        // Sub-emitters too: a system may puff through a later node's.
        for (size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i].deathSubEmitter >= 0 && transforms[i])
                StoreDeathSubEmitter(transforms[i]->GetGameObject(), nodes[i].deathSubEmitter, transforms);
        // The script fields last: they may name game objects of later nodes.
        std::vector<NodeScript> scripts;
        for (size_t i = 0; i < nodes.size(); ++i)
            if (behaviours[i] != nullptr)
                scripts.push_back({behaviours[i], i, nodes[i].scriptClass, nodes[i].scriptAssembly, &nodes[i].scriptFields});
        scripts.insert(scripts.end(), moreScripts.begin(), moreScripts.end());
        if (!StoreNodeScripts(nodes, scripts, transforms, behaviours, error))
            return false;
        AddIdleGameObjects(idleGameObjects);
        return true;
    }

    // A whole scene from its content file: each object (depth first, in file order) a game object
    // with a Transform under its parent's, given its own stored fields, and its engine components
    // by class, each made fresh and given the file's fields by name through the class's own
    // transfer (a field left out keeps the class's default); then the idle objects. Scripts are
    // not written this way yet: a `script:` component stops the build, as does a class the
    // builder does not know or a field the class does not store.
    bool BuildFromContent(const ContentScene& content, int idleGameObjects, std::string* error)
    {
        std::function<bool(const std::vector<ContentObject>&, Transform*)> build = [&](const std::vector<ContentObject>& objects, Transform* parent) {
            for (const ContentObject& object : objects)
            {
                const float origin[3] = {0.0f, 0.0f, 0.0f};
                Transform* transform = Add(object.name.c_str(), parent, origin, nullptr, nullptr);
                if (transform == nullptr)
                    return ContentFault(error, object.mark.Text() + ": the GameObject and Transform classes are not registered");
                GameObject& gameObject = transform->GetGameObject();
                if (!SetContentObjectFields(gameObject, object.fields, "game object " + object.name, error))
                    return false;
                for (const ContentComponent& component : object.components)
                {
                    if (!component.script.empty())
                        return ContentFault(error, component.mark.Text() + ": script " + component.script + ": a whole content scene holds no scripts yet");
                    Object* made = component.className == "Transform" ? transform : AddContentComponent(gameObject, component.className);
                    // The builder registers every engine class and starts the script runtime; a
                    // test writing the data with some classes only (and no runtime) gets the
                    // components of those, as the node table's levels do.
                    if (made == nullptr && !IsMonoRuntimeInitialized())
                        continue;
                    if (made == nullptr)
                        return ContentFault(error, component.mark.Text() + ": no engine class '" + component.className + "' is registered");
                    if (!SetContentObjectFields(*made, component.fields, component.className, error))
                        return false;
                }
                if (!build(object.children, transform))
                    return false;
            }
            return true;
        };
        if (!build(content.objects, nullptr))
            return false;
        AddIdleGameObjects(idleGameObjects);
        return true;
    }

    // N idle game objects under one "Idle" object, a hundred to a row.
    void AddIdleGameObjects(int idleGameObjects)
    {
        if (idleGameObjects <= 0)
            return;
        const float origin[3] = {0.0f, 0.0f, 0.0f};
        Transform* idle = Add("Idle", nullptr, origin, nullptr, nullptr);
        for (int i = 0; i < idleGameObjects; ++i)
        {
            const float position[3] = {float(i % 100), 0.0f, float(i / 100)};
            Add(("Idle " + std::to_string(i)).c_str(), idle, position, nullptr, nullptr);
        }
    }

    static bool ContentFault(std::string* error, const std::string& text)
    {
        SetError(error, text);
        return false;
    }

    // A fresh component of the registered class of that name on the game object; null for a
    // name no registered component class has.
    Object* AddContentComponent(GameObject& gameObject, const std::string& className)
    {
        const int classID = Object::ClassIDOfName(className.c_str());
        Object* object = classID > 0 && IsClassRegistered(classID) ? Object::CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault) : nullptr;
        if (object != nullptr && !object->IsDerivedFrom(Component::kClassID))
        {
            DeleteObjectNow(object);
            object = nullptr;
        }
        if (object == nullptr)
            return nullptr;
        auto* component = static_cast<Component*>(object);
        component->Reset();
        gameObject.AddComponentInternal(component);
        m_Made.Add(*component);
        return component;
    }

    // The fields a content mapping names set onto the object through its own transfer.
    static bool SetContentObjectFields(Object& object, const ContentNode& fields, const std::string& owner, std::string* error)
    {
        TypeTree tree;
        StoredValue values;
        std::string why;
        if (!ReadObjectValues(object, tree, values, &why))
            return ContentFault(error, fields.mark.Text() + ": " + owner + ": " + why);
        if (!ApplyContentFields(fields, values, owner, nullptr, error))
            return false;
        if (!StoreObjectValues(object, values, &why))
            return ContentFault(error, fields.mark.Text() + ": " + owner + ": " + why);
        return true;
    }

    // The level's content file, whose scripts' fields replace the nodes' stored lists.
    void SetContent(const ContentScene* content) { m_Content = content; }

    const std::vector<GameObject*>& GetGameObjects() const { return m_GameObjects; }
    const std::vector<PhysicMaterial*>& GetPhysicMaterials() const { return m_PhysicMaterials; }
    // The stored script fields of a component (none for other objects).
    ScriptFieldData FieldsOf(const Object* object) const
    {
        auto fields = m_ScriptFields.find(dynamic_cast<const Component*>(object));
        return fields == m_ScriptFields.end() ? ScriptFieldData() : fields->second;
    }

    // Each game object, then its components, under consecutive local IDs from `firstLocalID`.
    void AddTo(SerializedFileWriter& writer, int32_t firstLocalID) const
    {
        int32_t localID = firstLocalID;
        for (GameObject* gameObject : m_GameObjects)
        {
            writer.AddObject(gameObject, localID++);
            for (int i = 0; i < gameObject->GetComponentCount(); ++i)
            {
                Component* component = gameObject->GetComponentPtrAtIndex(i);
                auto fields = m_ScriptFields.find(component);
                writer.AddObject(component, localID++, fields == m_ScriptFields.end() ? ScriptFieldData() : fields->second);
            }
        }
        for (PhysicMaterial* material : m_PhysicMaterials)
            writer.AddObject(material, localID++);
        for (TerrainData* data : m_TerrainData)
            writer.AddObject(data, localID++);
        for (Object* avatar : m_Avatars)
            writer.AddObject(avatar, localID++);
        for (Object* object : m_TerrainAssets)
            writer.AddObject(object, localID++);
    }

private:
    // Stored with their settings only, like the script behaviours: nothing simulates while the
    // data is written.
    template<class T>
    T* AddStored(GameObject& gameObject)
    {
        T* component = static_cast<T*>(Object::CreateObjectOfClass(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        component->Reset();
        gameObject.AddComponentInternal(component);
        m_Made.Add(*component);
        return component;
    }

    // A mesh filter naming the mesh and a mesh renderer with one material slot, holding the
    // material when there is one.
    void AddMesh(GameObject& gameObject, const char* meshName, const char* materialName, bool skinned)
    {
        Mesh* mesh = m_Meshes ? m_Meshes->Find(meshName) : nullptr;
        if (mesh && skinned && IsClassRegistered(SkinnedMeshRenderer::kClassID))
        {
            SkinnedMeshRenderer* renderer = AddStored<SkinnedMeshRenderer>(gameObject);
            renderer->ResetForOwner();
            renderer->SetMesh(PPtr<Mesh>(mesh));
            for (int i = 0; i < renderer->GetBlendShapeCount(); ++i)
                renderer->SetBlendShapeWeight(i, 0.0f);
            if (Material* material = FindMaterial(materialName))
                renderer->SetMaterial(PPtr<Material>(material), 0);
            return;
        }
        if (!mesh || !IsClassRegistered(MeshFilter::kClassID) || !IsClassRegistered(MeshRenderer::kClassID))
            return;
        AddStored<MeshFilter>(gameObject)->SetSharedMesh(PPtr<Mesh>(mesh));
        MeshRenderer* renderer = AddStored<MeshRenderer>(gameObject);
        renderer->ResetForOwner();
        if (Material* material = FindMaterial(materialName))
            renderer->SetMaterial(PPtr<Material>(material), 0);
    }

    // An empty mesh filter beside a mesh renderer drawing both sub-meshes of the mesh a script
    // builds into the filter (walls and back, front) with the material.
    void AddMeshToBuild(GameObject& gameObject, const char* materialName)
    {
        if (!IsClassRegistered(MeshFilter::kClassID) || !IsClassRegistered(MeshRenderer::kClassID))
            return;
        AddStored<MeshFilter>(gameObject);
        MeshRenderer* renderer = AddStored<MeshRenderer>(gameObject);
        renderer->ResetForOwner();
        renderer->SetMaterialCount(2);
        if (Material* material = FindMaterial(materialName))
            for (int subMesh = 0; subMesh < 2; ++subMesh)
                renderer->SetMaterial(PPtr<Material>(material), subMesh);
    }

    // An animation component with every clip of the rider, playing the named one automatically;
    // or, for a clip played by a script, with that clip alone, waiting.
    void AddAnimation(GameObject& gameObject, const char* clipName, bool playsAtLoad)
    {
        AnimationClip* clip = m_Clips ? m_Clips->Find(clipName) : nullptr;
        if (!clip || !IsClassRegistered(Animation::kClassID))
            return;
        Animation* animation = AddStored<Animation>(gameObject);
        if (playsAtLoad)
            for (Object* each : m_Clips->Clips())
                animation->GetClips().push_back(PPtr<AnimationClip>(static_cast<AnimationClip*>(each)));
        else
            animation->GetClips().push_back(PPtr<AnimationClip>(clip));
        animation->SetClip(clip);
        animation->SetPlayAutomatically(playsAtLoad);
    }

    // An animator playing the controller of that name (the sign's), or nothing.
    void AddAnimator(GameObject& gameObject, const char* controllerName)
    {
        RuntimeAnimatorController* controller = m_SignAnimator ? m_SignAnimator->controller : nullptr;
        if (!controllerName || !controller || std::strcmp(controller->GetName(), controllerName) != 0 || !IsClassRegistered(Animator::kClassID))
            return;
        AddStored<Animator>(gameObject)->SetController(controller);
    }

    // An animator using a human avatar built from the hierarchy under the game object, playing
    // the cheer made for it, stored with the scene, the hierarchy optimised.
    bool AddHumanoidAnimator(GameObject& gameObject, const HumanDescription& description, std::string* error)
    {
        if (!IsClassRegistered(Avatar::kClassID) || !IsClassRegistered(Animator::kClassID))
            return true;
        Avatar* avatar = MakeDemoHumanAvatar(gameObject, description, error);
        if (!avatar)
            return false;
        m_Made.Add(*avatar);
        m_Avatars.push_back(avatar);
        std::string reason;
        const DemoSpectatorCheer cheer = MakeDemoSpectatorCheer(*avatar, &reason);
        if (!reason.empty())
            return SetError(error, reason), false;
        Animator* animator = AddStored<Animator>(gameObject);
        animator->SetAvatar(avatar);
        if (cheer.controller)
        {
            m_Made.Add(*cheer.clip), m_Made.Add(*cheer.controller);
            m_Avatars.insert(m_Avatars.end(), {cheer.clip, cheer.controller});
            animator->SetController(cheer.controller);
        }
        OptimizeDemoSpectator(gameObject);
        return true;
    }

    // The demo material or the procedural material of that name, or null.
    Material* FindMaterial(const char* name) const
    {
        if (Material* material = m_Materials ? m_Materials->Find(name) : nullptr)
            return material;
        return m_Procedural ? m_Procedural->Find(name) : nullptr;
    }

    // A sprite renderer drawing the sprite tinted, with the built-in sprite material.
    void AddSprite(GameObject& gameObject, const char* spriteName, const float color[4])
    {
        Sprite* sprite = m_Sprites ? m_Sprites->Find(spriteName) : nullptr;
        if (!sprite || !IsClassRegistered(SpriteRenderer::kClassID))
            return;
        SpriteRenderer* renderer = AddStored<SpriteRenderer>(gameObject);
        renderer->ResetForOwner();
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(PPtr<Material>(m_SpriteMaterial), 0);
        renderer->SetSprite(PPtr<Sprite>(sprite));
        renderer->SetColor({color[0], color[1], color[2], color[3]});
    }

    // A text mesh with its stored layout (its text left to a script), drawn by a mesh renderer
    // with the built-in font's material, casting and receiving no shadows.
    void AddText(GameObject& gameObject, const DemoText* spec)
    {
        if (!spec || !IsClassRegistered(TextMesh::kClassID) || !IsClassRegistered(MeshRenderer::kClassID))
            return;
        TextMesh* text = AddStored<TextMesh>(gameObject);
        text->SetStoredLayoutForWrite(int16_t(spec->anchor), int16_t(spec->alignment), spec->characterSize, spec->fontSize,
                                      ColorRGBA32{spec->color[0], spec->color[1], spec->color[2], spec->color[3]});
        MeshRenderer* renderer = AddStored<MeshRenderer>(gameObject);
        renderer->ResetForOwner();
        renderer->SetCastShadows(false);
        renderer->SetReceiveShadows(false);
        if (m_FontMaterial)
            renderer->SetMaterial(PPtr<Material>(m_FontMaterial), 0);
    }

    // The node's GUI layer, GUI texture and GUI text (in the built-in font and its material: no
    // references).
    void AddGUIElements(GameObject& gameObject, const DemoSceneNode& node)
    {
        if (node.guiLayer && IsClassRegistered(GUILayer::kClassID))
            AddStored<GUILayer>(gameObject);
        Texture2D* badge = node.guiTexture && m_Textures ? m_Textures->Find(node.guiTexture->texture) : nullptr;
        if (badge && IsClassRegistered(GUITexture::kClassID))
        {
            GUITexture* texture = AddStored<GUITexture>(gameObject);
            texture->SetTexture(badge);
            const float* inset = node.guiTexture->inset;
            texture->SetPixelInset(Rectf{inset[0], inset[1], inset[2], inset[3]});
            const int border = node.guiTexture->border;
            texture->SetBorders(border, border, border, border);
        }
        if (!node.guiText || !IsClassRegistered(GUIText::kClassID))
            return;
        GUIText* text = AddStored<GUIText>(gameObject);
        text->SetText(node.guiText->text);
        text->SetAnchor(int16_t(node.guiText->anchor));
        text->SetPixelCorrect(node.guiText->pixelCorrect);
    }

    // The node's listener and looping source.
    void AddAudio(GameObject& gameObject, const DemoSceneNode& node)
    {
        if (node.audioListener && IsClassRegistered(AudioListener::kClassID))
            AddStored<AudioListener>(gameObject);
        AudioClip* clip = m_Audio && node.audioSource ? m_Audio->Find(node.audioSource) : nullptr;
        if (!clip || !IsClassRegistered(AudioSource::kClassID))
            return;
        AudioSource* source = AddStored<AudioSource>(gameObject);
        source->Reset();
        source->SetClip(clip);
        source->SetLoop(node.audioLoop);
        source->SetPlayOnAwake(node.audioPlayOnAwake);
        source->SetVolume(node.audioVolume);
        source->SetMinDistance(node.audioMinDistance);
        if (node.audioLowPass && IsClassRegistered(AudioLowPassFilter::kClassID))
        {
            AudioLowPassFilter* lowPass = AddStored<AudioLowPassFilter>(gameObject);
            const auto& keys = node.audioLowPass->keys;
            const AnimationCurve::Key curve[] = {AnimationCurve::Key(keys[0][0], keys[0][1]), AnimationCurve::Key(keys[1][0], keys[1][1])};
            lowPass->GetCustomLowpassLevelCurve().Assign(curve, curve + 2);
            lowPass->SetLowpassResonanceQ(node.audioLowPass->resonance);
        }
    }

    // The node's reverb zone: its preset, then its distances.
    void AddReverbZone(GameObject& gameObject, const DemoReverbZone* spec)
    {
        if (!spec || !IsClassRegistered(AudioReverbZone::kClassID))
            return;
        AudioReverbZone* zone = AddStored<AudioReverbZone>(gameObject);
        zone->Reset();
        zone->SetReverbPreset(spec->preset);
        zone->SetFloat(AudioReverbZone::kMaxDistance, spec->maxDistance);
        zone->SetFloat(AudioReverbZone::kMinDistance, spec->minDistance);
    }

    // A trail renderer with the built-in sprite material.
    void AddTrail(GameObject& gameObject, const DemoTrail* spec)
    {
        if (!spec || !IsClassRegistered(TrailRenderer::kClassID))
            return;
        TrailRenderer* trail = AddStored<TrailRenderer>(gameObject);
        trail->SetMaterialCount(1);
        trail->SetMaterial(PPtr<Material>(m_SpriteMaterial), 0);
        trail->SetTime(spec->time);
        trail->SetStartWidth(spec->startWidth);
        trail->SetEndWidth(spec->endWidth);
        trail->SetMinVertexDistance(spec->minVertexDistance);
        for (int i = 0; i < 5; ++i)
            trail->GetColors()[i] = ColorRGBA32{spec->colors[i][0], spec->colors[i][1], spec->colors[i][2], spec->colors[i][3]};
    }

    // A particle system and its renderer (drawing with the built-in sprite material).
    void AddDust(GameObject& gameObject, const DemoDust* spec)
    {
        if (!spec || !IsClassRegistered(ParticleSystem::kClassID))
            return;
        ParticleSystem* system = AddStored<ParticleSystem>(gameObject);
        ParticleSystemReadOnlyState& settings = system->GetReadOnlyState();
        settings.moveWithTransform = false;
        settings.randomSeed = spec->seed;
        system->SetEmissionRate(spec->rate);
        system->SetStartLifetime(spec->lifetime);
        system->SetStartSpeed(spec->speed);
        system->SetStartSize(spec->size);
        system->GetInitialModule().startColor.maxColor = ColorRGBA32{spec->color[0], spec->color[1], spec->color[2], spec->color[3]};
        // The dust fades out and grows to twice its start size over its life.
        ColorModule& fade = system->GetColorModule();
        fade.enabled = true;
        const Gradient::ColorKey white[] = {{ColorRGBAf{1, 1, 1, 1}, 0.0f}, {ColorRGBAf{1, 1, 1, 1}, 1.0f}};
        const Gradient::AlphaKey alphas[] = {{1.0f, 0.0f}, {0.0f, 1.0f}};
        fade.gradient.maxGradient.SetKeys(white, 2, alphas, 2);
        fade.gradient.minMaxState = kMinMaxGradientGradient;
        SizeModule& growth = system->GetSizeModule();
        growth.enabled = true;
        Keyframe grow[] = {Keyframe(0.0f, 1.0f), Keyframe(1.0f, 2.0f)};
        grow[0].inSlope = grow[0].outSlope = grow[1].inSlope = grow[1].outSlope = 1.0f;
        growth.curve.maxCurve.Assign(grow, grow + 2);
        growth.curve.minMaxState = kMinMaxCurve;
        growth.curve.BuildCurves();
        // It leaves a small hemisphere, rises and is blown by the level's wind.
        system->GetShapeModule().type = kShapeHemisphere;
        system->GetShapeModule().radius = spec->hemisphereRadius;
        ForceModule& force = system->GetForceModule();
        force.enabled = true;
        force.inWorldSpace = true;
        force.x.scalar = force.z.scalar = 0.0f;
        force.y.scalar = spec->rise;
        system->GetExternalForcesModule().enabled = true;
        system->GetExternalForcesModule().multiplier = spec->windMultiplier;
        if (spec->worldCollisionQuality >= 0)
        {
            CollisionModule& collision = system->GetCollisionModule();
            collision.enabled = true;
            collision.type = kCollisionWorld;
            collision.quality = spec->worldCollisionQuality;
            collision.dampen = spec->collisionDampen;
            collision.energyLossOnCollision = spec->collisionLifetimeLoss;
        }
        if (spec->burst > 0)
        {
            EmissionModule& emission = system->GetEmissionModule();
            emission.m_BurstCount = 1;
            emission.m_BurstTime[0] = 0.0f;
            emission.m_BurstParticleCount[0] = spec->burst;
        }
        ParticleSystemRenderer* renderer = AddStored<ParticleSystemRenderer>(gameObject);
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(PPtr<Material>(m_SpriteMaterial), 0);
    }

    // The older components' emitter, animator and renderer (drawing with the built-in sprite
    // material), emitting in world space.
    void AddSparks(GameObject& gameObject, const DemoSparks* spec)
    {
        if (!spec || !IsClassRegistered(EllipsoidParticleEmitter::kClassID) || !IsClassRegistered(ParticleAnimator::kClassID) ||
            !IsClassRegistered(ParticleRenderer::kClassID))
            return;
        EllipsoidParticleEmitter* emitter = AddStored<EllipsoidParticleEmitter>(gameObject);
        emitter->m_Ellipsoid = Vector3f{spec->ellipsoid[0], spec->ellipsoid[1], spec->ellipsoid[2]};
        emitter->SetMinEmission(spec->emission[0]);
        emitter->SetMaxEmission(spec->emission[1]);
        emitter->SetMinEnergy(spec->energy[0]);
        emitter->SetMaxEnergy(spec->energy[1]);
        emitter->SetMinSize(spec->size[0]);
        emitter->SetMaxSize(spec->size[1]);
        emitter->m_RndVelocity = Vector3f{spec->randomVelocity[0], spec->randomVelocity[1], spec->randomVelocity[2]};
        emitter->m_WorldVelocity = Vector3f{0.0f, spec->upwardSpeed, 0.0f};
        emitter->m_UseWorldSpace = true;
        ParticleAnimator* animator = AddStored<ParticleAnimator>(gameObject);
        for (int i = 0; i < 5; ++i)
            animator->m_ColorAnimation[i] = ColorRGBA32{spec->colors[i][0], spec->colors[i][1], spec->colors[i][2], spec->colors[i][3]};
        animator->m_Force = Vector3f{spec->force[0], spec->force[1], spec->force[2]};
        animator->m_SizeGrow = spec->sizeGrow;
        ParticleRenderer* renderer = AddStored<ParticleRenderer>(gameObject);
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(PPtr<Material>(m_SpriteMaterial), 0);
        renderer->m_StretchParticles = kLegacyStretched;
        renderer->m_VelocityScale = spec->velocityScale;
    }

    // The particle system of the node `child` as the first death sub-emitter of the game object's
    // system; the child then plays only what the parent feeds it, never on its own.
    static void StoreDeathSubEmitter(GameObject& gameObject, int child, const std::vector<Transform*>& transforms)
    {
        ParticleSystem* system = gameObject.GetComponent<ParticleSystem>();
        Transform* target = size_t(child) < transforms.size() ? transforms[size_t(child)] : nullptr;
        ParticleSystem* puff = target ? target->GetGameObject().GetComponent<ParticleSystem>() : nullptr;
        if (!system || !puff || puff == system)
            return;
        puff->GetReadOnlyState().playOnAwake = false;
        system->GetSubModule().enabled = true;
        system->GetSubModule().subEmitters[kSubEmitterDeath * 2] = PPtr<ParticleSystem>(puff);
    }

    // A directional wind zone.
    void AddWind(GameObject& gameObject, const DemoWind* spec)
    {
        if (!spec || !IsClassRegistered(WindZone::kClassID))
            return;
        WindZone* zone = AddStored<WindZone>(gameObject);
        zone->SetMode(kWindZoneDirectional);
        zone->SetWindMain(spec->main);
        zone->SetWindPulseMagnitude(spec->pulseMagnitude);
        zone->SetWindPulseFrequency(spec->pulseFrequency);
    }

    // The skinned mesh renderer's bones: the named nodes' transforms in order.
    static void StoreBones(GameObject& gameObject, const std::vector<int>& bones, const std::vector<Transform*>& transforms)
    {
        SkinnedMeshRenderer* renderer = gameObject.GetComponent<SkinnedMeshRenderer>();
        if (!renderer)
            return;
        SkinnedMeshRenderer::BoneArray list;
        for (int bone : bones)
            list.push_back(PPtr<Transform>(bone >= 0 && size_t(bone) < transforms.size() ? transforms[size_t(bone)] : nullptr));
        renderer->SetBones(list);
    }

    // The level's directional light in the demo's light colour and intensity.
    void AddDirectionalLight(GameObject& gameObject)
    {
        if (!IsClassRegistered(Light::kClassID))
            return;
        Light* light = AddStored<Light>(gameObject);
        light->SetType(kLightTypeDirectional);
        light->SetColor({kDemoLightColor[0], kDemoLightColor[1], kDemoLightColor[2], kDemoLightColor[3]});
        light->SetIntensity(kDemoLightIntensity);
        // Hard shadows: the rider's shadow grounds it on the track. A map of the high level
        // (2048 texels over the level's view) with a bias of a tenth of a unit keeps the lit
        // faces that slope away from the light from shadowing themselves.
        light->SetShadowType(1);
        light->GetShadowsForWrite().m_Resolution = 2;
        light->GetShadowsForWrite().m_Bias = 0.1f;
    }

    void AddCamera(GameObject& gameObject, const DemoCamera* spec)
    {
        if (spec == nullptr || !IsClassRegistered(Camera::kClassID))
            return;
        Camera* camera = AddStored<Camera>(gameObject);
        camera->SetClearFlags(spec->clearFlags);
        camera->SetOrthographic(spec->orthographic);
        camera->SetOrthographicSize(spec->orthographicSize);
        camera->SetDepth(spec->depth);
        camera->SetCullingMask(spec->cullingMask);
        camera->SetBackgroundColor({spec->background[0], spec->background[1], spec->background[2], spec->background[3]});
        camera->SetNear(spec->nearClip);
        camera->SetFar(spec->farClip);
    }

    // Whether the content file names only objects of the level's nodes and, on each, only scripts
    // of its node's classes (its own and its further ones), which the build takes from the file.
    bool CheckContentNamesTheNodes(const std::vector<DemoSceneNode>& nodes, std::string* error) const
    {
        const auto nodeAt = [&nodes](const std::string& path) -> const DemoSceneNode* {
            for (size_t i = 0; i < nodes.size(); ++i)
                if (NodePath(nodes, i) == path)
                    return &nodes[i];
            return nullptr;
        };
        return CheckContentNamesTheLevel(
            *m_Content, [&nodeAt](const std::string& path) { return nodeAt(path) != nullptr; },
            [&nodeAt](const std::string& path, const ContentComponent& component) {
                const DemoSceneNode* node = nodeAt(path);
                if (node == nullptr || component.script.empty())
                    return false;
                bool known = node->scriptClass != nullptr && component.script == node->scriptClass;
                for (const DemoMoreScript& more : node->moreScripts)
                    known = known || component.script == more.scriptClass;
                return known;
            },
            error);
    }

    // The content file's script of that class on the node's object, or null.
    const ContentComponent* ContentScriptOf(const std::vector<DemoSceneNode>& nodes, size_t index, const char* scriptClass) const
    {
        const ContentObject* object = m_Content != nullptr && scriptClass != nullptr ? m_Content->Find(NodePath(nodes, index)) : nullptr;
        if (object != nullptr)
            for (const ContentComponent& component : object->components)
                if (component.script == scriptClass)
                    return &component;
        return nullptr;
    }

    // Each node's behaviours (its own script's and its further ones) get their stored fields: a
    // script the level's content file gives takes them by name from there, laid out by the running
    // script runtime; the others from the node table. Without a runtime (a test writing the data
    // without scripts' code) a content script is stored with its script reference alone, as every
    // behaviour is then. Every content script's managed instance is made before any fields are
    // set, so a field may hold a later node's script.
    bool StoreNodeScripts(const std::vector<DemoSceneNode>& nodes, const std::vector<NodeScript>& scripts, const std::vector<Transform*>& transforms,
                          const std::vector<MonoBehaviour*>& behaviours, std::string* error)
    {
        const bool running = IsMonoRuntimeInitialized();
        for (const NodeScript& script : scripts)
            if (const ContentComponent* content = running ? ContentScriptOf(nodes, script.node, script.scriptClass) : nullptr)
                if (!MakeContentScriptInstance(*script.behaviour, *m_Scripts.ScriptOfClass(script.scriptClass, script.scriptAssembly), *content, error))
                    return false;
        for (const NodeScript& script : scripts)
        {
            const ContentComponent* content = ContentScriptOf(nodes, script.node, script.scriptClass);
            if (content == nullptr)
                StoreScriptFields(*script.behaviour, *script.fields, transforms, behaviours);
            else if (running && (!SetContentScriptFields(*script.behaviour, *m_Scripts.ScriptOfClass(script.scriptClass, script.scriptAssembly), *content,
                                                         ContentResolver(nodes, transforms), error) ||
                                 !BlankEventTypeNames(*script.behaviour, *content, error)))
                return false;
        }
        return true;
    }

    // The level's asset of that name a reference of stored type `type` ("PPtr<AudioClip>") names, or
    // null: a sound clip, a material (the demo's or a procedural one), a mesh, a shader, a texture
    // or a terrain's data.
    // A script's field names its type "PPtr<$AudioClip>", an engine class's "PPtr<AudioClip>".
    const Object* FindContentAsset(const std::string& name, const std::string& stored) const
    {
        const std::string type = stored.rfind("PPtr<$", 0) == 0 ? "PPtr<" + stored.substr(6) : stored;
        if (type == "PPtr<AudioClip>")
            return m_Audio ? m_Audio->Find(name.c_str()) : nullptr;
        if (type == "PPtr<Material>")
            return FindMaterial(name.c_str());
        if (type == "PPtr<Mesh>")
            return m_Meshes ? m_Meshes->Find(name.c_str()) : nullptr;
        if (type == "PPtr<Shader>")
            return m_Shaders ? m_Shaders->Find(name.c_str()) : nullptr;
        if (type == "PPtr<Texture>" || type == "PPtr<Texture2D>")
            return m_Textures ? m_Textures->Find(name.c_str()) : nullptr;
        if (type == "PPtr<TerrainData>")
            for (TerrainData* data : m_TerrainData)
                if (data->GetName() == name)
                    return data;
        return nullptr;
    }

    // The content's references among the level's nodes: {object: PATH} is the game object at that
    // path, or with `component:` its component of that class or its script of that name.
    ContentReferenceResolver ContentResolver(const std::vector<DemoSceneNode>& nodes, const std::vector<Transform*>& transforms) const
    {
        return [this, &nodes, &transforms](const ContentReference& reference, const std::string& type, std::string* why) -> int32_t {
            if (!reference.asset.empty())
            {
                if (const Object* asset = FindContentAsset(reference.asset, type))
                    return asset->GetInstanceID();
                *why = "no asset '" + reference.asset + "' of type " + type + " among the level's";
                return 0;
            }
            for (size_t i = 0; i < nodes.size(); ++i)
            {
                if (NodePath(nodes, i) != reference.object || transforms[i] == nullptr)
                    continue;
                GameObject& gameObject = transforms[i]->GetGameObject();
                if (reference.component.empty())
                    return gameObject.GetInstanceID();
                for (int c = 0; c < gameObject.GetComponentCount(); ++c)
                {
                    Component* component = gameObject.GetComponentPtrAtIndex(c);
                    auto* script = dynamic_cast<MonoBehaviour*>(component);
                    const std::string name = script != nullptr && script->GetScript() ? script->GetScript()->GetName()
                                                                                      : std::string(Object::ClassNameOfID(component->GetClassID()));
                    // A script field holds a behaviour through its managed instance; a behaviour
                    // still written from the node table has none, and the field would be stored
                    // null without a word.
                    if (name == reference.component && script != nullptr && IsMonoRuntimeInitialized() && script->GetInstance() == nullptr)
                    {
                        *why = "script '" + name + "' of object '" + reference.object +
                               "' takes no fields from the content file, so it cannot be referenced yet";
                        return 0;
                    }
                    if (name == reference.component)
                        return component->GetInstanceID();
                }
                *why = "object '" + reference.object + "' has no component '" + reference.component + "'";
                return 0;
            }
            *why = "no object '" + reference.object + "' in the level";
            return 0;
        };
    }

    // Written here as the script runtime would write them.
    void StoreScriptFields(MonoBehaviour& behaviour, const std::vector<DemoScriptField>& stored, const std::vector<Transform*>& transforms,
                           const std::vector<MonoBehaviour*>& behaviours)
    {
        ScriptFieldData& fields = m_ScriptFields[&behaviour];
        for (const DemoScriptField& field : stored)
            StoreScriptField(fields, field, false, behaviour, transforms, behaviours);
    }

    // An event field of the content (a mapping with its persistent calls) is stored with an empty
    // type name, as the data was written before its scripts' fields came by name: the player sets
    // the name again when the event loads, so it is not data. Reading the values into the managed
    // instance runs the event's load callback, which sets the full type name, so the stored name is
    // written back after the script's values.
    static bool BlankEventTypeNames(MonoBehaviour& behaviour, const ContentComponent& content, std::string* error)
    {
        for (size_t k = 0; content.fields.kind == ContentNode::kMap && k < content.fields.keys.size(); ++k)
            if (content.fields.items[k].Get("m_PersistentCalls") != nullptr &&
                !SetContentScriptHeldString(behaviour, content.fields.keys[k], "m_TypeName", ""))
            {
                SetError(error, content.fields.keyMarks[k].Text() + ": field '" + content.fields.keys[k] + "' of script " + content.script +
                                    ": not an event whose type name can be stored");
                return false;
            }
        return true;
    }

    // One field (or array element: a bool is then a byte of its own, unpadded) in its stored form.
    void StoreScriptField(ScriptFieldData& fields, const DemoScriptField& field, bool element, MonoBehaviour& behaviour,
                          const std::vector<Transform*>& transforms, const std::vector<MonoBehaviour*>& behaviours)
    {
        switch (field.kind)
        {
        case DemoScriptField::kFloat: fields.Float(field.number); break;
        case DemoScriptField::kInt: fields.Int(field.integer); break;
        case DemoScriptField::kBool:
        {
            const uint8_t byte = field.integer != 0 ? 1 : 0;
            if (element)
                fields.Packed(&byte, 1);
            else
                fields.Bool(byte != 0);
            break;
        }
        case DemoScriptField::kArray:
            fields.Int(int32_t(field.elements.size()));
            for (const DemoScriptField& item : field.elements)
                StoreScriptField(fields, item, true, behaviour, transforms, behaviours);
            fields.Align();
            break;
        case DemoScriptField::kString: fields.String(field.text); break;
        case DemoScriptField::kNone: fields.Reference(nullptr); break;
        case DemoScriptField::kNodeGameObject:
        {
            const bool known = field.integer >= 0 && size_t(field.integer) < transforms.size() && transforms[size_t(field.integer)];
            fields.Reference(known ? &transforms[size_t(field.integer)]->GetGameObject() : nullptr);
            break;
        }
        case DemoScriptField::kNodeTerrainData:
        {
            // Node -1: the behaviour's own game object.
            const bool known = field.integer >= 0 && size_t(field.integer) < transforms.size() && transforms[size_t(field.integer)];
            GameObject* owner = field.integer < 0 ? behaviour.GetGameObjectPtr() : known ? &transforms[size_t(field.integer)]->GetGameObject() : nullptr;
            TerrainCollider* collider = owner != nullptr ? owner->GetComponent<TerrainCollider>() : nullptr;
            fields.Reference(collider != nullptr ? collider->GetTerrainData() : nullptr);
            break;
        }
        case DemoScriptField::kNodeBehaviour:
        {
            const bool known = field.integer >= 0 && size_t(field.integer) < behaviours.size();
            fields.Reference(known ? behaviours[size_t(field.integer)] : nullptr);
            break;
        }
        case DemoScriptField::kMaterial: fields.Reference(FindMaterial(field.text)); break;
        case DemoScriptField::kAudioClip: fields.Reference(m_Audio ? m_Audio->Find(field.text) : nullptr); break;
        case DemoScriptField::kPhysicMaterial: fields.Reference(PhysicMaterialNamed(field.text)); break;
        case DemoScriptField::kBuiltinFont: fields.Reference(m_Font); break;
        case DemoScriptField::kMesh: fields.Reference(m_Meshes ? m_Meshes->Find(field.text) : nullptr); break;
        case DemoScriptField::kNodeCamera:
        {
            const bool known = field.integer >= 0 && size_t(field.integer) < transforms.size() && transforms[size_t(field.integer)];
            fields.Reference(known && IsClassRegistered(Camera::kClassID) ? transforms[size_t(field.integer)]->GetGameObject().GetComponent<Camera>()
                                                                            : nullptr);
            break;
        }
        case DemoScriptField::kNodeTransform:
        {
            const bool known = field.integer >= 0 && size_t(field.integer) < transforms.size();
            fields.Reference(known ? transforms[size_t(field.integer)] : nullptr);
            break;
        }
        case DemoScriptField::kCurve: AppendCurveField(fields, field); break;
        case DemoScriptField::kTexture: fields.Reference(m_Textures ? m_Textures->Find(field.text) : nullptr); break;
        case DemoScriptField::kShader: fields.Reference(m_Shaders ? m_Shaders->Find(field.text) : nullptr); break;
        case DemoScriptField::kColour:
            for (float channel : field.rgba)
                fields.Float(channel);
            break;
        case DemoScriptField::kPrefabBehaviour: fields.Reference(m_Prefabs ? FindPrefabBehaviour(*m_Prefabs, field.text) : nullptr); break;
        case DemoScriptField::kNodeAudioSource:
        {
            const bool known = field.integer >= 0 && size_t(field.integer) < transforms.size() && transforms[size_t(field.integer)];
            fields.Reference(known && IsClassRegistered(AudioSource::kClassID)
                                 ? transforms[size_t(field.integer)]->GetGameObject().GetComponent<AudioSource>()
                                 : nullptr);
            break;
        }
        }
    }

    void AddPhysics(GameObject& gameObject, const DemoPhysics& physics)
    {
        if (!IsClassRegistered(Rigidbody::kClassID))
            return;
        if (physics.body)
        {
            Rigidbody* body = AddStored<Rigidbody>(gameObject);
            body->SetIsKinematic(physics.kinematic);
            body->SetConstraints(physics.constraints);
        }
        const Vector3f size = {physics.size[0], physics.size[1], physics.size[2]};
        const Vector3f center = {physics.center[0], physics.center[1], physics.center[2]};
        Collider* collider = nullptr;
        if (physics.collider == DemoPhysics::kBox)
        {
            BoxCollider* box = AddStored<BoxCollider>(gameObject);
            box->SetSize(size);
            box->SetCenter(center);
            box->SetIsTrigger(physics.trigger);
            collider = box;
        }
        else if (physics.collider == DemoPhysics::kSphere)
        {
            SphereCollider* sphere = AddStored<SphereCollider>(gameObject);
            sphere->SetRadius(size.x);
            sphere->SetCenter(center);
            collider = sphere;
        }
        else if (physics.collider == DemoPhysics::kCapsule)
        {
            CapsuleCollider* capsule = AddStored<CapsuleCollider>(gameObject);
            capsule->SetRadius(size.x);
            capsule->SetHeight(size.y);
            capsule->SetDirection(1);
            capsule->SetCenter(center);
            capsule->SetIsTrigger(physics.trigger);
            collider = capsule;
        }
        if (physics.characterController && IsClassRegistered(CharacterController::kClassID))
        {
            CharacterController* controller = AddStored<CharacterController>(gameObject);
            controller->SetRadius(size.x);
            controller->SetHeight(size.y);
            controller->SetCenter(center);
            collider = controller;
        }
        else if (physics.collider == DemoPhysics::kBuiltMesh)
        {
            // Built ground: the wheels, spheres, roll across the inner edges of its faces as
            // across the faces themselves.
            MeshCollider* mesh = AddStored<MeshCollider>(gameObject);
            mesh->SetSmoothSphereCollisions(true);
            collider = mesh;
        }
        if (collider != nullptr && physics.material != nullptr)
            collider->SetMaterial(PPtr<PhysicMaterial>(PhysicMaterialNamed(physics.material)));
        if (collider != nullptr && !physics.enabled)
            collider->SetEnabled(false);
    }

    // Terrain data of the node's own, one round hill on a flat ground (the heights 0 at the edges,
    // 1 at the centre, a cosine bump between), and a terrain collider on it.
    void AddTerrain(GameObject& gameObject, const DemoTerrain* spec)
    {
        if (spec == nullptr || !IsClassRegistered(TerrainData::kClassID) || !IsClassRegistered(TerrainCollider::kClassID))
            return;
        auto* data = static_cast<TerrainData*>(Object::CreateObjectOfClass(TerrainData::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        data->Reset();
        data->SetName(spec->dataName);
        Heightmap& heightmap = data->GetHeightmap();
        heightmap.SetResolution(spec->resolution);
        heightmap.SetSize({spec->size[0], spec->size[1], spec->size[2]});
        const int side = heightmap.GetWidth();
        std::vector<float> heights(size_t(side) * size_t(side));
        for (int z = 0; z < side; ++z)
            for (int x = 0; x < side; ++x)
            {
                const float dx = 2.0f * float(x) / float(side - 1) - 1.0f;
                const float dz = 2.0f * float(z) / float(side - 1) - 1.0f;
                const float r = std::min(1.0f, std::sqrt(dx * dx + dz * dz));
                heights[size_t(z) * size_t(side) + size_t(x)] = 0.5f + 0.5f * std::cos(r * 3.14159265f);
            }
        heightmap.SetHeights(0, 0, side, side, heights.data(), false);
        AddDemoTerrainLayer(*data, m_Textures != nullptr ? m_Textures->Find(kDemoTerrainLayerTexture) : nullptr);
        const size_t plantsFrom = m_TerrainAssets.size();
        AddDemoHillPlants(*data, m_Shaders != nullptr ? m_Shaders->Find("Nature/Soft Occlusion") : nullptr, m_TerrainAssets);
        for (size_t i = plantsFrom; i < m_TerrainAssets.size(); ++i)
            m_Made.Add(*m_TerrainAssets[i]);
        m_Made.Add(*data);
        m_TerrainData.push_back(data);
        AddStored<TerrainCollider>(gameObject)->SetTerrainData(PPtr<TerrainData>(data));
    }

    // The level's physic material of that recipe, made the first time a collider or a field
    // names it; null for an unknown name or when the class is not registered.
    PhysicMaterial* PhysicMaterialNamed(const char* name)
    {
        if (name == nullptr || !IsClassRegistered(PhysicMaterial::kClassID))
            return nullptr;
        for (PhysicMaterial* made : m_PhysicMaterials)
            if (made->GetName() == std::string(name))
                return made;
        for (const DemoPhysicMaterialRecipe& recipe : GetGamePhysicMaterials())
        {
            if (std::string(recipe.name) != name)
                continue;
            auto* material = static_cast<PhysicMaterial*>(Object::CreateObjectOfClass(PhysicMaterial::kClassID, 0, kMemBaseObject,
                                                                                      kCreateObjectDefault));
            material->Reset();
            material->SetName(recipe.name);
            material->SetDynamicFriction(recipe.dynamicFriction);
            material->SetStaticFriction(recipe.staticFriction);
            material->SetBounciness(recipe.bounciness);
            material->SetFrictionCombine(recipe.frictionCombine);
            m_Made.Add(*material);
            m_PhysicMaterials.push_back(material);
            return material;
        }
        return nullptr;
    }

    void AddPhysics2D(GameObject& gameObject, const DemoPhysics2D& physics)
    {
        if (!IsClassRegistered(Rigidbody2D::kClassID))
            return;
        if (physics.body)
            AddStored<Rigidbody2D>(gameObject);
        if (physics.collider == DemoPhysics2D::kBox)
            AddStored<BoxCollider2D>(gameObject)->SetSize({physics.size[0], physics.size[1]});
        else if (physics.collider == DemoPhysics2D::kCircle)
            AddStored<CircleCollider2D>(gameObject)->SetRadius(physics.size[0]);
        else if (physics.collider == DemoPhysics2D::kEdge)
        {
            const Vector2f line[2] = {{-physics.size[0], physics.size[1]}, {physics.size[0], physics.size[1]}};
            AddStored<EdgeCollider2D>(gameObject)->SetPoints(line, 2);
        }
        else if (physics.collider == DemoPhysics2D::kSpritePolygon)
            AddStored<PolygonCollider2D>(gameObject);
        if (physics.hinge)
        {
            // Pinned to the world where the anchor stands now.
            HingeJoint2D* hinge = AddStored<HingeJoint2D>(gameObject);
            const Vector3f position = gameObject.GetComponent<Transform>()->GetPosition();
            hinge->SetAnchor({physics.hingeAnchor[0], physics.hingeAnchor[1]});
            hinge->SetConnectedAnchor({position.x + physics.hingeAnchor[0], position.y + physics.hingeAnchor[1]});
        }
    }

    // A polygon collider takes the outline of its game object's sprite, added after it.
    void FitPhysics2D(GameObject& gameObject)
    {
        if (IsClassRegistered(PolygonCollider2D::kClassID))
            if (PolygonCollider2D* polygon = gameObject.GetComponent<PolygonCollider2D>())
                polygon->ResetForOwner();
    }

    // The game object with its transform and, for a script class, its script behaviour (handed
    // back through `behaviour` when given).
    Transform* Add(const char* name, Transform* parent, const float position[3], const char* scriptClass,
                   const char* scriptAssembly, MonoBehaviour** behaviour = nullptr)
    {
        static const char* const kComponents[] = {"Transform", nullptr};
        GameObject& gameObject = CreateGameObject(name, kComponents);
        m_Made.Add(gameObject);
        m_GameObjects.push_back(&gameObject);
        Transform* transform = gameObject.GetComponent<Transform>();
        if (transform == nullptr)
            return nullptr;
        m_Made.Add(*transform);
        if (parent != nullptr)
            transform->SetParent(parent, 0);
        transform->SetLocalPosition(Vector3f{position[0], position[1], position[2]});
        MonoBehaviour* script = scriptClass != nullptr ? AddScript(gameObject, scriptClass, scriptAssembly) : nullptr;
        if (behaviour != nullptr && script != nullptr)
            *behaviour = script;
        return transform;
    }

    // A script behaviour of the class, stored with its script reference only: there is no
    // runtime to make its instance. Null while scripts are not written.
    MonoBehaviour* AddScript(GameObject& gameObject, const char* scriptClass, const char* scriptAssembly)
    {
        if (!m_Scripts.IsEnabled())
            return nullptr;
        auto* script = static_cast<MonoBehaviour*>(Object::CreateObjectOfClass(MonoBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        script->Reset();
        script->SetScriptReference(m_Scripts.ScriptOfClass(scriptClass, scriptAssembly)->GetInstanceID());
        gameObject.AddComponentInternal(script);
        m_Made.Add(*script);
        return script;
    }

    MadeObjects& m_Made;
    ScriptAssets& m_Scripts;
    const MeshAssets* m_Meshes;
    const MaterialAssets* m_Materials;
    const ProceduralAssets* m_Procedural;
    const TextureAssets* m_Textures;
    const SpriteAssets* m_Sprites;
    Material* m_SpriteMaterial;
    Material* m_FontMaterial;
    Font* m_Font;
    const ClipAssets* m_Clips;
    const DemoSignAnimatorAssets* m_SignAnimator;
    const DemoAudioAssets* m_Audio;
    const PrefabAssets* m_Prefabs;
    const ShaderAssets* m_Shaders;
    std::vector<GameObject*> m_GameObjects;
    std::map<const Component*, ScriptFieldData> m_ScriptFields;
    const ContentScene* m_Content = nullptr;
    std::vector<PhysicMaterial*> m_PhysicMaterials;
    std::vector<TerrainData*> m_TerrainData;
    std::vector<Object*> m_Avatars; // with the clips and controllers of their animators
    std::vector<Object*> m_TerrainAssets;
};

// The game's resource prefabs: objects built like scene nodes, kept in the first level's shared
// assets after every other asset (so no other asset's place moves) and listed in the resources
// under their paths in lower case. Loaded objects of a file are not part of any scene: they never
// wake.
class PrefabAssets
{
public:
    // Built once the other shared assets exist, whose materials and font they may name.
    bool Build(MadeObjects& made, ScriptAssets& scripts, const SharedAssets& assets, std::string* error)
    {
        m_Scene = std::make_unique<SceneBuilder>(made, scripts, &assets);
        // One table of every prefab's nodes, each prefab's numbering moved to where its root
        // lands.
        std::vector<DemoSceneNode> nodes;
        m_Roots.clear();
        for (const DemoResourcePrefab& prefab : GetGameResourcePrefabs())
        {
            const int offset = int(nodes.size());
            m_Roots.push_back(size_t(offset));
            nodes.push_back(prefab.node);
            nodes.insert(nodes.end(), prefab.parts.begin(), prefab.parts.end());
            for (size_t i = size_t(offset); i < nodes.size(); ++i)
                RenumberDemoNode(nodes[i], [offset](int index) { return index + offset; });
        }
        if (!m_Scene->Build(nodes, 0, error))
            return false;
        // The scene variants' lightmaps, after the prefabs.
        if (IsClassRegistered(Texture2D::kClassID))
            for (int variant = 1; variant <= 4; ++variant)
            {
                Texture2D* lightmap = BuildDemoVariantLightmap(variant);
                made.Add(*lightmap);
                m_Lightmaps.push_back(lightmap);
            }
        return true;
    }
    void Collect(std::vector<Object*>& assets) const
    {
        if (!m_Scene)
            return;
        for (GameObject* gameObject : m_Scene->GetGameObjects())
        {
            assets.push_back(gameObject);
            for (int i = 0; i < gameObject->GetComponentCount(); ++i)
                assets.push_back(gameObject->GetComponentPtrAtIndex(i));
        }
        // The physic materials the prefabs' colliders and scripts name (the rider's), then the
        // scene variants' lightmaps.
        for (PhysicMaterial* material : m_Scene->GetPhysicMaterials())
            assets.push_back(material);
        assets.insert(assets.end(), m_Lightmaps.begin(), m_Lightmaps.end());
    }
    ScriptFieldData FieldsOf(const Object* object) const { return m_Scene ? m_Scene->FieldsOf(object) : ScriptFieldData(); }
    bool Empty() const { return !m_Scene || m_Scene->GetGameObjects().empty(); }
    // The script of the prefab with that name, or null (also while the prefabs are being built).
    Object* FindBehaviour(const char* name) const
    {
        if (!m_Scene || name == nullptr)
            return nullptr;
        for (GameObject* gameObject : m_Scene->GetGameObjects())
            if (gameObject->GetName() == std::string(name))
                for (int i = 0; i < gameObject->GetComponentCount(); ++i)
                    if (gameObject->GetComponentPtrAtIndex(i)->IsDerivedFrom(MonoBehaviour::kClassID))
                        return gameObject->GetComponentPtrAtIndex(i);
        return nullptr;
    }
    void Configure(ResourceManager& resources) const
    {
        if (!m_Scene)
            return;
        const std::vector<DemoResourcePrefab>& prefabs = GetGameResourcePrefabs();
        const std::vector<GameObject*>& made = m_Scene->GetGameObjects();
        for (size_t i = 0; i < prefabs.size() && i < m_Roots.size() && m_Roots[i] < made.size(); ++i)
            resources.AddResource(ToLowerASCII(prefabs[i].path), made[m_Roots[i]]);
        for (Texture2D* lightmap : m_Lightmaps)
            resources.AddResource(ToLowerASCII(lightmap->GetName()), lightmap);
    }

private:
    std::unique_ptr<SceneBuilder> m_Scene;
    std::vector<Texture2D*> m_Lightmaps;
    // Where each prefab's root stands among the made game objects.
    std::vector<size_t> m_Roots;
};

void CollectPrefabs(const PrefabAssets& prefabs, std::vector<Object*>& assets)
{
    prefabs.Collect(assets);
}

Object* FindPrefabBehaviour(const PrefabAssets& prefabs, const char* name)
{
    return prefabs.FindBehaviour(name);
}

// A manager with its defaults, not woken: waking would run its start-up work (the script host's
// manager would load assemblies).
Object* MakeManager(int classID)
{
    Object* manager = Object::CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
    if (manager == nullptr)
        return nullptr;
    manager->Reset();
    manager->SetName(Object::ClassNameOfID(classID));
    return manager;
}

// The ride controls' buttons and axes, after the default axes: each a key and a pad button, or
// keys and a pad stick. The controls' full-throttle ("f") and mode-toggle ("tab") keys and the
// left shift they read directly need no axis.
void AddGameInputAxes(InputManager& input)
{
    static const InputAxisSpec kAxes[] = {
        {"Pedal", InputAxis::kKeyOrMouseButton, "space", "", "joystick button 0", "", 0, 1000, 1000, 0.001f, false, false},
        {"Restart", InputAxis::kKeyOrMouseButton, "r", "", "joystick button 3", "", 0, 1000, 1000, 0.001f, false, false},
        {"Mode", InputAxis::kKeyOrMouseButton, "m", "", "joystick button 2", "", 0, 1000, 1000, 0.001f, false, false},
        {"Lean", InputAxis::kKeyOrMouseButton, "right", "left", "d", "a", 0, 3, 3, 0.001f, true, false},
        {"Lean", InputAxis::kJoystickAxis, "", "", "", "", 0, 0, 1, 0.19f, false, false},
        {"Throttle", InputAxis::kKeyOrMouseButton, "up", "down", "w", "s", 0, 3, 3, 0.001f, true, false},
        {"Throttle", InputAxis::kJoystickAxis, "", "", "", "", 1, 0, 1, 0.19f, false, true},
    };
    input.AddAxes(kAxes, sizeof(kAxes) / sizeof(kAxes[0]));
}

void Configure(Object& manager, const DemoDataOptions& options, const ScriptAssets& scripts, const ShaderAssets& shaders,
               const MeshAssets& meshes, const LocalizationAssets* localization, const MaterialAssets* materials,
               const PrefabAssets* prefabs = nullptr)
{
    switch (manager.GetClassID())
    {
    case PlayerSettings::kClassID:
    {
        PlayerSettings& settings = static_cast<PlayerSettings&>(manager);
        settings.productName = options.productName;
        settings.companyName = options.companyName;
        settings.m_MobileRenderingPath = options.renderingPath;
        settings.iPhoneBundleIdentifier = options.bundleIdentifier;
        break;
    }
    case BuildSettings::kClassID:
    {
        BuildSettings& settings = static_cast<BuildSettings&>(manager);
        settings.levels = options.game ? GetGameLevelScenes() : GetDemoLevelScenes();
        // The demo's crate takes pointer messages; the game's scripts have no pointer handlers.
        settings.usesOnMouseEvents = !options.game;
        break;
    }
    case NetworkManager::kClassID:
        // The demo prints its connection lines (log level 1); the game keeps the default 0.
        if (!options.game)
            static_cast<NetworkManager&>(manager).SetDebugLevel(1);
        break;
    case PhysicsManager::kClassID:
        // The game's levels fall faster than the world's gravity.
        if (options.game)
            static_cast<PhysicsManager&>(manager).SetGravity({0.0f, -13.0f, 0.0f});
        break;
    case MonoManager::kClassID:
    {
        MonoManager& monoManager = static_cast<MonoManager&>(manager);
        monoManager.SetAssemblyNames(options.assemblyNames);
        for (MonoScript* script : scripts.Scripts())
            monoManager.GetScripts().insert(script->GetInstanceID());
        break;
    }
    case ScriptMapper::kClassID:
        shaders.Configure(static_cast<ScriptMapper&>(manager));
        break;
    case InputManager::kClassID:
        AddGameInputAxes(static_cast<InputManager&>(manager));
        break;
    case GraphicsSettings::kClassID:
        shaders.Configure(static_cast<GraphicsSettings&>(manager));
        break;
    case ResourceManager::kClassID:
        meshes.Configure(static_cast<ResourceManager&>(manager));
        if (localization != nullptr)
            localization->Configure(static_cast<ResourceManager&>(manager));
        if (materials != nullptr)
            materials->Configure(static_cast<ResourceManager&>(manager));
        if (prefabs != nullptr)
            prefabs->Configure(static_cast<ResourceManager&>(manager));
        break;
    default:
        break;
    }
}

// A level's render settings: the demo's ambient light, no fog. Null when the class is not
// registered.
Object* MakeRenderSettings(MadeObjects& made)
{
    if (!IsClassRegistered(RenderSettings::kClassID))
        return nullptr;
    auto* settings = static_cast<RenderSettings*>(MakeManager(RenderSettings::kClassID));
    settings->SetAmbientLight({kDemoAmbientLight[0], kDemoAmbientLight[1], kDemoAmbientLight[2], kDemoAmbientLight[3]});
    made.Add(*settings);
    return settings;
}

// The first level's baked occlusion data: its scenery (top-level mesh renderers that no body,
// script or bone moves) in a grid over the ride and the touch controls above it. Nothing in the
// level hides anything, so every cell sees every object and cell; the cameras cull through the
// data as a level with walls would. Null when the class is not registered.
Object* MakeSceneSettings(const std::vector<DemoSceneNode>& nodes, const SceneBuilder& scene, MadeObjects& made)
{
    if (!IsClassRegistered(SceneSettings::kClassID))
        return nullptr;
    OcclusionDataWriter writer({-40.0f, -20.0f, -40.0f}, {40.0f, 100.0f, 80.0f}, 3, 1, 1);
    std::vector<PPtr<Renderer>> renderers;
    for (const DemoSceneNode& node : nodes)
    {
        if (node.mesh == nullptr || node.parent != -1 || node.scriptClass != nullptr || node.physics.body || !node.bones.empty())
            continue;
        for (GameObject* gameObject : scene.GetGameObjects())
        {
            MeshRenderer* renderer = gameObject->GetComponent<MeshRenderer>();
            MeshFilter* filter = gameObject->GetComponent<MeshFilter>();
            Mesh* mesh = filter != nullptr ? filter->GetSharedMesh().Resolve() : nullptr;
            if (std::string(gameObject->GetName()) != node.name || renderer == nullptr || mesh == nullptr)
                continue;
            // The world box of the mesh, a little larger: the data may keep a hidden object, never
            // drop a visible one.
            const AABB box = TransformAABB(mesh->GetBounds(), gameObject->GetComponent<Transform>()->GetLocalToWorldMatrix());
            const Vector3f margin = box.m_Extent * 0.01f + Vector3f{0.01f, 0.01f, 0.01f};
            writer.AddObject(int(renderers.size()), box.GetMin() - margin, box.GetMax() + margin);
            renderers.push_back(PPtr<Renderer>(renderer));
        }
    }
    writer.Bake();
    const std::vector<uint8_t> block = writer.Write();
    auto* settings = static_cast<SceneSettings*>(MakeManager(SceneSettings::kClassID));
    settings->SetPVSData(block.data(), block.size());
    settings->SetPVSObjectsArray(renderers);
    made.Add(*settings);
    return settings;
}

// The global managers and the first level's scene with its render settings; the scene's script
// assets are made on the way.
// The first level's shared assets and the built-in resources' objects, as a level's file names
// them: by file and local ID.
void MapFirstLevelAssets(SerializedFileWriter& writer, const SharedAssets& assets)
{
    const std::vector<Object*> shared = CollectSharedAssets(assets);
    if (!shared.empty())
    {
        const int sharedFileID = writer.AddExternalFile(kFirstSharedAssets);
        for (size_t i = 0; i < shared.size(); ++i)
            writer.MapExternalObject(shared[i]->GetInstanceID(), sharedFileID, kFirstSharedAssetLocalID + int32_t(i));
    }
    int builtinFileID = 0;
    assets.shaders->MapBuiltinsInto(writer, builtinFileID);
    if (assets.spriteMaterial)
        assets.spriteMaterial->MapInto(writer, builtinFileID);
    if (assets.font)
        assets.font->MapInto(writer, builtinFileID);
}

// Gives the field of the script on the content object at `path` that number, over any value the
// file gives; false when the file has no such script there.
bool SetContentScriptNumber(ContentScene& content, const std::string& path, const std::string& script, const std::string& field, long value,
                            std::string* error)
{
    // The scene is this function's own to alter; Find answers a const view of it.
    auto* object = const_cast<ContentObject*>(content.Find(path));
    ContentComponent* component = nullptr;
    if (object != nullptr)
        for (ContentComponent& candidate : object->components)
            if (candidate.script == script)
                component = &candidate;
    ContentNode* fields = component != nullptr ? &component->fields : nullptr;
    if (fields != nullptr && fields->kind == ContentNode::kNull)
    {
        fields->kind = ContentNode::kMap;
        fields->mark = component->mark;
    }
    if (fields == nullptr || fields->kind != ContentNode::kMap)
    {
        *error = "the first level's content file has no script " + script + " with a mapping of fields on '" + path + "'";
        return false;
    }
    ContentNode number;
    number.kind = ContentNode::kScalar;
    number.text = std::to_string(value);
    number.mark = component->mark;
    for (size_t i = 0; i < fields->keys.size(); ++i)
        if (fields->keys[i] == field)
        {
            number.mark = fields->items[i].mark;
            fields->items[i] = number;
            return true;
        }
    fields->keys.push_back(field);
    fields->keyMarks.push_back(component->mark);
    fields->items.push_back(number);
    return true;
}

// Whether the builder was given the option a content component's `when:` names, for that
// component: "authorization-request" with a mode, "effects" listing the component's script.
bool ContentOptionGiven(const ContentComponent& component, const DemoDataOptions& options)
{
    if (component.when == "authorization-request")
        return options.authorizationRequestMode != 0;
    return std::find(options.cameraEffects.begin(), options.cameraEffects.end(), component.script) != options.cameraEffects.end();
}

// The content's components written only with a builder option (`when: OPTION`): without the
// option they are left out of the content; with it each is added to its object's node as a
// further script, after those the node has: the image effects first, in the option's order,
// then the authorization request, whose `mode` field takes the option's mode. False with the
// component's place for an option the builder does not know or an object no node has, and for
// an effect asked for that the content does not give.
bool ApplyContentOptions(ContentScene& content, const DemoDataOptions& options, std::vector<DemoSceneNode>& nodes, std::string* error)
{
    std::vector<std::pair<std::string, const ContentComponent*>> wanted;
    std::function<bool(std::vector<ContentObject>&, const std::string&)> visit = [&](std::vector<ContentObject>& objects, const std::string& parent) {
        for (ContentObject& object : objects)
        {
            const std::string path = parent.empty() ? object.name : parent + "/" + object.name;
            for (const ContentComponent& component : object.components)
            {
                std::string fault;
                if (!component.when.empty() && component.script.empty())
                    fault = "'when' belongs to script components";
                else if (!component.when.empty() && component.when != "authorization-request" && component.when != "effects")
                    fault = "'when' names no option of the builder: " + component.when;
                else if (component.when == "effects" && FindDemoCameraEffect(component.script) == nullptr)
                    fault = "script " + component.script + " is no image effect the builder knows ('when: effects')";
                if (!fault.empty())
                {
                    SetError(error, component.mark.Text() + ": " + fault);
                    return false;
                }
            }
            std::erase_if(object.components,
                          [&options](const ContentComponent& component) { return !component.when.empty() && !ContentOptionGiven(component, options); });
            for (const ContentComponent& component : object.components)
                if (!component.when.empty())
                    wanted.emplace_back(path, &component);
            if (!visit(object.children, path))
                return false;
        }
        return true;
    };
    if (!visit(content.objects, ""))
        return false;
    const auto nodeAt = [&nodes](const std::string& path) {
        size_t node = 0;
        while (node < nodes.size() && NodePath(nodes, node) != path)
            ++node;
        return node;
    };
    const auto add = [&](const std::string& path, const ContentComponent& component) {
        const size_t node = nodeAt(path);
        if (node == nodes.size())
        {
            SetError(error, component.mark.Text() + ": no object '" + path + "' in the level");
            return false;
        }
        nodes[node].moreScripts.push_back({component.script.c_str(), {}, component.assembly.empty() ? nullptr : component.assembly.c_str()});
        return component.when != "authorization-request" ||
               SetContentScriptNumber(content, path, component.script, "mode", options.authorizationRequestMode, error);
    };
    for (const std::string& effect : options.cameraEffects)
    {
        const auto given = std::find_if(wanted.begin(), wanted.end(), [&effect](const auto& item) {
            return item.second->when == "effects" && item.second->script == effect;
        });
        if (given == wanted.end())
        {
            SetError(error, "the first level's content file gives no image effect " + effect + " ('when: effects')");
            return false;
        }
        if (!add(given->first, *given->second))
            return false;
    }
    for (const auto& [path, component] : wanted)
        if (component->when == "authorization-request" && !add(path, *component))
            return false;
    return true;
}

bool WriteMainData(const std::string& path, const DemoDataOptions& options, MadeObjects& made, ScriptAssets& scripts,
                   const SharedAssets& assets, std::string* error)
{
    const ShaderAssets& shaders = *assets.shaders;
    const MeshAssets& meshes = *assets.meshes;
    std::vector<DemoSceneNode> nodes = options.game ? GetGameMainMenuNodes() : GetDemoFirstLevelNodes();
    if (!options.game)
        AddDemoCaptureScript(nodes);
    if (!options.reverbZones)
        for (DemoSceneNode& node : nodes)
            node.reverbZone = nullptr;
    SceneBuilder scene(made, scripts, &assets);
    // The first level's content file gives its scripts' fields by name.
    ContentNode contentText;
    ContentScene content;
    if (!options.game)
    {
        if (!ReadContentFile(std::string(kDemoContentFolder) + "/FirstLevel.yaml", contentText, error) ||
            !ReadContentScene(contentText, content, error))
            return false;
        // The HUD's script stores the rendering size it asks for (0 x 0, the screen's own, unless
        // the builder is given one), over what the file gives.
        if (!SetContentScriptNumber(content, "HUD/HUD Panel/HUD Tap Area", "DemoHud", "renderingWidth", options.hudRenderingWidth, error) ||
            !SetContentScriptNumber(content, "HUD/HUD Panel/HUD Tap Area", "DemoHud", "renderingHeight", options.hudRenderingHeight, error) ||
            !ApplyContentOptions(content, options, nodes, error))
            return false;
        scene.SetContent(&content);
    }
    if (!scene.Build(nodes, options.extraIdleGameObjects, error))
        return false;
    std::vector<Object*> managers;
    const ManagerContext& context = GetManagerContext();
    for (int slot = 0; slot < kGlobalManagerCount; ++slot)
    {
        const int classID = context.m_ManagerClassIDs[slot];
        if (classID == -1 || !IsClassRegistered(classID))
            continue;
        Object* manager = MakeManager(classID);
        if (manager == nullptr)
        {
            SetError(error, std::string("could not make the manager ") + GetManagerContextClassName(slot));
            return false;
        }
        made.Add(*manager);
        Configure(*manager, options, scripts, shaders, meshes, assets.localization, assets.materials, assets.prefabs);
        if (assets.netGhost != nullptr)
            ConfigureDemoNetGhost(*manager, *assets.netGhost);
        managers.push_back(manager);
    }
    if (managers.empty())
    {
        SetError(error, "no global manager class is registered");
        return false;
    }

    SerializedFileWriter writer;
    int32_t localID = 1;
    for (Object* manager : managers)
        writer.AddObject(manager, localID++);
    if (Object* settings = MakeRenderSettings(made))
        writer.AddObject(settings, localID++);
    // The demo's level is baked with occlusion data; the game's is not.
    if (Object* settings = options.game ? nullptr : MakeSceneSettings(nodes, scene, made))
        writer.AddObject(settings, localID++);
    // The demo's first level walks on a mesh over its ground strip.
    const DemoNavigation navigation = options.game ? DemoNavigation() : MakeDemoNavigation();
    for (Object* object : {navigation.settings, navigation.mesh})
        if (object != nullptr)
        {
            made.Add(*object);
            writer.AddObject(object, localID++);
        }
    scene.AddTo(writer, localID);
    MapFirstLevelAssets(writer, assets);
    return WriteFile(writer, path, error);
}

// A further level: its objects in its own file; with `firstAssets`, the assets they name are the
// first level's shared assets and the built-in resources' objects, else only the scripts.
// A level file of the nodes, or of the content file of that name (in the demo's content folder)
// when one is given.
bool WriteLevel(const std::string& path, const std::vector<DemoSceneNode>& nodes, const char* contentFile, const DemoDataOptions& options,
                MadeObjects& made, ScriptAssets& scripts, const SharedAssets* firstAssets, std::string* error)
{
    SceneBuilder scene(made, scripts, firstAssets);
    if (contentFile != nullptr)
    {
        ContentNode text;
        ContentScene content;
        if (!ReadContentFile(std::string(kDemoContentFolder) + "/" + contentFile, text, error) || !ReadContentScene(text, content, error) ||
            !scene.BuildFromContent(content, options.extraIdleGameObjects, error))
            return false;
    }
    else if (!scene.Build(nodes, options.extraIdleGameObjects, error))
        return false;
    SerializedFileWriter writer;
    int32_t localID = 1;
    if (Object* settings = MakeRenderSettings(made))
        writer.AddObject(settings, localID++);
    scene.AddTo(writer, localID);
    if (firstAssets != nullptr)
        MapFirstLevelAssets(writer, *firstAssets);
    else
        scripts.MapInto(writer);
    return WriteFile(writer, path, error);
}

// The preload list naming every asset of the file, in file order, then the scripts, the game's
// shaders, the meshes, the textures and the materials: the level that owns the file reads them
// all before its own objects.
bool WriteSharedAssets(const std::string& path, MadeObjects& made, const SharedAssets& shared, std::string* error)
{
    const std::vector<Object*> assets = CollectSharedAssets(shared);
    SerializedFileWriter writer;
    if (IsClassRegistered(PreloadData::kClassID))
    {
        auto* list = static_cast<PreloadData*>(Object::CreateObjectOfClass(PreloadData::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        list->Reset();
        made.Add(*list);
        for (Object* asset : assets)
            list->m_Assets.push_back(PPtr<Object>(asset));
        writer.AddObject(list, kPreloadDataLocalID);
    }
    for (size_t i = 0; i < assets.size(); ++i)
        writer.AddObject(assets[i], kFirstSharedAssetLocalID + int32_t(i),
                         shared.prefabs != nullptr ? shared.prefabs->FieldsOf(assets[i]) : ScriptFieldData());
    // The prefabs' fonts may wrap the built-in font.
    int builtinFileID = 0;
    if (shared.prefabs != nullptr && !shared.prefabs->Empty() && shared.font != nullptr)
        shared.font->MapInto(writer, builtinFileID);
    return WriteFile(writer, path, error);
}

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

// The stored fields of a two-state touch button (the game's TouchControlVariantE) on node `self`,
// touched on its own collider, its own object its up look; in the classes' declaration order: the
// collider touch base's camera, collider and last projected corner; the button's name, its flags
// (only new touches, release outside, press anywhere, toggle, externally driven, pressed, forced,
// shown pressed), hold time and just pressed and released; the up, down and collider objects, the
// up and down visuals and whether a collider is required.
std::vector<DemoScriptField> TouchButtonFields(const char* name, int self)
{
    using F = DemoScriptField;
    return {F::None(), F::None(), 0.0f, 0.0f, 0.0f,
            F::String(name), F::Bool(true), F::Bool(true), F::Bool(false), F::Bool(false), F::Bool(false), F::Bool(false),
            F::Bool(false), F::Bool(false), 0.0f, F::Bool(false), F::Bool(false),
            F::GameObjectOf(self), F::None(), F::GameObjectOf(self), F::None(), F::None(), F::Bool(true)};
}

const DemoPhysics kHudTapBox = {.collider = DemoPhysics::kBox, .size = {120.0f, 80.0f, 0.0f}, .trigger = true};
// The volume slider's frame and thumb take touches through trigger boxes of their size (the frame's
// a little taller than it is drawn).
const DemoPhysics kHudVolumeFrameBox = {.collider = DemoPhysics::kBox, .size = {160.0f, 28.0f, 0.0f}, .trigger = true};
const DemoPhysics kHudVolumeThumbBox = {.collider = DemoPhysics::kBox, .size = {16.0f, 28.0f, 0.0f}, .trigger = true};

// The toolkit's screen root as stored: scaled to the screen's height between 320 and 1536 pixels
// (the design height 720 for the other scalings), no density or portrait adjustment.
const std::vector<DemoScriptField> kHudRootFields = {DemoScriptField::Int(0), DemoScriptField::Int(720), DemoScriptField::Int(320),
                                                     DemoScriptField::Int(1536), DemoScriptField::Bool(false),
                                                     DemoScriptField::Bool(false)};

// The toolkit's event camera with its defaults: widgets by depth on every layer, every input kind
// on (the platform's start-up switches them), tooltips after a second, drag and click distances
// of 4 and 10 mouse pixels and 40 touch pixels, the ray as long as the camera's range, the input
// manager's wheel and direction axes, return and escape with the first two joystick buttons; no
// debug overlay.
std::vector<DemoScriptField> HudEventCameraFields()
{
    using F = DemoScriptField;
    return {F::Int(1), F::Int(-1), F::Bool(false), F::Bool(true), F::Bool(true), F::Bool(true), F::Bool(true), F::Bool(true),
            F::Bool(true), 1.0f, 4.0f, 10.0f, 40.0f, 40.0f, -1.0f,
            F::String("Mouse ScrollWheel"), F::String("Vertical"), F::String("Horizontal"),
            F::Int(13), F::Int(330), F::Int(27), F::Int(331)};
}

// The fields every toolkit rectangle stores first: four unset edge anchors (no target, rect or
// camera; the near sides at 0, the far ones at 1), anchors each frame.
std::vector<DemoScriptField> UnanchoredRectFields()
{
    using F = DemoScriptField;
    std::vector<F> fields;
    for (float relative : {0.0f, 1.0f, 0.0f, 1.0f})
        for (const F& f : {F::None(), F::None(), F::None(), F(relative), F::Int(0)})
            fields.push_back(f);
    fields.push_back(F::Int(1));
    return fields;
}

// The toolkit's panel with its defaults: unanchored (as above); listed, no normals, moving widgets,
// culling; batches numbered after the previous panel's from queue 3000; opaque, no clipping over
// a 300 x 200 area with 4-pixel soft edges, depth 0.
std::vector<DemoScriptField> HudPanelFields()
{
    using F = DemoScriptField;
    std::vector<F> fields = UnanchoredRectFields();
    for (const F& f : {F::Bool(true), F::Bool(false), F::Bool(false), F::Bool(false), F::Bool(false), F::Bool(false),
                       F::Int(0), F::Int(3000), F(1.0f), F::Int(0), F(0.0f), F(0.0f), F(300.0f), F(200.0f), F(4.0f), F(4.0f),
                       F::Int(0), F::Int(0), F(0.0f), F(0.0f)})
        fields.push_back(f);
    return fields;
}

// The stored fields of a HUD label: unanchored; a white widget of that size pivoted at its top
// left; then no font yet (the HUD's scripts give it one), its first text, crispness as by default,
// that many pixels, plain style, lines aligned left, markup on, any number of lines, no effect
// (black, one pixel off), symbols plain, shrinking to fit, no gradient (white over 70 % grey), no
// extra spacing, and nothing of the older layouts.
std::vector<DemoScriptField> HudLabelFields(const char* text, int width, int height, int size = 24,
                                           DemoScriptField font = DemoScriptField::None())
{
    using F = DemoScriptField;
    std::vector<F> fields = UnanchoredRectFields();
    for (const F& f : {F(1.0f), F(1.0f), F(1.0f), F(1.0f), F::Int(0), F::Int(width), F::Int(height), F::Int(0),
                       F::Bool(false), F::Bool(false), F::Int(0), F(1.0f), F::Bool(true), F(0.0f), F(0.0f), F(1.0f), F(1.0f),
                       font, F::None(), F::String(text), F::None(), F::Int(1), F::Int(size), F::Int(0), F::Int(1),
                       F::Bool(true), F::Int(0), F::Int(0), F(0.0f), F(0.0f), F(0.0f), F(1.0f), F::Int(1), F(1.0f), F(1.0f),
                       F::Int(0), F::Bool(false), F(1.0f), F(1.0f), F(1.0f), F(1.0f), F(0.7f), F(0.7f), F(0.7f), F(1.0f),
                       F::Int(0), F::Int(0), F::Bool(false), F::Int(0), F::Int(0), F(0.0f), F::Bool(true)})
        fields.push_back(f);
    return fields;
}

// The toolkit's atlas of the HUD as stored: its material, its sprite records (name, rectangle,
// borders left, right, top, bottom, paddings left, right, top, bottom), no replacement and no
// legacy records, pixel scale 1, pixel rectangles, the premultiplied answer not yet known; over
// the HUD atlas's material, listing these sprites.
std::vector<DemoScriptField> HudMaterialAtlasFields(const std::vector<DemoHudAtlasSprite>& sprites, const char* material = "HUD Atlas")
{
    using F = DemoScriptField;
    std::vector<F> fields = {F::MaterialNamed(material), F::Int(int(sprites.size()))};
    for (const DemoHudAtlasSprite& sprite : sprites)
    {
        fields.push_back(F::String(sprite.name));
        for (int value : {sprite.x, sprite.y, sprite.width, sprite.height, sprite.border, sprite.border, sprite.border, sprite.border,
                          sprite.padding, sprite.padding, sprite.padding, sprite.padding})
            fields.push_back(F::Int(value));
    }
    for (const F& f : {F::None(), F::Int(0), F(1.0f), F::Int(0), F::Int(-1)})
        fields.push_back(f);
    return fields;
}

// A toolkit atlas sprite of the HUD as stored, drawing `spriteName` of the atlas on node `atlas`:
// unanchored; white, centred, width x
// height, the depth, no collider fitting or hiding outside the view, a free aspect, refilled on
// change, all of it drawn; then the image settings (draw mode, a horizontal fill of `fill`, no
// mirror, the texture rectangles the fill writes, every region stretched) and the sprite's atlas,
// name and current centre setting.
std::vector<DemoScriptField> HudSpriteFields(int atlas, const char* spriteName, int width, int height, int depth, int drawMode, float fill)
{
    using F = DemoScriptField;
    std::vector<F> fields = UnanchoredRectFields();
    for (const F& f : {F(1.0f), F(1.0f), F(1.0f), F(1.0f), F::Int(4), F::Int(width), F::Int(height), F::Int(depth),
                       F::Bool(false), F::Bool(false), F::Int(0), F(float(width) / float(height)), F::Bool(true), F(0.0f), F(0.0f),
                       F(1.0f), F(1.0f), F::Int(drawMode), F::Int(0), F(fill), F::Bool(false), F::Int(0), F(0.0f), F(0.0f), F(0.0f),
                       F(0.0f), F(0.0f), F(0.0f), F(0.0f), F(0.0f), F::Int(1), F::Int(1), F::Int(1), F::Int(1), F::Int(1),
                       F::BehaviourOf(atlas), F::String(spriteName), F::Bool(true)})
        fields.push_back(f);
    return fields;
}

// The touch controls' camera: orthographic, 100 pixels a unit on a 640-pixel-high screen, drawn
// after the others without clearing and seeing only the controls' layer.
// A touch button's collider: a 0.9-unit box (90 pixels through the controls' camera).
const DemoPhysics kTouchButtonBox = {false, DemoPhysics::kBox, {0.9f, 0.9f, 0.9f}};
const DemoCamera kTouchControlsCamera = {kCameraClearNothing, true, 3.2f, 1.0f, 1u << kDemoTouchControlsLayer};
// The touch manager's stored fields: multi-touch on, records not yet changed.
const std::vector<DemoScriptField> kTouchManagerFields = {DemoScriptField::Bool(true), DemoScriptField::Bool(false)};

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

// The rows of the built-in table whose classes this build has: the engine's shaders, the default
// spot-light cookie, the sprite and GUI text materials, the built-in font with its material and texture, the
// primitive shapes' meshes, the engine's script assets and the GUI skin with its images.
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
} // namespace

DemoScriptField DemoScriptField::Int(int value)
{
    DemoScriptField field(0.0f);
    field.kind = kInt;
    field.integer = value;
    return field;
}

DemoScriptField DemoScriptField::Bool(bool value)
{
    DemoScriptField field = Int(value ? 1 : 0);
    field.kind = kBool;
    return field;
}

DemoScriptField DemoScriptField::String(const char* value)
{
    DemoScriptField field(0.0f);
    field.kind = kString;
    field.text = value;
    return field;
}

DemoScriptField DemoScriptField::Colour(const float* rgba)
{
    DemoScriptField field(0.0f);
    field.kind = kColour;
    std::copy(rgba, rgba + 4, field.rgba);
    return field;
}

DemoScriptField DemoScriptField::Array(std::vector<DemoScriptField> elements)
{
    DemoScriptField field(0.0f);
    field.kind = kArray;
    field.elements = std::move(elements);
    return field;
}

DemoScriptField DemoScriptField::None()
{
    DemoScriptField field(0.0f);
    field.kind = kNone;
    return field;
}

DemoScriptField DemoScriptField::GameObjectOf(int node)
{
    DemoScriptField field = Int(node);
    field.kind = kNodeGameObject;
    return field;
}

DemoScriptField DemoScriptField::TerrainDataOf(int node)
{
    DemoScriptField field = Int(node);
    field.kind = kNodeTerrainData;
    return field;
}

DemoScriptField DemoScriptField::BehaviourOf(int node)
{
    DemoScriptField field = Int(node);
    field.kind = kNodeBehaviour;
    return field;
}

DemoScriptField DemoScriptField::MeshNamed(const char* name)
{
    DemoScriptField field = String(name);
    field.kind = kMesh;
    return field;
}

DemoScriptField DemoScriptField::TextureNamed(const char* name)
{
    DemoScriptField field = String(name);
    field.kind = kTexture;
    return field;
}

DemoScriptField DemoScriptField::ShaderNamed(const char* name)
{
    DemoScriptField field = String(name);
    field.kind = kShader;
    return field;
}

DemoScriptField DemoScriptField::TransformOf(int node)
{
    DemoScriptField field = Int(node);
    field.kind = kNodeTransform;
    return field;
}

DemoScriptField DemoScriptField::Curve(std::vector<DemoCurveKey> keys, int preWrap, int postWrap)
{
    DemoScriptField field(0.0f);
    field.kind = kCurve;
    field.keys = std::move(keys);
    field.preWrap = preWrap;
    field.postWrap = postWrap;
    return field;
}

void AppendCurveField(ScriptFieldData& fields, const DemoScriptField& curve)
{
    fields.Int(int32_t(curve.keys.size()));
    for (const DemoCurveKey& key : curve.keys)
        fields.Float(key.time).Float(key.value).Float(key.inSlope).Float(key.outSlope);
    fields.Int(curve.preWrap).Int(curve.postWrap);
}

DemoScriptField DemoScriptField::CameraOf(int node)
{
    DemoScriptField field = Int(node);
    field.kind = kNodeCamera;
    return field;
}

DemoScriptField DemoScriptField::PrefabBehaviourNamed(const char* name)
{
    DemoScriptField field = String(name);
    field.kind = kPrefabBehaviour;
    return field;
}

DemoScriptField DemoScriptField::AudioSourceOf(int node)
{
    DemoScriptField field = Int(node);
    field.kind = kNodeAudioSource;
    return field;
}

DemoScriptField DemoScriptField::MaterialNamed(const char* name)
{
    DemoScriptField field = String(name);
    field.kind = kMaterial;
    return field;
}

DemoScriptField DemoScriptField::AudioClipNamed(const char* name)
{
    DemoScriptField field = String(name);
    field.kind = kAudioClip;
    return field;
}

DemoScriptField DemoScriptField::PhysicMaterialNamed(const char* name)
{
    DemoScriptField field = String(name);
    field.kind = kPhysicMaterial;
    return field;
}

// The wheels' grip while riding, the slide of an ordinary crash and the stop of the second kind.
// The wheels are spheres fixed to the bike's one body, so they slide where a wheel would roll: their
// riding friction stands for a wheel's rolling resistance and takes the lesser of the two surfaces'
// frictions, 0.1 (4 N against the pedal's 15 N drive, weight and down-forces together).
const std::vector<DemoPhysicMaterialRecipe>& GetGamePhysicMaterials()
{
    static const std::vector<DemoPhysicMaterialRecipe> recipes = {
        {"Ride Grip", 0.1f, 0.1f, 0.0f, 2}, {"Crash Slide", 0.2f, 0.2f, 0.1f}, {"Crash Stop", 1.5f, 1.5f, 0.0f}};
    return recipes;
}

DemoScriptField DemoScriptField::BuiltinFont()
{
    DemoScriptField field(0.0f);
    field.kind = kBuiltinFont;
    return field;
}

const DemoCamera kDemoMainCamera = {kCameraClearSolidColor, false, 5.0f, 0.0f, ~((1u << kDemoTouchControlsLayer) | (1u << kDemoHudLayer)),
                                    {0.19f, 0.30f, 0.47f, 1.0f}};
const char* const kDemoToolkitAssembly = "WidgetToolkit.dll";
const char* const kDemoUtilitiesAssembly = "ScriptUtilities.dll";
// The HUD's camera, as the toolkit makes one for a screen root: orthographic of size 1 over the
// clip range -10 .. 10, drawing only the HUD's layer over everything (depth cleared).
const DemoCamera kHudCamera = {kCameraClearDepth, true, 1.0f, 2.0f, 1u << kDemoHudLayer, {0.5f, 0.5f, 0.5f, 1.0f}, -10.0f, 10.0f};
// Pale grains that fade out as they rise, bouncing off the ground (cached at quality 1), each
// hit slowing them by a third and costing them half their life.
const DemoDust kDemoWheelDust = {40.0f, 0.6f, 0.8f, 0.08f, {200, 180, 150, 160}, 7, 0.1f, 1.5f, 1.0f, 1, 0.3f, 0.5f};
// Four slow, paler grains from where a grain died, gone within half a second.
const DemoDust kDemoDustPuff = {0.0f, 0.45f, 0.3f, 0.06f, {225, 210, 185, 140}, 11, 0.05f, 0.6f, 1.0f, -1, 0.0f, 0.0f, 4};
// Hot sparks thrown up from the sign's top edge, falling back across its face: white-yellow to a
// dark red, fading out, shrinking as they cool.
const DemoSparks kDemoSignSparks = {{0.3f, 0.04f, 0.02f}, {60.0f, 80.0f}, {0.4f, 0.8f}, {0.04f, 0.07f}, {1.6f, 1.2f, 0.1f}, 1.0f,
                                    {0.0f, -4.0f, 0.0f}, -0.04f,
                                    {{255, 250, 210, 255}, {255, 220, 90, 255}, {255, 150, 30, 230}, {230, 70, 10, 160}, {150, 30, 0, 0}},
                                    0.05f};
// A steady breeze, gently pulsing.
const DemoWind kDemoLevelWind = {0.8f, 0.3f, 0.5f};
// A pale ribbon of a second, narrowing and fading out towards its oldest point.
const DemoTrail kDemoWheelTrail = {1.0f, 0.25f, 0.05f, 0.02f, {{255, 255, 255, 200}, {235, 235, 240, 160}, {215, 215, 225, 110}, {200, 200, 215, 60}, {190, 190, 210, 0}}};
const float kDemoSignTint[4] = {1.0f, 0.5f, 0.0f, 1.0f};
// The engine tone dulls with distance to the listener: about 8000 Hz at the follow camera's
// 10 units (a fiftieth of the source's 500), 1100 Hz from 50 units on.
const DemoLowPass kDemoEngineLowPass = {{{0.0f, 0.6f}, {0.1f, 0.95f}}, 1.0f};
// A concert hall around the sign, heard fully within 12 units of it, which takes in the main
// camera's starting place (11.9 away), and fading out as the camera rides on to 20 units away.
const DemoReverbZone kDemoSignReverb = {8, 12.0f, 20.0f};
// Centred on its node (middle centre, lines centred), glyphs of 32 pixels at 0.015 units a pixel
// (the font's 0.1 times 0.15), a warm white.
const DemoText kDemoTitleText = {4, 1, 0.15f, 32, {255, 236, 170, 255}};
// The screen title: "Orbel" hanging from its upper centre, on whole pixels.
const DemoGUIText kDemoScreenTitle = {"Orbel", 1, true};
// The ride badge: the sign's disc, 96 x 64 pixels 8 from the screen's lower right corner, its
// 8-texel borders unscaled.
const DemoGUITexture kDemoRideBadge = {"Sign", {-104.0f, 8.0f, 96.0f, 64.0f}, 8};
const DemoTerrain kDemoHill = {"Hill", 65, {64.0f, 8.0f, 64.0f}};
// The disc hangs from the world on a hinge 0.9 above its centre, fitted to its sprite's outline; the
// ledge is an edge along the top of its unit box.
const DemoPhysics2D kDemoDisc2D = {true, DemoPhysics2D::kSpritePolygon, {0.0f, 0.0f}, true, {0.0f, 0.9f}};
const DemoPhysics2D kDemoLedge2D = {false, DemoPhysics2D::kEdge, {0.5f, 0.5f}};
const float kDemoLightColor[4] = {1.0f, 0.96f, 0.88f, 1.0f};
const float kDemoLightIntensity = 0.7f;
const float kDemoAmbientLight[4] = {0.36f, 0.38f, 0.42f, 1.0f};

// The recorder's fields in their order, at the script's defaults: no movie name (the script
// takes its fixed one), no listeners or recorded cameras (empty arrays), its two message names,
// size preset 4, 30 frames a second, movie mode, sound, saving to the camera roll, stopping on
// pause, no orientation correction, quality 1.3, no frame time, no interval, not set up.
const std::vector<DemoScriptField> kScreenRecorderFields = {
    DemoScriptField::String(""), DemoScriptField::Int(0), DemoScriptField::Int(0),
    DemoScriptField::String("SetRecorderTarget"), DemoScriptField::String("ClearRecorderTarget"),
    DemoScriptField::Int(4), DemoScriptField::Int(30), DemoScriptField::Int(0),
    DemoScriptField::Bool(true), DemoScriptField::Bool(true), DemoScriptField::Bool(true), DemoScriptField::Bool(false),
    1.3f, 0.0f, 0.0f, DemoScriptField::Bool(false)};

namespace
{
// The demo level's nodes in five runs of consecutive indices (parents name absolute indices, so
// each run starts where the previous one ends, which MakeDemoFirstLevelNodes checks).
// The rider (its body, both wheels) and the ground: nodes 0..4.
std::vector<DemoSceneNode> DemoRiderAndGroundNodes()
{
    return {
        // The rider's body carries the frame and both wheels as shapes; it drops 0.3 onto the
        // ground, and its script drives it along x to the ground's end at x = 50. Its script's speed
        // and turn are the level's, not the defaults, and the level wires its start event to the
        // script's greeting.
        // It holds the idle pose through its animation component.
        // Its engine tone loops from the start, heard by the main camera's listener; the script
        // raises its pitch with the rider's speed.
        {.name = "Rider", .parent = -1, .position = {0.0f, 1.0f, 0.0f}, .scriptClass = "DemoRider", .physics = {true},
         .animation = "Idle", .audioSource = "Engine",
         .audioLowPass = &kDemoEngineLowPass},
        // The box and wheel meshes are unit-sized: the body and the wheels scale them to their
        // colliders, which the scale multiplies in turn (a 1.6 x 0.4 x 0.4 box, wheels of radius 0.3).
        // The body is skinned to the two bones under it (the last two nodes).
        {.name = "Body", .parent = 0, .position = {0.0f, 0.5f, 0.0f}, .scriptClass = nullptr,
         .physics = {false, DemoPhysics::kBox, {1.0f, 1.0f, 1.0f}}, .mesh = "Rider Body", .material = "Rider Body", .scale = {1.6f, 0.4f, 0.4f},
         .bones = {14, 15}},
        {.name = "Wheel Front", .parent = 0, .position = {0.8f, -0.4f, 0.0f}, .scriptClass = nullptr,
         .physics = {false, DemoPhysics::kSphere, {0.5f}}, .mesh = "Wheel", .material = "Wheel", .scale = {0.6f, 0.6f, 0.6f}},
        {.name = "Wheel Back", .parent = 0, .position = {-0.8f, -0.4f, 0.0f}, .scriptClass = nullptr,
         .physics = {false, DemoPhysics::kSphere, {0.5f}}, .mesh = "Wheel", .material = "Wheel", .scale = {0.6f, 0.6f, 0.6f}},
        {.name = "Ground", .parent = -1, .position = {0.0f, 0.0f, 0.0f}, .scriptClass = nullptr,
         .physics = {false, DemoPhysics::kBox, {100.0f, 1.0f, 10.0f}, {0.0f, -0.5f, 0.0f}}, .mesh = "Ground", .material = "Ground"},
    };
}

// The main camera, the touch controls with their own camera, and the light: nodes 5..13.
std::vector<DemoSceneNode> DemoCamerasControlsAndLightNodes()
{
    return {
        // Looking a little down onto the rider and the ground; its script keeps the rider (node 0)
        // in view at a field of view of 50 degrees. It carries the level's listener.
        {.name = "Main Camera", .parent = -1, .position = {0.0f, 2.0f, -10.0f}, .scriptClass = "DemoFollowCamera", .camera = &kDemoMainCamera, .rotation = {8.0f, 0.0f, 0.0f},
         .tag = kDemoMainCameraTag, .audioListener = true, .guiLayer = true},
        // The touch controls, far above the ride, seen by their own camera: the touch manager, and
        // a four-button direction pad whose centre shows at screen pixel (160, 160) of a 960 x 640
        // screen, its buttons 90 pixels wide, 100 apart (the right one spans x 215..305,
        // y 115..205). The rider finds the pad by its name and steers by it.
        {.name = "Controls Camera", .parent = -1, .position = {0.0f, 50.0f, -10.0f}, .scriptClass = nullptr,
         .camera = &kTouchControlsCamera},
        {.name = "Touch Controls", .parent = -1, .position = {0.0f, 50.0f, 0.0f}, .scriptClass = "TouchController"},
        {.name = "Pad", .parent = -1, .position = {-3.2f, 48.4f, 0.0f}, .scriptClass = "TouchControlVariantF",
         .layer = kDemoTouchControlsLayer},
        {.name = "Pad Left", .parent = 8, .position = {-1.0f, 0.0f, 0.0f}, .scriptClass = "TouchControlVariantE",
         .physics = kTouchButtonBox, .layer = kDemoTouchControlsLayer},
        {.name = "Pad Right", .parent = 8, .position = {1.0f, 0.0f, 0.0f}, .scriptClass = "TouchControlVariantE",
         .physics = kTouchButtonBox, .layer = kDemoTouchControlsLayer},
        {.name = "Pad Up", .parent = 8, .position = {0.0f, 1.0f, 0.0f}, .scriptClass = "TouchControlVariantE",
         .physics = kTouchButtonBox, .layer = kDemoTouchControlsLayer},
        {.name = "Pad Down", .parent = 8, .position = {0.0f, -1.0f, 0.0f}, .scriptClass = "TouchControlVariantE",
         .physics = kTouchButtonBox, .layer = kDemoTouchControlsLayer},
        // Shining down from behind the main camera's left shoulder.
        {.name = "Directional Light", .parent = -1, .position = {0.0f, 3.0f, -5.0f}, .scriptClass = nullptr, .rotation = {50.0f, -30.0f, 0.0f},
         .directionalLight = true},
    };
}

// The body's bones, the back wheel's trail and dust, the sign and the billboard: nodes 14..19.
std::vector<DemoSceneNode> DemoRiderPartsAndPropNodes()
{
    return {
        // The body's bones, at the bind positions of its mesh; the front one turned up a little,
        // so the body shows bent.
        {.name = "Body Back Bone", .parent = 1, .position = {kDemoRiderBodyBoneX[0], 0.0f, 0.0f}, .scriptClass = nullptr},
        {.name = "Body Front Bone", .parent = 1, .position = {kDemoRiderBodyBoneX[1], 0.0f, 0.0f}, .scriptClass = nullptr,
         .rotation = {0.0f, 0.0f, 20.0f}},
        // The back wheel's trail, on the wheel's axle just before its cap (the wheel is 0.15 deep),
        // so the ribbon it leaves is not hidden by the wheel it comes from.
        {.name = "Wheel Back Trail", .parent = 3, .position = {0.0f, 0.0f, -0.2f}, .scriptClass = nullptr, .trail = &kDemoWheelTrail},
        // Dust thrown back and up from where the back wheel meets the ground (the wheel's mesh
        // radius is 0.5 before its scale), left behind in the world as the rider moves on.
        // Its grains bounce off the ground and puff where they die (the puff's node, last).
        {.name = "Wheel Back Dust", .parent = 3, .position = {0.0f, -0.5f, 0.0f}, .scriptClass = nullptr, .rotation = {-30.0f, -90.0f, 0.0f},
         .dust = &kDemoWheelDust, .deathSubEmitter = 38},
        // A round sign by the start, a unit across, behind the rider and to its left, in a reverb
        // zone of its own.
        // It swings on its animator (controller "Sign") and tells its tilt.
        {.name = "Sign", .parent = -1, .position = {-3.0f, 1.6f, 1.5f}, .scriptClass = "DemoSign", .sprite = "Sign",
         .spriteColor = {kDemoSignTint[0], kDemoSignTint[1], kDemoSignTint[2], kDemoSignTint[3]}, .reverbZone = &kDemoSignReverb,
         .animatorController = "Sign"},
        // A billboard up to the right behind the track, showing its procedural material's pattern.
        {.name = "Billboard", .parent = -1, .position = {4.5f, 3.4f, 4.0f}, .scriptClass = nullptr, .mesh = "Billboard",
         .material = "Billboard", .scale = {2.4f, 1.6f, 1.0f}},
    };
}

// The HUD's root, camera, panel and widgets, with the nodes that joined the list after it (the wind, the echo panel, the screen recorder): nodes 20..36.
std::vector<DemoSceneNode> DemoHudNodes()
{
    return {
        // The HUD, far below the ride on a layer of its own: the toolkit's screen root, its event
        // camera and the panel its widgets join (the progress bar, after the wind). Their scripts'
        // fields are the first level's content file's.
        {.name = "HUD", .parent = -1, .position = {0.0f, -100.0f, 0.0f}, .scriptClass = "UIScreenRoot",
         .layer = kDemoHudLayer, .scriptAssembly = kDemoToolkitAssembly},
        // Its debug switch on (the content file): after a tap the toolkit's overlay labels the path
        // of the object hit.
        {.name = "HUD Camera", .parent = 20, .position = {0.0f, 0.0f, 0.0f}, .scriptClass = "UICamera",
         .layer = kDemoHudLayer, .camera = &kHudCamera, .scriptAssembly = kDemoToolkitAssembly},
        {.name = "HUD Panel", .parent = 20, .position = {0.0f, 0.0f, 0.0f}, .scriptClass = "UIPanel",
         .layer = kDemoHudLayer, .scriptAssembly = kDemoToolkitAssembly},
        // The HUD's tappable area in the screen's upper right corner: a trigger box of no depth,
        // 120 x 80 layout pixels (screen pixels on the 640-pixel-high screen) around pixel
        // (860, 540), where tap-hud.input taps it. Its script keeps the screen's rendering size
        // (the data builder's --rendering-size stores another for it to ask for).
        {.name = "HUD Tap Area", .parent = 22, .position = {380.0f, 220.0f, 0.0f}, .scriptClass = "DemoHud",
         .physics = kHudTapBox, .layer = kDemoHudLayer},
        // The level's wind, blowing against the ride (towards -x), bending the wheel's dust back.
        // After the HUD's nodes, so no other node's parent index moves.
        {.name = "Wind", .parent = -1, .position = {0.0f, 2.0f, 0.0f}, .scriptClass = nullptr, .rotation = {0.0f, -90.0f, 0.0f},
         .wind = &kDemoLevelWind},
        // The distance ridden in the HUD's upper left corner: a text label of the panel under the
        // HUD's corner (the last node), its top left corner 10 layout pixels in from the screen's.
        // The rider gives it the built-in dynamic font and sets its text each frame. After the
        // others, so no other node's parent index moves.
        {.name = "HUD Distance", .parent = 40, .position = {10.0f, -10.0f, 0.0f}, .scriptClass = "UITextLabel",
         .layer = kDemoHudLayer, .scriptAssembly = kDemoToolkitAssembly},
        // The HUD's atlas, and a progress bar under the distance label, its left edge in line with
        // the label's (centred on pixel (130, 66) from the screen's top left, under the HUD's
        // corner): a sliced frame 240 x 24 and over it the fill, filled from the left by the ride's
        // progress to its finish (the HUD's script sets it).
        {.name = "HUD Atlas", .parent = 20, .position = {0.0f, 0.0f, 0.0f}, .scriptClass = "UISpriteAtlas",
         .layer = kDemoHudLayer, .scriptAssembly = kDemoToolkitAssembly},
        {.name = "HUD Progress Frame", .parent = 40, .position = {130.0f, -66.0f, 0.0f}, .scriptClass = "UIAtlasSprite",
         .layer = kDemoHudLayer, .scriptAssembly = kDemoToolkitAssembly},
        {.name = "HUD Progress Fill", .parent = 40, .position = {130.0f, -66.0f, 0.0f}, .scriptClass = "UIAtlasSprite",
         .layer = kDemoHudLayer, .scriptAssembly = kDemoToolkitAssembly},
        // A panel up to the left behind the track, which the rider's script makes an echo object
        // and scrolls its checker through an echo tween. Last in the list, so no other node's
        // parent index moves.
        {.name = "Echo Panel", .parent = -1, .position = {-5.0f, 3.6f, 4.0f}, .scriptClass = nullptr, .mesh = "Billboard",
         .material = "Echo Panel", .scale = {2.4f, 1.2f, 1.0f}},
        // The screen recorder, stored switched off (its enabled flag is the record switch), and
        // its record button in the screen's top right corner.
        {.name = "Screen Recorder", .parent = -1, .position = {0.0f, -200.0f, 0.0f}, .scriptClass = "ScreenRecorder",
         .scriptEnabled = false},
        {.name = "Record Button", .parent = -1, .position = {0.0f, -200.0f, 0.0f}, .scriptClass = "RecordButton"},
        // The progress bar's thumb, an upright 8 x 28 stroke the bar moves along its fill, and under
        // the bar the volume slider, its left edge in line with the label's: a sliced frame 160 x 16
        // around view point (90, 106) that takes presses, its fill 152 wide and a 16 x 28 thumb that
        // drag-volume.input drags, both with trigger boxes. The HUD's script makes the frame and the
        // fill a value bar and a slider of the interface volume. All four hang from the HUD's corner
        // (the last node). After the others, so no other node's parent index moves.
        {.name = "HUD Progress Thumb", .parent = 40, .position = {18.0f, -66.0f, 0.0f}, .scriptClass = "UIAtlasSprite",
         .layer = kDemoHudLayer, .scriptAssembly = kDemoToolkitAssembly},
        {.name = "HUD Volume Frame", .parent = 40, .position = {90.0f, -106.0f, 0.0f}, .scriptClass = "UIAtlasSprite",
         .physics = kHudVolumeFrameBox, .layer = kDemoHudLayer,
         .scriptAssembly = kDemoToolkitAssembly},
        {.name = "HUD Volume Fill", .parent = 40, .position = {90.0f, -106.0f, 0.0f}, .scriptClass = "UIAtlasSprite",
         .layer = kDemoHudLayer, .scriptAssembly = kDemoToolkitAssembly},
        {.name = "HUD Volume Thumb", .parent = 40, .position = {166.0f, -106.0f, 0.0f}, .scriptClass = "UIAtlasSprite",
         .physics = kHudVolumeThumbBox, .layer = kDemoHudLayer,
         .scriptAssembly = kDemoToolkitAssembly},
        // The HUD's caption under the volume slider, its left edge in line with the slider's (its
        // top left corner at pixel (10, 128) from the screen's, under the HUD's corner): a label of
        // the panel holding its key in the localisation table, which the HUD's script localises
        // and gives the built-in dynamic font. After the others, so no other node's parent index
        // moves.
        {.name = "HUD Caption", .parent = 40, .position = {10.0f, -128.0f, 0.0f}, .scriptClass = "UITextLabel",
         .layer = kDemoHudLayer,
         .scriptAssembly = kDemoToolkitAssembly},
    };
}

// The nodes added last, each after the others so no parent index moved: the sparks, the dust's puff, the title, the HUD's corner, the 2D disc and ledge, the pause icon, the GUI title and badge: nodes 37 on.
std::vector<DemoSceneNode> DemoLateNodes()
{
    return {
        // Sparks from the sign's top edge (the sign is a unit across), a little before it. Last, so no
        // other node's parent index moves.
        {.name = "Sign Sparks", .parent = 18, .position = {0.0f, 0.45f, -0.05f}, .scriptClass = nullptr, .sparks = &kDemoSignSparks},
        // The puff where a grain of the back wheel's dust dies: the dust's death sub-emitter, in the
        // world where the grains are.
        {.name = "Dust Puff", .parent = -1, .position = {0.0f, 0.0f, 0.0f}, .scriptClass = nullptr, .dust = &kDemoDustPuff},
        // The level's title in the built-in font, centred high over the track between the echo
        // panel and the billboard, behind the rider; its script gives it its text as it starts.
        {.name = "Title", .parent = -1, .position = {0.0f, 3.6f, 4.0f}, .scriptClass = "DemoTitle", .text = &kDemoTitleText},
        // The HUD's upper left corner, which the distance label, the progress bar, the volume
        // slider and the caption hang from: a screen anchor kept on the upper left corner of its
        // panel's screen rectangle, placed again whenever the screen's size changes (at
        // (-480, 320) on the 960 x 640 screen).
        {.name = "HUD Corner", .parent = 22, .position = {-480.0f, 320.0f, 0.0f}, .scriptClass = "UIScreenAnchor", .layer = kDemoHudLayer, .scriptAssembly = kDemoToolkitAssembly},
        // A second sprite of the sign's disc to its right, in the 2D world: it starts 0.6 above
        // the static ledge under it (a 1.2 x 0.2 box, its top at 1.2) and drops onto it, resting
        // with its centre at 1.7; its script logs the landing and, at frame 100, what the 2D
        // world finds where it rests. Last, so no other node's parent index moves.
        {.name = "Disc 2D", .parent = -1, .position = {-1.8f, 2.3f, 1.5f}, .scriptClass = "DemoDisc2D", .sprite = "Sign",
         .spriteColor = {kDemoSignTint[0], kDemoSignTint[1], kDemoSignTint[2], kDemoSignTint[3]}, .physics2D = kDemoDisc2D},
        {.name = "Ledge 2D", .parent = -1, .position = {-1.8f, 1.1f, 1.5f}, .scriptClass = nullptr, .mesh = "Box", .material = "Ground",
         .scale = {1.2f, 0.2f, 0.2f}, .physics2D = kDemoLedge2D},
        // The pause button's icon in the middle of the HUD's tappable area: two upright bars of
        // the HUD's atlas, 12 x 40 layout pixels each, 24 apart. Its animation holds the clip that
        // tilts it and back, which the HUD's script plays when the area is pressed (the area's
        // own scale is its grow's). Last, so no other node's parent index moves.
        {.name = kDemoPauseIconName, .parent = 23, .position = {0.0f, 0.0f, 0.0f}, .scriptClass = nullptr, .layer = kDemoHudLayer,
         .animation = kDemoPauseTiltClip, .animationPlaysAtLoad = false},
        {.name = "HUD Pause Bar Left", .parent = 43, .position = {-12.0f, 0.0f, 0.0f}, .scriptClass = "UIAtlasSprite",
         .layer = kDemoHudLayer, .scriptAssembly = kDemoToolkitAssembly},
        {.name = "HUD Pause Bar Right", .parent = 43, .position = {12.0f, 0.0f, 0.0f}, .scriptClass = "UIAtlasSprite",
         .layer = kDemoHudLayer, .scriptAssembly = kDemoToolkitAssembly},
        // The screen's title, drawn by the main camera's GUI layer at the top centre (the HUD holds
        // the top corners). Last, so no other node's parent index moves.
        {.name = "Screen Title", .parent = -1, .position = {0.5f, 0.95f, 0.0f}, .scriptClass = nullptr, .guiText = &kDemoScreenTitle},
        {.name = "Ride Badge", .parent = -1, .position = {1.0f, 0.0f, 0.0f}, .scriptClass = nullptr, .scale = {0.0f, 0.0f, 0.0f},
         .guiTexture = &kDemoRideBadge},
        // A hill behind the track, below the ground's top: drawn by its terrain, solid by its
        // collider, which its script casts one ray onto at the first frame. Last, so no other
        // node's parent index moves.
        {.name = "Hill", .parent = -1, .position = {-32.0f, -12.0f, 20.0f}, .scriptClass = "DemoHillRay",
         .moreScripts = {{"OrbelEngine.Terrain", {}, kDemoEngineAssembly}}, .terrain = &kDemoHill},
        // The two-player demo: with --net-host its script network-instantiates the rider's ghost.
        {.name = "Net Race", .parent = -1, .position = {0.0f, 0.0f, 0.0f}, .scriptClass = "DemoNetRace"},
    };
}

// Appends one run of nodes, which must start at the index its parents were written for.
void AppendDemoNodes(std::vector<DemoSceneNode>& nodes, size_t firstIndex, std::vector<DemoSceneNode> run)
{
    if (nodes.size() != firstIndex)
    {
        std::fprintf(stderr, "DemoDataWriter: a run of demo nodes starts at %zu, not at %zu\n", nodes.size(), firstIndex);
        std::abort();
    }
    for (DemoSceneNode& node : run)
        nodes.push_back(std::move(node));
}

std::vector<DemoSceneNode> MakeDemoFirstLevelNodes()
{
    std::vector<DemoSceneNode> nodes;
    AppendDemoNodes(nodes, 0, DemoRiderAndGroundNodes());
    AppendDemoNodes(nodes, 5, DemoCamerasControlsAndLightNodes());
    AppendDemoNodes(nodes, 14, DemoRiderPartsAndPropNodes());
    AppendDemoNodes(nodes, 20, DemoHudNodes());
    AppendDemoNodes(nodes, 37, DemoLateNodes());
    AppendDemoNodes(nodes, nodes.size(), DemoCanvasNodes());
    AppendDemoNodes(nodes, nodes.size(), DemoPebbleNodes());
    AppendDemoNodes(nodes, nodes.size(), DemoSpectatorNodes(int(nodes.size())));
    AppendDemoNodes(nodes, nodes.size(), DemoWalkerNodes(int(nodes.size())));
    return nodes;
}

} // namespace

const std::vector<DemoSceneNode>& GetDemoFirstLevelNodes()
{
    static const std::vector<DemoSceneNode> nodes = MakeDemoFirstLevelNodes();
    return nodes;
}

const std::vector<DemoSceneNode>& GetDemoSecondLevelNodes()
{
    static const std::vector<DemoSceneNode> nodes = {
        {"Finish", -1, {50.0f, 0.0f, 0.0f}, nullptr},
        {"Flag", 0, {0.0f, 2.0f, 0.0f}, nullptr},
        {.name = "Main Camera", .parent = -1, .position = {50.0f, 2.0f, -10.0f}, .scriptClass = nullptr, .camera = &kDemoMainCamera,
         .tag = kDemoMainCameraTag},
    };
    return nodes;
}

namespace
{
// The game level's main camera sees everything but the touch controls' and the HUD's layers; the
// HUD's camera only the HUD's.
const DemoCamera kGameMainCamera = {kCameraClearSolidColor, false, 5.0f, 0.0f, ~((1u << kGameTouchControlsLayer) | (1u << kGameHudLayer)),
                                    {0.19f, 0.30f, 0.47f, 1.0f}};
const DemoCamera kGameHudCamera = {kCameraClearDepth, true, 1.0f, 2.0f, 1u << kGameHudLayer, {0.5f, 0.5f, 0.5f, 1.0f}, -10.0f, 10.0f};
const DemoCamera kGameControlsCamera = {kCameraClearNothing, true, 3.2f, 1.0f, 1u << kGameTouchControlsLayer};

// A box of the unit mesh and collider (the scale sizes both), on a layer.
DemoSceneNode GameBox(const char* name, int parent, float x, float y, float sx, float sy, unsigned layer)
{
    return {.name = name, .parent = parent, .position = {x, y, 0.0f}, .scriptClass = nullptr,
            .physics = {false, DemoPhysics::kBox, {1.0f, 1.0f, 1.0f}}, .mesh = "Box", .layer = layer, .material = "Wheel",
            .scale = {sx, sy, 3.0f}};
}

// Ground from a closed outline in the level's XY plane (clockwise, so the ground's top runs
// left to right), extruded depth units deep about z 0 and built with its mesh collider of the
// same depth as the level loads. Its stored fields: the outline, no marked points, the shown
// mesh's and the collider's parts and depths, no edge chain, corners over 35 degrees hard, the
// level tools' handle size and snap distance, and a quarter texture repeat a unit on every part.
DemoSceneNode GameOutlineGround(const char* name, unsigned layer, const char* material, const std::vector<std::array<float, 2>>& outline,
                                float depth)
{
    using F = DemoScriptField;
    std::vector<F> fields = {F::Int(int(outline.size()))};
    for (const auto& point : outline)
    {
        fields.push_back(point[0]);
        fields.push_back(point[1]);
    }
    fields.push_back(F::Int(0));
    for (int part = 0; part < 2; ++part)
        fields.insert(fields.end(), {F::Bool(true), F::Bool(true), F::Bool(true), depth, depth * 0.5f, F::Bool(true)});
    fields.insert(fields.end(), {F::None(), 35.0f, 0.2f, 5.0f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f});
    return {.name = name, .parent = -1, .position = {0.0f, 0.0f, 0.0f}, .scriptClass = "ProceduralMeshBuilder",
            .physics = {.collider = DemoPhysics::kBuiltMesh}, .scriptFields = std::move(fields), .layer = layer, .material = material,
            .meshBuiltAtLoad = true};
}

// Stored references to nothing.
std::vector<DemoScriptField> NoneFields(int count)
{
    return std::vector<DemoScriptField>(size_t(count), DemoScriptField::None());
}

// A button tint at its defaults: no target, the hover, pressed and disabled colours, 0.2 s.
std::vector<DemoScriptField> TintFields()
{
    using F = DemoScriptField;
    return {F::None(), F(225.0f / 255.0f), F(200.0f / 255.0f), F(150.0f / 255.0f), F(1.0f),
            F(183.0f / 255.0f), F(163.0f / 255.0f), F(123.0f / 255.0f), F(1.0f), F(0.5f), F(0.5f), F(0.5f), F(1.0f), F(0.2f)};
}

// A name that lives as long as the node tables and stored fields do.
const char* KeptName(const std::string& name)
{
    static std::deque<std::string> names;
    names.push_back(name);
    return names.back().c_str();
}

// A list of run records as a level record stores its combination goal: each combo's tricks (the
// fields of their trick records), flip counts of the two kinds, spins and its content flag.
void AddComboGoalFields(std::vector<DemoScriptField>& fields, const DemoComboGoal& goal)
{
    using F = DemoScriptField;
    fields.push_back(F::Int(int(goal.runs.size())));
    for (const DemoComboRun& run : goal.runs)
    {
        fields.push_back(F::Int(int(run.trickIds.size())));
        for (int id : run.trickIds)
        {
            const DemoGoalTrick& t = *FindDemoGoalTrick(id);
            for (const F& f : {F::Int(t.id), F::String(t.name), F::String(t.clipBase), F::Bool(t.flagA), F::Bool(t.linked),
                               F::Int(t.points), F(t.startSpeed), F(t.endSpeed), F(t.loopSpeed), F::Int(t.chainMark)})
                fields.push_back(f);
        }
        for (const F& f : {F::Int(run.kindThreeCount), F::Int(run.kindTwoCount), F::Int(run.spins), F::Bool(true)})
            fields.push_back(f);
    }
}

// The store: no scene to return to; the catalogue's 50 records (the title, scene, list value,
// world and stars of DemoGameCatalogue, the combination goals' texts and run lists of
// DemoComboGoals, the thresholds of the two measured goals — best combo, run score — at tiers 1
// to 3); the rider option off; the three collider gates open.
std::vector<DemoScriptField> StoreFields()
{
    using F = DemoScriptField;
    std::vector<F> fields = {F::String(""), F::Int(kGameLevelCount)};
    for (int i = 0; i < kGameLevelCount; ++i)
    {
        const int level = i + 1;
        const auto goals = GetLevelComboGoals(level);
        fields.push_back(F::String(GameLevelTitle(level)));
        fields.push_back(F::String(KeptName(GameLevelScene(level))));
        fields.push_back(F::Int(3));
        for (const DemoComboGoal& goal : goals)
            fields.push_back(F::String(KeptName(goal.text)));
        for (const DemoComboGoal& goal : goals)
            AddComboGoalFields(fields, goal);
        for (const F& f : {F::Int(GameLevelListValue(level)), F::Int(GameLevelWorld(level)), F::Int(3), F::Int(1500), F::Int(4000),
                           F::Int(8000), F::Int(3), F::Int(3000), F::Int(8000), F::Int(15000), F::Int(GameLevelStars(level))})
            fields.push_back(f);
    }
    // A bool array: its count, then one byte per element padded to four (three true bytes).
    fields.push_back(F::Bool(false));
    fields.push_back(F::Int(3));
    fields.push_back(F::Int(0x00010101));
    return fields;
}

// A HUD object under the HUD's panel: its script (null for none) of the widget toolkit.
DemoSceneNode GameHud(const char* name, int parent, float x, float y, const char* toolkitClass, std::vector<DemoScriptField> fields = {})
{
    return {.name = name, .parent = parent, .position = {x, y, 0.0f}, .scriptClass = toolkitClass, .scriptFields = std::move(fields),
            .layer = kGameHudLayer, .scriptAssembly = toolkitClass ? kDemoToolkitAssembly : nullptr};
}

// The stored fields of a game HUD label, 24 pixels high, in the built-in font.
std::vector<DemoScriptField> GameLabelFields(const char* text, int width, int height)
{
    return HudLabelFields(text, width, height, 24, DemoScriptField::BuiltinFont());
}

// A HUD panel stored faded out (opacity 0): nothing under it shows or takes touches until its
// alpha rises.
std::vector<DemoScriptField> FadedPanelFields()
{
    std::vector<DemoScriptField> fields = HudPanelFields();
    fields[UnanchoredRectFields().size() + 8] = DemoScriptField(0.0f);
    return fields;
}

// A widget's stored fields with its depth changed: within a panel a widget of higher depth draws
// later, over those of lower depth.
std::vector<DemoScriptField> WidgetAtDepth(std::vector<DemoScriptField> fields, int depth)
{
    fields[UnanchoredRectFields().size() + 7] = DemoScriptField::Int(depth);
    return fields;
}

// A panel of the level flow's, stored switched off: the level flow shows it when it is wanted.
DemoSceneNode HiddenGamePanel(const char* name, int parent, float y)
{
    DemoSceneNode node = GameHud(name, parent, 0.0f, y, "UIPanel", HudPanelFields());
    node.scriptEnabled = false;
    return node;
}

// The light feeder's stored fields at their defaults: a pool of 32 tweens made, engine lights
// kept, ranking 1 unit ahead, ambient at half, feeding on; no extra float (0.5) or colour
// (1, 0.5, 0.1, 1), unit light scales, vertex lights not fed; nothing written yet.
std::vector<DemoScriptField> LightFeederFields()
{
    using F = DemoScriptField;
    return {F::Bool(true), F::Int(32), F::Bool(true), F(1.0f), F(0.5f), F::Bool(true), F(1.0f), F::Bool(false), F(0.5f),
            F::Bool(false), F(1.0f), F(0.5f), F(0.1f), F(1.0f), F::Bool(false), F(1.0f), F::Bool(false), F(1.0f),
            F(0.0f), F(0.0f), F(0.0f), F(0.0f), F(0.0f)};
}

// The level's light feeding: the light feeder on the main camera, the ground in the material
// whose shader reads the main light and ambient the feeder writes.
void AddGameLightFeeding(std::vector<DemoSceneNode>& list)
{
    for (DemoSceneNode& node : list)
    {
        if (node.name == std::string("Main Camera"))
            node.moreScripts.push_back({"LightShaderFeeder", LightFeederFields()});
        const bool builtGround = node.meshBuiltAtLoad && node.material != nullptr && node.material == std::string("Ground");
        if ((node.mesh != nullptr && node.mesh == std::string("Ground")) || builtGround)
            node.material = "Fed Ground";
    }
}

// A distance trail's stored fields: its look (the material, `halfWidth` units to each side fading
// to nothing over its age, white fading out, alive for `lifetime` seconds, facing the camera),
// emission on or off, 50 points, a point every `spacing` units.
std::vector<DemoScriptField> DistanceTrailFields(const char* material, float lifetime, float spacing, float halfWidth = 0.05f,
                                                 bool emitting = false)
{
    using F = DemoScriptField;
    std::vector<F> fields = {F::MaterialNamed(material)};
    // The width curve: two keys (time, value, in and out slopes), clamped at both ends.
    for (const F& f : {F::Int(2), F(0.0f), F(halfWidth), F(0.0f), F(-halfWidth), F(1.0f), F(0.0f), F(-halfWidth), F(0.0f), F::Int(2),
                       F::Int(2)})
        fields.push_back(f);
    // The colour gradient: eight RGBA byte keys (white, then white with no alpha), eight colour
    // and eight alpha times in 65535ths, two keys of each.
    fields.push_back(F::Int(int(0xFFFFFFFFu)));
    fields.push_back(F::Int(0x00FFFFFF));
    for (int i = 0; i < 6; ++i)
        fields.push_back(F::Int(0));
    for (int times = 0; times < 2; ++times)
    {
        fields.push_back(F::Int(int(0xFFFF0000u)));
        for (int i = 0; i < 3; ++i)
            fields.push_back(F::Int(0));
    }
    fields.push_back(F::Int(0x0202));
    for (const F& f : {F(lifetime), F::Bool(false), F::Bool(false), F(0.0f), F::Bool(false), F(0.0f), F(0.0f), F(0.0f), F::Bool(false),
                       F::Bool(emitting), F::Int(50), F(spacing)})
        fields.push_back(f);
    return fields;
}

// The rider's two trails, which its trail gate drives: one behind the rider's back while it flies,
// one at the rear wheel while it pedals on the ground.
void AddRiderTrails(std::vector<DemoSceneNode>& list)
{
    int rider = -1;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == std::string("Rider"))
            rider = int(i);
    list.push_back({.name = "RiderTrailA", .parent = rider, .position = {-0.6f, 0.6f, 0.0f}, .scriptClass = "DistanceTrail",
                    .scriptFields = DistanceTrailFields("Wheel", 1.0f, 0.1f), .scriptAssembly = kDemoUtilitiesAssembly});
    list.push_back({.name = "RiderTrailB", .parent = rider, .position = {-0.8f, -0.7f, 0.0f}, .scriptClass = "DistanceTrail",
                    .scriptFields = DistanceTrailFields("Wheel", 0.5f, 0.1f), .scriptAssembly = kDemoUtilitiesAssembly});
}

// Pale grains thrown back and up from under the rear wheel, fading as they rise and left behind
// in the world as the rider moves on (no collisions, no wind in the game's levels).
const DemoDust kGameWheelDust = {30.0f, 0.5f, 1.0f, 0.12f, {215, 200, 170, 200}, 5, 0.1f, 1.0f, 0.0f};

// The rider's dust, just behind the rear wheel where it meets the ground (the wheel at (-0.8, -0.4) of
// the rider, radius 0.35), thrown backwards and 30 degrees up; it emits while the main camera is
// within the distance switch's reach.
void AddRiderDust(std::vector<DemoSceneNode>& list)
{
    int rider = -1, camera = -1;
    for (size_t i = 0; i < list.size(); ++i)
    {
        if (list[i].name == std::string("Rider"))
            rider = int(i);
        if (list[i].name == std::string("Main Camera"))
            camera = int(i);
    }
    list.push_back({.name = "RiderDust", .parent = rider, .position = {-1.15f, -0.7f, 0.0f}, .scriptClass = "EmissionByDistance",
                    .scriptFields = {DemoScriptField::TransformOf(camera), DemoScriptField(32.0f)}, .rotation = {-30.0f, -90.0f, 0.0f},
                    .dust = &kGameWheelDust, .scriptAssembly = kDemoUtilitiesAssembly});
}

// A two-state button drawn by toolkit sprites (the game's TouchControlVariantH): as a plain one
// touched on its own box, with the sprites of nodes `up` and `down` as its two looks.
std::vector<DemoScriptField> ToolkitButtonFields(const char* name, int self, int up, int down)
{
    std::vector<DemoScriptField> fields = TouchButtonFields(name, self);
    const size_t upField = fields.size() - 6;
    fields[upField] = DemoScriptField::GameObjectOf(up);
    fields[upField + 1] = DemoScriptField::GameObjectOf(down);
    return fields;
}

// The stick's stored fields (the game's TouchControlVariantG): its name, the knob as the moving
// part and its box, the stick itself as the base; always shown, no touch zone, the origin where
// the finger lands, a drag radius of 50 pixels, unit axes without a dead zone; nothing touched.
std::vector<DemoScriptField> ToolkitStickFields(const char* name, int self, int knob)
{
    using F = DemoScriptField;
    std::vector<F> fields = {F::None(), F::None(), 0.0f, 0.0f, 0.0f, F::String(name), F::GameObjectOf(knob), F::GameObjectOf(self),
                             F::GameObjectOf(knob), F::Int(0), F::Bool(true), F::Bool(false), 0.0f, 0.0f, 1.0f, 1.0f};
    for (int i = 0; i < 6; ++i)
        fields.push_back(F::Bool(false));
    for (const F& f : {F(50.0f), F(0.2f), F(1.0f), F(1.0f), F(0.0f), F(0.0f), F(1.0f), F(1.0f), F(2500.0f), F(0.0f), F(0.0f), F(0.0f),
                       F(0.0f), F(0.0f), F(0.0f), F(0.0f), F(0.0f), F::Bool(false), F(0.0f), F(0.0f), F(0.0f), F(0.0f),
                       F::Bool(true), F::Bool(true), F(0.0f), F::Int(0), F::None()})
        fields.push_back(f);
    return fields;
}

// The on-screen controls drawn on their own layer by the toolkit, under a panel in pixels about
// the controls' camera: each ride and run button (but the record-stop button, shown only while
// recording) an outline while up and filled while pressed, with the icon of what it does on top
// in both looks; the stick, left of the screen's centre 140 pixels above the bottom, a ring whose
// knob follows the finger, with the lean back and lean forward arrows at its left and right.
std::vector<DemoScriptField> SlideTweenFields(int from, int to);

// A square sprite of the on-screen controls' layer from `atlas`, `size` pixels, switched on or
// off as stored.
DemoSceneNode ControlSprite(const char* name, int parent, float x, float y, int atlas, const char* look, int size, int depth, bool enabled)
{
    return {.name = name, .parent = parent, .position = {x, y, 0.0f}, .scriptClass = "UIAtlasSprite",
            .scriptFields = HudSpriteFields(atlas, look, size, size, depth, 0, 1.0f), .layer = kGameTouchControlsLayer,
            .scriptEnabled = enabled, .scriptAssembly = kDemoToolkitAssembly};
}

// A control group's slide-in tween, stored switched off with the group in place: played back, it
// moves the group to `out` (pixels beside its place) in 0.3 s on unscaled time (the controls go
// while time stands still in a pause), played forward it brings the group back.
std::vector<DemoScriptField> ControlGroupTweenFields(float outX, float outY)
{
    std::vector<DemoScriptField> fields = SlideTweenFields(-1, -1);
    fields.resize(fields.size() - 3, DemoScriptField::None());
    fields[8] = DemoScriptField(0.3f);
    for (const DemoScriptField& f : {DemoScriptField(outX), DemoScriptField(outY), DemoScriptField(0.0f), DemoScriptField(0.0f),
                                     DemoScriptField(0.0f), DemoScriptField(0.0f), DemoScriptField::Bool(false)})
        fields.push_back(f);
    return fields;
}

void AddDrawnControls(std::vector<DemoSceneNode>& list)
{
    int atlas = -1;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == std::string("HUD Atlas"))
            atlas = int(i);
    auto add = [&list](DemoSceneNode node) {
        list.push_back(std::move(node));
        return int(list.size()) - 1;
    };
    auto sprite = [&](const char* name, int parent, float x, float y, const char* look, int size, int depth, bool enabled) {
        return add(ControlSprite(name, parent, x, y, atlas, look, size, depth, enabled));
    };
    const int panel = add({.name = "Controls Panel", .parent = -1, .position = {0.0f, 50.0f, 0.0f}, .scriptClass = "UIPanel",
                           .scriptFields = HudPanelFields(), .layer = kGameTouchControlsLayer, .scale = {0.01f, 0.01f, 0.01f},
                           .scriptAssembly = kDemoToolkitAssembly});
    // The two groups the ride controls slide away under a panel and back (their names are the
    // ride controls'): the left one (restart, mode, stick) leaves to the left, the right one
    // (pedal, throttle, pause, menu) to the right.
    auto group = [&](const char* name, float outX) {
        return add({.name = name, .parent = panel, .position = {0.0f, 0.0f, 0.0f}, .scriptClass = nullptr,
                    .layer = kGameTouchControlsLayer,
                    .moreScripts = {{"PositionTween", ControlGroupTweenFields(outX, 0.0f), kDemoToolkitAssembly, false}}});
    };
    const int leftGroup = group("ControlsA", -600.0f), rightGroup = group("ControlsB", 600.0f);
    // The HUD's controls along the bottom and the mode icons are ride-control widgets too (the ride
    // controls switch their touch boxes off and on with the groups): each joins the group of its
    // side, on the controls' layer at the same place, so it leaves and comes back with the others.
    for (DemoSceneNode& node : list)
    {
        const std::string name = node.name != nullptr ? node.name : "";
        if (name.rfind("HudControl", 0) != 0 && name != "ControlIconB" && name != "StateIconB")
            continue;
        node.parent = node.position[0] < 0.0f ? leftGroup : rightGroup;
        node.layer = kGameTouchControlsLayer;
    }
    static const struct
    {
        const char* name;
        const char* up;
        const char* down;
        const char* icon;
        const char* iconNode;
    } kDrawnButtons[] = {{"PedalButton", "PedalButtonUp", "PedalButtonDown", "Icon Pedal", "PedalButtonIcon"},
                         {"ThrottleButton", "ThrottleButtonUp", "ThrottleButtonDown", "Icon Throttle", "ThrottleButtonIcon"},
                         {"RestartButton", "RestartButtonUp", "RestartButtonDown", "Icon Restart", "RestartButtonIcon"},
                         {"ModeButton", "ModeButtonUp", "ModeButtonDown", "Icon Mode", "ModeButtonIcon"},
                         {"PauseButton", "PauseButtonUp", "PauseButtonDown", "Icon Pause", "PauseButtonIcon"},
                         {"MenuButton", "MenuButtonUp", "MenuButtonDown", "Icon Menu", "MenuButtonIcon"}};
    for (const auto& drawn : kDrawnButtons)
    {
        int button = -1;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].name == std::string(drawn.name))
                button = int(i);
        if (button < 0)
            continue;
        const float x = list[size_t(button)].position[0] * 100.0f, y = (list[size_t(button)].position[1] - 50.0f) * 100.0f;
        const int side = x < 0.0f ? leftGroup : rightGroup;
        const int up = sprite(drawn.up, side, x, y, "Bar Frame", 90, 1, true);
        const int down = sprite(drawn.down, side, x, y, "Bar Fill", 90, 1, false);
        // The icon under the up look, so that it goes and comes with the button's looks.
        sprite(drawn.iconNode, up, 0.0f, 0.0f, drawn.icon, 56, 2, true);
        list[size_t(button)].scriptClass = "TouchControlVariantH";
        list[size_t(button)].scriptFields = ToolkitButtonFields(drawn.name, button, up, down);
    }
    const int stick = int(list.size());
    add({.name = "Stick", .parent = leftGroup, .position = {-180.0f, -180.0f, 0.0f}, .scriptClass = "TouchControlVariantG",
         .scriptFields = ToolkitStickFields("Stick", stick, stick + 2), .layer = kGameTouchControlsLayer});
    sprite("StickRing", stick, 0.0f, 0.0f, "Bar Frame", 120, 2, true);
    const int knob = sprite("StickKnob", stick, 0.0f, 0.0f, "Bar Fill", 60, 3, true);
    list[size_t(knob)].physics = {.collider = DemoPhysics::kBox, .size = {100.0f, 100.0f, 10.0f}, .trigger = true};
    // After the knob, which the stick's fields name as its second node on.
    sprite("StickLeanBack", stick, -95.0f, 0.0f, "Icon Lean Back", 44, 2, true);
    sprite("StickLeanForward", stick, 95.0f, 0.0f, "Icon Lean Forward", 44, 2, true);
}

// The parts of a game level's node table as they are added: the list and the nodes that later
// parts name by index.
struct GameLevelParts
{
    std::vector<DemoSceneNode> list;
    int world = 1;
    int rider = -1, front = -1, rear = -1, figure = -1, bodyParent = -1, levelFlow = -1, hud = -1, panel = -1, atlas = -1, pause = -1,
        pauseFade = -1, levelMenuPanel = -1, end = -1, hips = -1;
    int endButtons[8] = {};
    int Add(DemoSceneNode node)
    {
        list.push_back(std::move(node));
        return int(list.size()) - 1;
    }
};

// A HUD control's touch box.
const DemoPhysics kGameHudControlBox = {.collider = DemoPhysics::kBox, .size = {60.0f, 60.0f, 0.0f}, .trigger = true};
// An end-panel button's touch box, as large as its frame: 100 x 80 pixels, 10 apart in the row.
const DemoPhysics kEndButtonBox = {.collider = DemoPhysics::kBox, .size = {100.0f, 80.0f, 0.0f}, .trigger = true};

// The end-panel buttons an ordinary level stores shown: the menu (3), resume (6) and levels (7)
// buttons.
const bool kEndButtonShown[8] = {false, false, true, false, false, true, true, false};

// The rider and bike with their parts, and the crash effect.
void AddGameRider(GameLevelParts& p)
{
    auto add = [&p](DemoSceneNode node) { return p.Add(std::move(node)); };
    // The rider and bike: one rigid body, kinematic until the ride starts, carrying the
    // rider's behaviours. The wheels (radius 0.35) stand on the ground's top at y 0. They stand
    // in a line along the ride, so only the body's constraints hold it upright: they keep it in
    // the side-view plane (position frozen along z, rotation about x and y; the rig's restore
    // sets the same on it as the rider's body, and its crash tumble frees them). Without them the
    // smallest lean grew on long rides until it tipped.
    const int rider = p.rider = add({.name = "Rider", .parent = -1, .position = {0.0f, 0.75f, 0.0f}, .scriptClass = "RiderPhysics",
                           .physics = {.body = true, .kinematic = true, .constraints = 8 | 16 | 32},
                           .moreScripts = {{"RiderState", NoneFields(8)}, {"RideControls", NoneFields(8)}, {"RiderRig"},
                                           {"RiderAnimation"}, {"RunScoreKeeper"}, {"TrickAnimator"}, {"RideSound"},
                                           {"ProgressData"}, {"TrailQualityGate"}, {"LevelAchievements"}, {"PhysicsSetup"}}});
    // Each wheel is turned so that its forward axis points along the ride (+x), where the
    // drive pushes; its disc, turned back, faces the camera.
    const int front = p.front = add({.name = "FrontWheel", .parent = rider, .position = {0.8f, -0.4f, 0.0f}, .scriptClass = nullptr,
                           .physics = {.collider = DemoPhysics::kSphere, .size = {0.35f}, .material = "Ride Grip"}, .rotation = {0.0f, 90.0f, 0.0f}});
    const int rear = p.rear = add({.name = "RearWheel", .parent = rider, .position = {-0.8f, -0.4f, 0.0f}, .scriptClass = nullptr,
                          .physics = {.collider = DemoPhysics::kSphere, .size = {0.35f}, .material = "Ride Grip"}, .rotation = {0.0f, 90.0f, 0.0f}});
    for (int wheel : {front, rear})
        add({.name = wheel == front ? "FrontWheelDisc" : "RearWheelDisc", .parent = wheel, .position = {0.0f, 0.0f, 0.0f},
             .scriptClass = nullptr, .mesh = "Wheel", .material = "Wheel", .rotation = {0.0f, -90.0f, 0.0f},
             .scale = {0.7f, 0.7f, 0.7f}});
    add({"FrontWheelProbe", front, {0.0f, 0.0f, 0.0f}, nullptr});
    add({"RearWheelProbe", rear, {0.0f, 0.0f, 0.0f}, nullptr});
    add({"FrontPointProbe", rider, {1.0f, -0.2f, 0.0f}, nullptr});
    add({"RearPointProbe", rider, {-1.0f, -0.2f, 0.0f}, nullptr});
    const int bodyParent = p.bodyParent = add({"BikeBodyParent", rider, {0.0f, 0.0f, 0.0f}, nullptr});
    add({.name = "BikeBody", .parent = bodyParent, .position = {0.0f, 0.1f, 0.0f}, .scriptClass = nullptr,
         .physics = {false, DemoPhysics::kBox, {1.0f, 1.0f, 1.0f}}, .mesh = "Box", .material = "Rider Body",
         .scale = {1.6f, 0.3f, 0.4f}});
    // The rider figure holds its idle pose; its torso and head report touching the level.
    const int figure = p.figure = add({.name = "RiderFigure", .parent = rider, .position = {0.0f, 0.7f, 0.0f}, .scriptClass = nullptr,
                            .animation = "Idle"});
    const DemoPhysics torsoBox = {.collider = DemoPhysics::kBox, .size = {1.0f, 1.0f, 1.0f}, .trigger = true};
    add({.name = "RiderTorso", .parent = figure, .position = {0.0f, 0.3f, 0.0f}, .scriptClass = "CrashContactRelay",
         .physics = torsoBox, .mesh = "Box", .material = "Rider Body", .scale = {0.35f, 0.7f, 0.3f}});
    const DemoPhysics headSphere = {.collider = DemoPhysics::kSphere, .size = {0.2f}, .trigger = true};
    add({.name = "RiderHead", .parent = figure, .position = {0.0f, 0.85f, 0.0f}, .scriptClass = "CrashContactRelay",
         .physics = headSphere, .mesh = "Wheel", .material = "Wheel", .scale = {0.4f, 0.4f, 0.4f}});
    // The crash effect follows the tumbling body (target mode 0: the second name) and draws a
    // streak behind it, a third of a unit wide: its trail is stored off and emitting, so it draws
    // only while the rider state shows it, from the crash to the reset.
    add({.name = "CrashEffect", .parent = -1, .position = {0.0f, -50.0f, 0.0f}, .scriptClass = "EffectFollower",
         .scriptFields = {DemoScriptField(0.0f), DemoScriptField::Int(0), DemoScriptField::Bool(true)},
         .moreScripts = {{"DistanceTrail", DistanceTrailFields("Wheel", 1.0f, 0.1f, 0.15f, true), kDemoUtilitiesAssembly, false}}});
}

// How far the level's camera stands behind the rider's plane (its follow script keeps that
// depth at rest and falls farther back with speed).
const float kGameCameraDistance = 12.0f;

// The level's camera, light, store and level flow.
void AddGameCameraLightStoreAndFlow(GameLevelParts& p)
{
    auto add = [&p](DemoSceneNode node) { return p.Add(std::move(node)); };
    add({.name = "Main Camera", .parent = -1, .position = {0.0f, 2.5f, -kGameCameraDistance}, .scriptClass = "FollowCamera",
         .camera = &kGameMainCamera, .rotation = {6.0f, 0.0f, 0.0f}, .tag = kDemoMainCameraTag, .audioListener = true});
    add({.name = "Directional Light", .parent = -1, .position = {0.0f, 3.0f, -5.0f}, .scriptClass = nullptr,
         .rotation = {50.0f, -30.0f, 0.0f}, .directionalLight = true});
    add({.name = "SaveData", .parent = -1, .position = {0.0f, -300.0f, 0.0f}, .scriptClass = "SaveData",
         .scriptFields = StoreFields()});
    // The level flow with its own collider (a trigger far below the ride); its stored fields are
    // the three goal notification requests, none set.
    p.levelFlow = add({.name = "LevelFlow", .parent = -1, .position = {0.0f, -300.0f, 0.0f}, .scriptClass = "LevelFlowController",
         .physics = {.collider = DemoPhysics::kBox, .size = {1.0f, 1.0f, 1.0f}, .trigger = true},
         .scriptFields = {DemoScriptField::Bool(false), DemoScriptField::Bool(false), DemoScriptField::Bool(false)}});
}

std::vector<DemoScriptField> TextureQuadFields(const char* texture, int width, int height, int depth);

// The HUD's root, cameras, panel, atlas and the widgets the level flow finds by name.
void AddGameHud(GameLevelParts& p)
{
    auto add = [&p](DemoSceneNode node) { return p.Add(std::move(node)); };
    const DemoPhysics& controlBox = kGameHudControlBox;
    // The HUD, far below the ride on its own layer: the toolkit's screen root, its event camera,
    // its panel and atlas, then the widgets the level flow finds by name (positions in layout
    // pixels from the screen's centre).
    const int hud = p.hud = add({.name = "HUD", .parent = -1, .position = {0.0f, -100.0f, 0.0f}, .scriptClass = "UIScreenRoot",
                         .scriptFields = kHudRootFields, .layer = kGameHudLayer, .scriptAssembly = kDemoToolkitAssembly});
    add({.name = "HUD Camera", .parent = hud, .position = {0.0f, 0.0f, 0.0f}, .scriptClass = "UICamera",
         .scriptFields = HudEventCameraFields(), .layer = kGameHudLayer, .camera = &kGameHudCamera,
         .scriptAssembly = kDemoToolkitAssembly});
    const int panel = p.panel = add(GameHud("HUD Panel", hud, 0.0f, 0.0f, "UIPanel", HudPanelFields()));
    const int atlas = p.atlas = add(GameHud("HUD Atlas", hud, 0.0f, 0.0f, "UISpriteAtlas", HudMaterialAtlasFields(GetGameHudAtlasSprites(), "Game HUD Atlas")));
    // The run's score in the upper left corner.
    add(GameHud("HudRoot", panel, -470.0f, 310.0f, "UITextLabel", GameLabelFields("0", 300, 40)));
    // The HUD's controls: those with a sprite carry a touch box too.
    static const char* const kControls[11] = {"HudControl1", "HudControl2", "HudControl3", "HudControl4", "HudControl5", "HudControl6",
                                              "HudControl7", "HudControl8", "HudControl9", "HudControl10", "HudControl11"};
    const bool kWithSprite[11] = {true, true, false, true, true, false, true, true, false, true, true};
    // The last two are the first icons of the rider's and the controls' mode pairs, shown as
    // the first mode set, which the level starts in.
    for (int i = 0; i < 11; ++i)
    {
        const char* look = i == 9 ? "RiderModeA1" : i == 10 ? "ControlModeA1" : "Bar Frame";
        DemoSceneNode control = GameHud(kControls[i], panel, -400.0f + 80.0f * float(i), -280.0f, kWithSprite[i] ? "UIAtlasSprite" : nullptr,
                                        kWithSprite[i] ? HudSpriteFields(atlas, look, 60, 60, 2, i >= 9 ? 0 : 1, 1.0f) : std::vector<DemoScriptField>{});
        if (kWithSprite[i])
            control.physics = controlBox;
        add(std::move(control));
    }
    add(GameHud("ControlIconB", panel, 400.0f, -200.0f, "UIAtlasSprite", HudSpriteFields(atlas, "ControlModeB1", 20, 20, 3, 0, 1.0f)));
    add(GameHud("StateIconB", panel, 360.0f, -200.0f, "UIAtlasSprite", HudSpriteFields(atlas, "RiderModeB1", 20, 20, 3, 0, 1.0f)));
    add(GameHud("TutorialSwitchA", panel, 0.0f, 0.0f, "UIButtonTint", TintFields()));
    add(GameHud("TutorialSwitchB", panel, 0.0f, 0.0f, "UIButtonTint", TintFields()));
    add(GameHud("RunButton", panel, 400.0f, 200.0f, "UIButtonTint", TintFields()));
    add(GameHud("StartFade", panel, 0.0f, 0.0f, "UIAtlasSprite", HudSpriteFields(atlas, "Bar Fill", 20, 20, 1, 0, 1.0f)));
    add(GameHud("TrickListAnchor", panel, 0.0f, 200.0f, nullptr));
    add(GameHud("TrickList", panel, 0.0f, 200.0f, "UITextLabel", GameLabelFields("", 600, 40)));
    add(GameHud("ComboPoints", panel, 0.0f, 160.0f, "UITextLabel", GameLabelFields("", 300, 40)));
    // The message line and where it goes.
    add(GameHud("MessageAnchor", panel, 0.0f, 100.0f, nullptr));
    const int messageLine = add(GameHud("MessageLine", panel, 0.0f, 100.0f, "UITextLabel", GameLabelFields("", 600, 40)));
    // The band under the message, within the line: stored off, it is switched on as a message
    // shows (while the ride controls are shown) and fades in and out with the line.
    DemoSceneNode underlay = GameHud("MessageUnderlay", messageLine, 300.0f, -20.0f, "UITextureQuad", TextureQuadFields("MessageUnderlay", 640, 44, -1));
    underlay.scriptEnabled = false;
    add(std::move(underlay));
}

// The pause, hint, level menu, info, record and end panels with the end buttons.
void AddGameLevelPanels(GameLevelParts& p)
{
    auto add = [&p](DemoSceneNode node) { return p.Add(std::move(node)); };
    const int rider = p.rider;
    const int hud = p.hud;
    const DemoPhysics& controlBox = kGameHudControlBox;
    // The panels, hidden until the level flow shows them (their tweens are the level flow's to add).
    const int pause = p.pause = add(HiddenGamePanel("PausePanel", hud, 0.0f));
    // The pause panel's fade: a panel of its own within it, stored faded out, whose alpha tween
    // the level flow plays; the resume button under it takes touches only while it shows.
    p.pauseFade = add(GameHud("PauseTween", pause, 0.0f, 0.0f, "UIPanel", FadedPanelFields()));
    const int hint = add(HiddenGamePanel("HintPanel", hud, 0.0f));
    const int hintMover = add(GameHud("HintMover", hint, 0.0f, -400.0f, nullptr));
    DemoSceneNode hintClose = GameHud("HintClose", hintMover, 200.0f, 0.0f, "UITextLabel", GameLabelFields("OK", 80, 40));
    hintClose.physics = controlBox;
    add(std::move(hintClose));
    DemoSceneNode levelMenu = HiddenGamePanel("LevelMenuPanel", hud, -700.0f);
    levelMenu.moreScripts = {{"LevelMenu"}};
    const int levelMenuPanel = p.levelMenuPanel = add(std::move(levelMenu));
    add(GameHud("LevelMenuHidden", hud, 0.0f, -700.0f, nullptr));
    add(GameHud("LevelMenuShown", hud, 0.0f, 0.0f, nullptr));
    const int infoPanel = add(HiddenGamePanel("InfoPanel", hud, 0.0f));
    add(GameHud("InfoTitle", infoPanel, 0.0f, 60.0f, "UITextLabel", GameLabelFields("", 400, 40)));
    add(GameHud("InfoBody", infoPanel, 0.0f, 0.0f, "UITextLabel", GameLabelFields("", 400, 80)));
    add(HiddenGamePanel("RecordPanel", hud, 0.0f));
    const int end = p.end = add(HiddenGamePanel("EndPanel", hud, 700.0f));
    add(GameHud("EndPanelHidden", hud, 0.0f, 700.0f, nullptr));
    add(GameHud("EndPanelShown", hud, 0.0f, 0.0f, nullptr));
    static const char* const kEndButtons[8] = {"EndButton1", "EndButton2", "EndButton3", "EndButton4",
                                               "EndButton5", "EndButton6", "EndButton7", "EndButton8"};
    // In a row 110 pixels apart, 100 below the screen's centre once the panel is in (the first
    // around view point (95, 420)). The retry buttons (1, 4), the skip button (2), the menu
    // button (3), the next button (5), the resume button (6) and the levels button (7) ask the
    // rider's controls for their action when clicked; the replay button (8) asks the level menu.
    // Each action that leaves the level goes through the loading scene.
    int* endButtons = p.endButtons;
    for (int i = 0; i < 8; ++i)
    {
        DemoSceneNode button = GameHud(kEndButtons[i], end, -385.0f + 110.0f * float(i), -100.0f, "UIButtonTint", TintFields());
        button.physics = kEndButtonBox;
        static const char* const kEndActions[8] = {"RetryRun",      "LoadNextPart", "QuitToMenu",  "RetryRun",
                                                   "PlayNextLevel", "ResumeGame",   "QuitToScene", "ReplayLevel"};
        button.moreScripts = {{"UIButtonSendMessage",
                               {DemoScriptField::GameObjectOf(i == 7 ? levelMenuPanel : rider), DemoScriptField::String(kEndActions[i]),
                                DemoScriptField::Int(0), DemoScriptField::Bool(false)},
                               kDemoToolkitAssembly}};
        // The buttons that may take the accent carry a highlight, stored off.
        if (i == 2 || i == 3 || i == 4 || i == 6 || i == 7)
            button.moreScripts.push_back({"ButtonHighlight", {}, nullptr, false});
        // An ordinary level's end panel is the same as pause menu, after a crash and after the
        // finish but for the retry button swapped in for the resume button: menu, resume and
        // levels show; the other buttons are stored hidden (tint, touch box, pictures and label
        // off; the label is added with the rider's presentation). A tutorial scene's panel sets
        // every button for its state.
        if (!kEndButtonShown[i])
        {
            button.scriptEnabled = false;
            button.physics.enabled = false;
        }
        endButtons[i] = add(std::move(button));
        // Its pictures, stored switched as its label is: the on-screen controls' frame, 100 x 80
        // pixels, which the tint colours by the button's state, and over its upper half the icon
        // of its action (retry, skip ahead, back to the menu, next, resume, the level list,
        // replay); the label lies under the icon.
        static const char* const kEndIcons[8] = {"Icon Restart", "Icon Throttle",     "Icon Lean Back", "Icon Restart",
                                                 "Icon Lean Forward", "Icon Pedal", "Icon Menu",      "Icon Record"};
        DemoSceneNode frame = GameHud(KeptName(std::string(kEndButtons[i]) + "Frame"), endButtons[i], 0.0f, 0.0f, "UIAtlasSprite",
                                      HudSpriteFields(p.atlas, "Bar Frame", 100, 80, 1, 1, 1.0f));
        frame.scriptEnabled = kEndButtonShown[i];
        p.list[size_t(endButtons[i])].scriptFields[0] = DemoScriptField::GameObjectOf(add(std::move(frame)));
        DemoSceneNode icon = GameHud(KeptName(std::string(kEndButtons[i]) + "Icon"), endButtons[i], 0.0f, 14.0f, "UIAtlasSprite",
                                     HudSpriteFields(p.atlas, kEndIcons[i], 36, 36, 2, 0, 1.0f));
        icon.scriptEnabled = kEndButtonShown[i];
        add(std::move(icon));
    }
    add({"CameraRollPrompt", -1, {0.0f, -300.0f, 0.0f}, "requestCameraRollPermission"});
}

// The on-screen controls and the screen recorder.
void AddGameTouchControls(GameLevelParts& p)
{
    std::vector<DemoSceneNode>& list = p.list;
    auto add = [&p](DemoSceneNode node) { return p.Add(std::move(node)); };
    // The on-screen controls, far above the ride, seen by their own camera: the touch
    // manager and the ride controls' buttons in the lower right of the 960 x 640 screen, the
    // pedal 90 pixels wide around pixel (840, 540).
    add({.name = "Controls Camera", .parent = -1, .position = {0.0f, 50.0f, -10.0f}, .scriptClass = nullptr,
         .camera = &kGameControlsCamera});
    add({.name = "Touch Controls", .parent = -1, .position = {0.0f, 50.0f, 0.0f}, .scriptClass = "TouchController",
         .scriptFields = kTouchManagerFields});
    static const struct
    {
        const char* name;
        float x, y;
    } kButtons[] = {{"PedalButton", 3.6f, 47.8f}, {"ThrottleButton", 2.5f, 47.8f}, {"RestartButton", -3.6f, 52.2f},
                    {"ModeButton", -3.6f, 47.8f}};
    for (const auto& button : kButtons)
    {
        const int self = int(list.size());
        add({.name = button.name, .parent = -1, .position = {button.x, button.y, 0.0f}, .scriptClass = "TouchControlVariantE",
             .physics = kTouchButtonBox, .scriptFields = TouchButtonFields(button.name, self), .layer = kGameTouchControlsLayer});
    }
    // The screen recorder, stored switched off (its enabled flag is the record switch).
    add({.name = "Screen Recorder", .parent = -1, .position = {0.0f, -200.0f, 0.0f}, .scriptClass = "ScreenRecorder",
         .scriptFields = kScreenRecorderFields, .scriptEnabled = false});
}

// The rider's ragdoll under the figure.
void AddGameRagdoll(GameLevelParts& p)
{
    auto add = [&p](DemoSceneNode node) { return p.Add(std::move(node)); };
    const int figure = p.figure;
    // The rider's ragdoll under the figure, drawn as boxes: kinematic bodies with box, capsule
    // and sphere colliders that the rig switches off while riding and sets free at a crash.
    // The seat keeps colliding; the back, the guard and the torso and head above keep their
    // colliders (all triggers, so that riding pushes nothing).
    const DemoPhysics boneBox = {.body = true, .collider = DemoPhysics::kBox, .size = {1.0f, 1.0f, 1.0f}, .kinematic = true};
    const DemoPhysics boneCapsule = {.body = true, .collider = DemoPhysics::kCapsule, .size = {0.5f, 1.0f}, .kinematic = true};
    const DemoPhysics boneSphere = {.body = true, .collider = DemoPhysics::kSphere, .size = {0.5f}, .kinematic = true};
    const DemoPhysics keptBox = {.collider = DemoPhysics::kBox, .size = {1.0f, 1.0f, 1.0f}, .trigger = true};
    auto bone = [&](const char* name, float x, float y, float z, const DemoPhysics& physics, float sx, float sy, float sz) {
        return add({.name = name, .parent = figure, .position = {x, y, z}, .scriptClass = nullptr, .physics = physics, .mesh = "Box",
                    .material = "Rider Body", .scale = {sx, sy, sz}});
    };
    p.hips = bone("RagdollHips", 0.0f, -0.1f, 0.0f, boneBox, 0.3f, 0.2f, 0.25f);
    bone("RagdollArmFront", 0.2f, 0.35f, -0.2f, boneCapsule, 0.1f, 0.4f, 0.1f);
    bone("RagdollArmBack", 0.2f, 0.35f, 0.2f, boneCapsule, 0.1f, 0.4f, 0.1f);
    bone("RagdollLegFront", 0.15f, -0.15f, -0.12f, boneCapsule, 0.12f, 0.3f, 0.12f);
    bone("RagdollLegBack", 0.15f, -0.15f, 0.12f, boneCapsule, 0.12f, 0.3f, 0.12f);
    bone("RagdollHand", 0.4f, 0.3f, 0.0f, boneSphere, 0.12f, 0.12f, 0.12f);
    DemoPhysics seat = boneBox;
    seat.trigger = true;
    bone("RagdollSeat", 0.0f, -0.25f, 0.0f, seat, 0.2f, 0.05f, 0.2f);
    add({.name = "RagdollBack", .parent = figure, .position = {-0.2f, 0.3f, 0.0f}, .scriptClass = nullptr, .physics = keptBox,
         .scale = {0.05f, 0.5f, 0.3f}});
    add({.name = "RagdollGuard", .parent = figure, .position = {0.0f, 0.3f, 0.0f}, .scriptClass = nullptr, .physics = keptBox,
         .scale = {0.6f, 1.0f, 0.4f}});
}

// The rider rig's stored references (no nodes).
void AddGameRigReferences(GameLevelParts& p)
{
    std::vector<DemoSceneNode>& list = p.list;
    const int rider = p.rider;
    const int figure = p.figure;
    const int bodyParent = p.bodyParent;
    // The rig's stored references: the ragdoll's root, the extra poses under the bike body's
    // parent, the bike pushed by the push-off, the rider's body, the figure's animation, the bike
    // body's parent holding the tiny crash collider, and the wheels' two crash materials and
    // their riding one. The rider and the bike ride as one body, so that body is the rider's
    // body too: the only one that moves with the ride (the ragdoll's bones are kinematic and
    // carried by their transforms, so their velocities read zero). The freed ragdoll takes its
    // velocity at a crash and the tumble sets it spinning free.
    for (DemoSceneNode& node : list)
        if (node.name == std::string("Rider"))
            for (DemoMoreScript& more : node.moreScripts)
                if (more.scriptClass == std::string("RiderRig"))
                    more.fields = {DemoScriptField::GameObjectOf(figure), DemoScriptField::GameObjectOf(bodyParent),
                                   DemoScriptField::GameObjectOf(rider), DemoScriptField::GameObjectOf(rider),
                                   DemoScriptField::GameObjectOf(figure), DemoScriptField::GameObjectOf(bodyParent),
                                   DemoScriptField::PhysicMaterialNamed("Crash Slide"),
                                   DemoScriptField::PhysicMaterialNamed("Crash Stop"),
                                   DemoScriptField::PhysicMaterialNamed("Ride Grip")};
}

// The run's buttons, the pause panel's resume button and the finish zone at finishX.
void AddGameRunButtonsAndFinish(GameLevelParts& p, float finishX)
{
    std::vector<DemoSceneNode>& list = p.list;
    auto add = [&p](DemoSceneNode node) { return p.Add(std::move(node)); };
    const int levelFlow = p.levelFlow;
    const int pauseFade = p.pauseFade;
    // The run's own buttons in the upper right, 110 pixels apart from pixel (840, 100) leftwards:
    // pause (the pause panel), menu (the pause menu on the end panel) and record-stop, whose
    // button is stored switched off: the recording layout switches it on.
    static const struct
    {
        const char* name;
        float x;
        bool enabled;
    } kRunButtons[] = {{"PauseButton", 3.6f, true}, {"MenuButton", 2.5f, true}, {"RecordStopButton", 1.4f, false}};
    for (const auto& button : kRunButtons)
    {
        const int self = int(list.size());
        add({.name = button.name, .parent = -1, .position = {button.x, 52.2f, 0.0f}, .scriptClass = "TouchControlVariantE",
             .physics = kTouchButtonBox, .scriptFields = TouchButtonFields(button.name, self), .layer = kGameTouchControlsLayer,
             .scriptEnabled = button.enabled});
    }
    // The pause panel, drawn as its fade shows it: a framed box 360 x 240 pixels about the
    // screen's centre, its title at the top and the resume button in the middle. The texts lie at
    // depth 3, over the box (1) and the icon (2), so the box's translucent fill does not dim them.
    add(GameHud("PauseBackdrop", pauseFade, 0.0f, 0.0f, "UIAtlasSprite", HudSpriteFields(p.atlas, "Bar Frame", 360, 240, 1, 1, 1.0f)));
    add(GameHud("PauseTitle", pauseFade, -45.0f, 105.0f, "UITextLabel", WidgetAtDepth(GameLabelFields("Paused", 120, 40), 3)));
    // The resume button in the screen's centre, a play icon over its word: a click asks the level
    // flow to resume (ResumeFromPause). The level flow switches its 120-pixel touch box on only
    // while the panel shows.
    DemoSceneNode resume = GameHud("ResumeButton", pauseFade, 0.0f, 0.0f, "UIButtonSendMessage",
                                   {DemoScriptField::GameObjectOf(levelFlow), DemoScriptField::String("ResumeFromPause"),
                                    DemoScriptField::Int(0), DemoScriptField::Bool(false)});
    resume.physics = {.collider = DemoPhysics::kBox, .size = {120.0f, 120.0f, 0.0f}, .trigger = true};
    const int resumeButton = add(std::move(resume));
    add(GameHud("ResumeIcon", resumeButton, 0.0f, 10.0f, "UIAtlasSprite", HudSpriteFields(p.atlas, "Icon Pedal", 80, 80, 2, 0, 1.0f)));
    add(GameHud("ResumeLabel", resumeButton, -45.0f, -40.0f, "UITextLabel", WidgetAtDepth(GameLabelFields("Resume", 120, 40), 3)));
    // The finish zone beyond the deadly block, where the jump over it lands: the rider's entry
    // switches on its finish check (stored off).
    add({.name = "FinishZone", .parent = -1, .position = {finishX, 2.0f, 0.0f}, .scriptClass = "StateAchievementTrigger",
         .physics = {.collider = DemoPhysics::kBox, .size = {8.0f, 6.0f, 10.0f}, .trigger = true}, .scriptEnabled = false,
         .moreScripts = {{"FinishZoneRelay"}}});
}

// The level menu's widgets and the achievement service.
void AddGameLevelMenu(GameLevelParts& p)
{
    std::vector<DemoSceneNode>& list = p.list;
    auto add = [&p](DemoSceneNode node) { return p.Add(std::move(node)); };
    // The level menu's widgets under its panel: the title, with the run's score over it; the
    // tier page's heading and goal lines; the best score and its new-best badge; the tier
    // marker over its three tab anchors; the four goal icons (stored off: unlit).
    int menuPanel = -1, hudAtlas = -1;
    for (size_t i = 0; i < list.size(); ++i)
    {
        if (list[i].name == std::string("LevelMenuPanel"))
            menuPanel = int(i);
        if (list[i].name == std::string("HUD Atlas"))
            hudAtlas = int(i);
    }
    static const struct
    {
        const char* name;
        float y;
    } kMenuLines[] = {{"MenuTitle", 280.0f}, {"MenuScore", 280.0f}, {"MenuPageHeader", 240.0f}, {"MenuSecondGoal", 200.0f},
                      {"MenuFirstGoal", 160.0f}, {"MenuComboGoal", 60.0f}, {"MenuBestScore", 20.0f}};
    // The lines 40 pixels apart in the right half, the message line's band (80 to 120) left free
    // between the first and the combo goal, the progress bar above the end panel's buttons (at
    // -100); each goal's icon right of its line.
    // The score is stored clear (alpha 0), as the menu puts it back for every later run: the
    // count fades it in over the title, which fades out.
    for (const auto& line : kMenuLines)
    {
        std::vector<DemoScriptField> fields = GameLabelFields("", 270, 40);
        if (line.name == std::string("MenuScore"))
            fields[UnanchoredRectFields().size() + 3] = DemoScriptField(0.0f);
        add(GameHud(line.name, menuPanel, 0.0f, line.y, "UITextLabel", std::move(fields)));
    }
    DemoSceneNode badge = GameHud("MenuNewBest", menuPanel, 300.0f, 20.0f, "UIAtlasSprite", HudSpriteFields(hudAtlas, "Bar Fill", 30, 30, 2, 0, 1.0f));
    badge.scriptEnabled = false;
    add(std::move(badge));
    add(GameHud("TierMarker", menuPanel, -120.0f, 200.0f, nullptr));
    static const char* const kTierAnchors[3] = {"TierAnchor1", "TierAnchor2", "TierAnchor3"};
    for (int i = 0; i < 3; ++i)
        add(GameHud(kTierAnchors[i], menuPanel, -120.0f + 120.0f * float(i), 200.0f, nullptr));
    static const char* const kMenuIcons[4] = {"CompletionIcon", "SecondGoalIcon", "FirstGoalIcon", "ComboGoalIcon"};
    static const float kMenuIconY[4] = {240.0f, 200.0f, 160.0f, 60.0f};
    for (int i = 0; i < 4; ++i)
    {
        DemoSceneNode icon = GameHud(kMenuIcons[i], menuPanel, 300.0f, kMenuIconY[i], "UIAtlasSprite",
                                     HudSpriteFields(hudAtlas, "Bar Fill", 30, 30, 2, 0, 1.0f));
        icon.scriptEnabled = false;
        add(std::move(icon));
    }
    // The bar over the level's ten marks: a frame, its fill (filled from the left) and the value
    // bar that drives the fill (no thumb or background, no callbacks, value 0, left to right,
    // no steps).
    add(GameHud("ProgressBarFrame", menuPanel, 0.0f, -45.0f, "UIAtlasSprite", HudSpriteFields(hudAtlas, "Bar Frame", 240, 24, 1, 1, 1.0f)));
    const int barFill =
        add(GameHud("ProgressBarFill", menuPanel, 0.0f, -45.0f, "UIAtlasSprite", HudSpriteFields(hudAtlas, "Bar Fill", 224, 16, 2, 3, 0.0f)));
    add(GameHud("ProgressBar", menuPanel, 0.0f, -45.0f, "UIValueBar",
                {DemoScriptField::None(), DemoScriptField::None(), DemoScriptField::BehaviourOf(barFill), DemoScriptField::Int(0),
                 DemoScriptField(0.0f), DemoScriptField::Int(0), DemoScriptField::Int(0)}));
    // The achievement service, which outlives the level; it stores its rules (none yet).
    add({.name = "AchievementCenter", .parent = -1, .position = {0.0f, -300.0f, 0.0f}, .scriptClass = "AchievementCenter",
         .scriptFields = {DemoScriptField::Int(0)}});
}

// The level-select panel of the level's pause menu: the level's card on the left of the level
// menu's panel (which hides and shows it), its title, goal lines and run count, three page
// buttons with the marker and its three places, the level's and the page's badges (stored off),
// five stars, the completion bar and the ride button that starts the level afresh through the
// loading scene. All its touch boxes lie above the end panel's buttons.
int NodeNamed(const std::vector<DemoSceneNode>& list, const char* name);

void AddGameLevelSelectCard(GameLevelParts& p, const char* levelName)
{
    using F = DemoScriptField;
    std::vector<DemoSceneNode>& list = p.list;
    auto add = [&p](DemoSceneNode node) { return p.Add(std::move(node)); };
    const int menuPanel = NodeNamed(list, "LevelMenuPanel"), hudAtlas = NodeNamed(list, "HUD Atlas");
    const int card = add(GameHud("LevelCard", menuPanel, -470.0f, 250.0f, nullptr));
    list[size_t(card)].scriptClass = "LevelPanel";
    list[size_t(card)].scriptFields = {F::String(levelName)};
    static const char* const kLines[6] = {"Title", "Heading", "ValueA", "ValueB", "Text", "Count"};
    for (int i = 0; i < 6; ++i)
        add(GameHud(kLines[i], card, 0.0f, -40.0f * float(i), "UITextLabel", GameLabelFields("", 300, 40)));
    // The page buttons 50 layout pixels apart, 40 square, and the ride button beside them.
    const DemoPhysics pageBox = {.collider = DemoPhysics::kBox, .size = {40.0f, 40.0f, 0.0f}, .center = {20.0f, -20.0f, 0.0f}, .trigger = true};
    static const char* const kPages[3][3] = {{"PageButton1", "PageRef1", "1"}, {"PageButton2", "PageRef2", "2"}, {"PageButton3", "PageRef3", "3"}};
    for (int i = 0; i < 3; ++i)
    {
        DemoSceneNode button = GameHud(kPages[i][0], card, 50.0f * float(i), -270.0f, "UITextLabel", GameLabelFields(kPages[i][2], 40, 40));
        button.physics = pageBox;
        button.moreScripts = {{"LevelPanelPageButton"}};
        add(std::move(button));
        add(GameHud(kPages[i][1], card, 50.0f * float(i), -270.0f, nullptr));
    }
    add(GameHud("PageMarker", card, 0.0f, -270.0f, nullptr));
    DemoSceneNode ride = GameHud("CardRide", card, 160.0f, -270.0f, "UITextLabel", GameLabelFields("Ride", 60, 40));
    ride.physics = {.collider = DemoPhysics::kBox, .size = {60.0f, 40.0f, 0.0f}, .center = {30.0f, -20.0f, 0.0f}, .trigger = true};
    ride.moreScripts = {{"UIButtonSendMessage", {F::GameObjectOf(card), F::String("Play"), F::Int(0), F::Bool(false)}, kDemoToolkitAssembly}};
    add(std::move(ride));
    static const char* const kBadges[4] = {"LevelBadge", "PageBadge1", "PageBadge2", "PageBadge3"};
    for (int i = 0; i < 4; ++i)
    {
        DemoSceneNode badge = GameHud(kBadges[i], card, 310.0f, -40.0f * float(i), "UIAtlasSprite",
                                      HudSpriteFields(hudAtlas, "Bar Fill", 20, 20, 2, 0, 1.0f));
        badge.scriptEnabled = false;
        add(std::move(badge));
    }
    static const char* const kStars[5] = {"Star1", "Star2", "Star3", "Star4", "Star5"};
    for (int i = 0; i < 5; ++i)
        add(GameHud(kStars[i], card, 24.0f * float(i), -240.0f, "UIAtlasSprite", HudSpriteFields(hudAtlas, "Bar Frame", 20, 20, 2, 1, 1.0f)));
    const int fill = add(GameHud("CompletionFill", card, 130.0f, -246.0f, "UIAtlasSprite", HudSpriteFields(hudAtlas, "Bar Fill", 100, 8, 2, 3, 0.0f)));
    add(GameHud("Completion", card, 130.0f, -246.0f, "UIValueBar",
                {F::None(), F::None(), F::BehaviourOf(fill), F::Int(0), F(0.0f), F::Int(0), F::Int(0)}));
}

// The rider's skinned body and accent, sounds, dress, the end buttons' labels and the level's music.
void AddGameRiderPresentation(GameLevelParts& p)
{
    std::vector<DemoSceneNode>& list = p.list;
    auto add = [&p](DemoSceneNode node) { return p.Add(std::move(node)); };
    const int rider = p.rider;
    const int rear = p.rear;
    const int figure = p.figure;
    const int hips = p.hips;
    const int* endButtons = p.endButtons;
    // The rider's presentation. A skinned body on the figure, bent at its upper-body bone,
    // which the figure's clips turn and the rider's animation offsets; the rear wheel's disc
    // under a hub whose local x axis is the axle, so that both discs spin about their axles.
    const int skin = add({.name = "RiderBodySkin", .parent = figure, .position = {0.0f, 0.45f, 0.0f}, .scriptClass = nullptr,
                          .mesh = "Rider Body", .material = "Rider Body", .rotation = {0.0f, 0.0f, 90.0f},
                          .scale = {0.7f, 0.3f, 0.3f}, .bones = {int(list.size()) + 1, int(list.size()) + 2}});
    add({"RiderHipBone", skin, {kDemoRiderBodyBoneX[0], 0.0f, 0.0f}, nullptr});
    const int spine = add({"RiderSpine", skin, {kDemoRiderBodyBoneX[1], 0.0f, 0.0f}, nullptr});
    const int rearHub = add({"RearWheelHub", rear, {0.0f, 0.0f, 0.0f}, nullptr});
    int frontDisc = -1;
    for (size_t i = 0; i < list.size(); ++i)
    {
        if (list[i].name == std::string("RearWheelDisc"))
            list[i].parent = rearHub;
        if (list[i].name == std::string("FrontWheelDisc"))
            frontDisc = int(i);
    }
    // The ride's sounds on the rider, started by its sound script: the riding, platform and
    // rolling loops, and the crash, finish and impact sounds played once. They sound at the
    // volumes the script gives them out to the camera's resting distance (the listener is on
    // the camera), so the ride tone is heard beside the ambience; they fall off as the camera
    // pulls back with speed.
    static const struct
    {
        const char* name;
        const char* clip;
        bool loop;
    } kSounds[] = {{"CrashSound", "RideCrash", false}, {"RideTone", "RideEngine", true}, {"PlatformSound", "RidePlatform", true},
                   {"RollSound", "RideRoll", true},   {"FinishSound", "RideFinish", false}, {"ImpactSound", "RideImpact", false}};
    std::vector<DemoScriptField> sources;
    for (const auto& sound : kSounds)
    {
        sources.push_back(DemoScriptField::AudioSourceOf(int(list.size())));
        add({.name = sound.name, .parent = rider, .position = {0.0f, 0.0f, 0.0f}, .scriptClass = nullptr, .audioSource = sound.clip,
             .audioLoop = sound.loop, .audioPlayOnAwake = false, .audioMinDistance = kGameCameraDistance});
    }
    // The accent (a helmet over the head) is skinned to two bones of its own; the dress script
    // puts the chosen body and accent materials on the two skinned meshes.
    const int accent = add({.name = "RiderAccentSkin", .parent = figure, .position = {0.0f, 0.85f, 0.0f}, .scriptClass = nullptr,
                            .mesh = "Rider Body", .material = "Wheel", .scale = {0.3f, 0.3f, 0.3f},
                            .bones = {int(list.size()) + 1, int(list.size()) + 2}});
    add({"RiderAccentBackBone", accent, {kDemoRiderBodyBoneX[0], 0.0f, 0.0f}, nullptr});
    add({"RiderAccentFrontBone", accent, {kDemoRiderBodyBoneX[1], 0.0f, 0.0f}, nullptr});
    std::vector<DemoScriptField> dress = {DemoScriptField::GameObjectOf(skin), DemoScriptField::GameObjectOf(accent),
                                          DemoScriptField::Int(6)};
    for (int i = 0; i < 6; ++i)
        dress.push_back(DemoScriptField::MeshNamed("Rider Body"));
    add({.name = "RiderDress", .parent = -1, .position = {0.0f, -300.0f, 0.0f}, .scriptClass = "LevelSelection",
         .scriptFields = std::move(dress)});
    for (DemoMoreScript& more : list[size_t(rider)].moreScripts)
    {
        if (more.scriptClass == std::string("RiderAnimation"))
            more.fields = {DemoScriptField::GameObjectOf(spine), DemoScriptField::GameObjectOf(frontDisc),
                           DemoScriptField::GameObjectOf(rearHub)};
        if (more.scriptClass == std::string("RideSound"))
            more.fields = sources;
    }
    // The end buttons' labels, which the level flow's button states switch and colour.
    static const char* const kEndLabelNames[8] = {"EndButton1Label", "EndButton2Label", "EndButton3Label", "EndButton4Label",
                                                  "EndButton5Label", "EndButton6Label", "EndButton7Label", "EndButton8Label"};
    static const char* const kEndLabels[8] = {"Retry", "Skip", "Menu", "Retry", "Next", "Resume", "Levels", "Replay"};
    for (int i = 0; i < 8; ++i)
    {
        // Centred under the button's icon, over its frame: its 100 x 30 box about its place
        // (pivot 4, the centre) and its text centred in the box (alignment 2).
        std::vector<DemoScriptField> fields = WidgetAtDepth(GameLabelFields(kEndLabels[i], 100, 30), 3);
        fields[UnanchoredRectFields().size() + 4] = DemoScriptField::Int(4);
        fields[UnanchoredRectFields().size() + 24] = DemoScriptField::Int(2);
        DemoSceneNode label = GameHud(kEndLabelNames[i], endButtons[i], 0.0f, -22.0f, "UITextLabel", std::move(fields));
        label.scriptEnabled = kEndButtonShown[i];
        add(std::move(label));
    }
    // The crashed rider's hips turn their collisions into impact sounds.
    list[size_t(hips)].scriptClass = "ImpactSound";
    // The level's music (its world's loop) and ambience (the wind) at the camera (the listener),
    // started by the sound toggle by the stored audio mode and faded in to the volumes they are
    // given here. The wind is kept at about the ride tone's loudness at riding speeds, so the
    // tone is heard over it.
    int camera = -1;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == std::string("Main Camera"))
            camera = int(i);
    const int music = add({.name = "LevelMusic", .parent = camera, .position = {0.0f, 0.0f, 0.0f}, .scriptClass = nullptr,
                           .audioSource = DemoWorldMusic(p.world), .audioPlayOnAwake = false, .audioVolume = 0.5f});
    const int ambience = add({.name = "LevelAmbience", .parent = camera, .position = {0.0f, 0.0f, 0.0f}, .scriptClass = nullptr,
                              .audioSource = "RideAir", .audioPlayOnAwake = false, .audioVolume = 0.15f});
    add({.name = "SoundToggle", .parent = -1, .position = {0.0f, -300.0f, 0.0f}, .scriptClass = "SoundToggle",
         .scriptFields = {DemoScriptField::AudioSourceOf(music), DemoScriptField::AudioSourceOf(ambience)}});
    // The sounds the level flow and the level menu find on their own objects: the info panel's
    // and the goal icons' reveal (the medal) and the tier marker's move (a click).
    static const struct
    {
        const char* name;
        const char* clip;
    } kPanelSounds[] = {{"LevelFlow", "MenuMedal"}, {"LevelMenuPanel", "MenuMedal"}, {"TierMarker", "MenuClick"}};
    for (const auto& sound : kPanelSounds)
        for (DemoSceneNode& node : list)
            if (node.name == std::string(sound.name))
            {
                node.audioSource = sound.clip;
                node.audioLoop = false;
                node.audioPlayOnAwake = false;
            }
}

// A level's props: a crate on the ground behind the start the ragdoll may knock over (a restore
// puts it back; its start pose, stored empty, is taken at start) and a slow-motion zone at x.
std::vector<DemoSceneNode> GameLevelProps(float slowZoneX)
{
    return {{.name = "Crate", .parent = -1, .position = {-4.0f, 0.4f, 0.0f}, .scriptClass = "RigidbodyResetter",
             .physics = {.body = true, .collider = DemoPhysics::kBox, .size = {1.0f, 1.0f, 1.0f}},
             .scriptFields = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, .mesh = "Box", .material = "Wheel", .scale = {0.8f, 0.8f, 0.8f}},
            {.name = "SlowMotionZone", .parent = -1, .position = {slowZoneX, 2.0f, 0.0f}, .scriptClass = "CoroutineRunner",
             .physics = {.collider = DemoPhysics::kBox, .size = {6.0f, 6.0f, 4.0f}, .trigger = true}}};
}

// The first of a kind keeps the name the game's scripts know, the others are numbered.
const char* NumberedName(const char* name, int number)
{
    return number == 1 ? name : KeptName(FormatString("%s%d", name, number));
}

// A table level's surfaces from its row: the ground pieces (layer 13, slow ground 18), the
// platforms and deadly blocks, the finish zone; the slow-motion zone over the first slow ground
// (or beyond the finish when there is none).
GameLevelLayout LayoutOfLevelRow(const LevelRow& row)
{
    const LevelShape shape = ShapeOfLevelRow(row);
    GameLevelLayout layout;
    int grounds = 0, slowGrounds = 0;
    for (const LevelGroundPiece& piece : shape.ground)
    {
        const bool slow = piece.layer == 18;
        const char* name = slow ? NumberedName("SlowGround", ++slowGrounds) : NumberedName("Ground", ++grounds);
        layout.surfaces.push_back(GameOutlineGround(name, piece.layer, "Ground", piece.outline, 10.0f));
    }
    for (size_t i = 0; i < shape.platforms.size(); ++i)
    {
        const LevelBox& box = shape.platforms[i];
        layout.surfaces.push_back(GameBox(NumberedName("Platform", int(i) + 1), -1, box.x, box.y, box.width, box.height, box.layer));
    }
    for (size_t i = 0; i < shape.deadlyBlocks.size(); ++i)
    {
        const LevelBox& box = shape.deadlyBlocks[i];
        layout.surfaces.push_back(GameBox(NumberedName("DeadlyBlock", int(i) + 1), -1, box.x, box.y, box.width, box.height, box.layer));
    }
    layout.props = GameLevelProps(shape.slowZoneX != 0.0f ? shape.slowZoneX : shape.finishX + 20.0f);
    layout.finishX = shape.finishX;
    layout.levelName = row.name.c_str();
    layout.world = GameLevelWorld(std::atoi(row.name.c_str() + std::strlen("Level")));
    return layout;
}

// Level01's own surfaces and props: added after the rider, after the ragdoll and at the end of
// the table, with the finish zone's place.
GameLevelLayout Level01Layout()
{
    GameLevelLayout layout;
    layout.finishX = 34.0f;
    std::vector<DemoSceneNode>* into = &layout.surfaces;
    auto add = [&into](DemoSceneNode node) { into->push_back(std::move(node)); };
    // The level's ground, built from outlines a unit thick: the ground (layer 13) from x -10,
    // with a ramp whose top rises from the ground at x 16 to y 1.6 at x 22 (14.93 degrees) and
    // drops back, on to x 28; a gap to x 30.5; the landing (layer 13) to x 40, where the finish
    // zone (x 30 to 38) lies; slower ground (layer 18) on to x 90. Over the ground a deadly
    // block (layer 13) 1.45 high at x 27, with a ledge at the rider's torso height that juts
    // back to x 25 over a gap the bike fits under, and a platform (layer 9) over the slow
    // ground. A rider pedalling up the ramp flies over block and gap onto the landing; one too
    // slow for the jump lands short and, riding on, strikes the ledge with its torso. (The
    // ledge is at the end of the list.)
    add(GameOutlineGround("Ground", 13, "Ground", {{-10.0f, 0.0f}, {16.0f, 0.0f}, {22.0f, 1.6f}, {22.0f, 0.0f}, {28.0f, 0.0f}, {28.0f, -1.0f},
                                                 {-10.0f, -1.0f}},
                          10.0f));
    add(GameOutlineGround("Landing", 13, "Ground", {{30.5f, 0.0f}, {40.0f, 0.0f}, {40.0f, -1.0f}, {30.5f, -1.0f}}, 10.0f));
    add(GameOutlineGround("SlowGround", 18, "Ground", {{40.0f, 0.0f}, {90.0f, 0.0f}, {90.0f, -1.0f}, {40.0f, -1.0f}}, 10.0f));
    add(GameBox("Platform", -1, 50.0f, 4.0f, 4.0f, 0.4f, 9));
    add(GameBox("DeadlyBlock", -1, 27.0f, 0.725f, 1.0f, 1.45f, 13));
    layout.props = GameLevelProps(50.0f);
    into = &layout.lateSurfaces;
    // The deadly block's ledge, from x 25 to its face, 1.05 to 1.45 high: over the wheels and the
    // bike body (up to 1 at the ground), across the standing rider's torso (from 1.39).
    add(GameBox("DeadlyBlockLedge", -1, 25.75f, 1.25f, 1.5f, 0.4f, 13));
    return layout;
}

} // namespace

// The level's parts as they make it, the rider's nodes among the others.
std::vector<DemoSceneNode> MakeGameLevelParts(const GameLevelLayout& layout)
{
    GameLevelParts p;
    p.world = layout.world;
    AddGameRider(p);
    for (const DemoSceneNode& node : layout.surfaces)
        p.Add(node);
    AddGameCameraLightStoreAndFlow(p);
    AddGameHud(p);
    AddGameLevelPanels(p);
    AddGameTouchControls(p);
    AddGameRagdoll(p);
    for (const DemoSceneNode& node : layout.props)
        p.Add(node);
    AddGameRigReferences(p);
    AddGameRunButtonsAndFinish(p, layout.finishX);
    AddGameLevelMenu(p);
    AddGameRiderPresentation(p);
    for (const DemoSceneNode& node : layout.lateSurfaces)
        p.Add(node);
    AddGameLightFeeding(p.list);
    AddRiderTrails(p.list);
    AddRiderDust(p.list);
    AddDrawnControls(p.list);
    AddGameLevelSelectCard(p, layout.levelName);
    return std::move(p.list);
}

// The level's nodes: its parts, the rider gathered into one block from the rider's place on, and
// that block the rider prefab's table placed there (the level's objects pointing into the rider
// point into the prefab's parts at the same places of the block).
std::vector<DemoSceneNode> MakeGameLevelNodes(const GameLevelLayout& layout)
{
    std::vector<DemoSceneNode> parts = MakeGameLevelParts(layout);
    const int root = NodeNamed(parts, "Rider");
    std::vector<DemoSceneNode> list = GatherDemoSubtree(parts, root);
    PlaceDemoPrefab(list, root, GetGameRiderPrefabNodes());
    return list;
}

const std::vector<DemoSceneNode>& GetGameLevelNodes()
{
    static const std::vector<DemoSceneNode> nodes = MakeGameLevelNodes(Level01Layout());
    return nodes;
}

// The root's index, then those of the nodes below it in table order.
static std::vector<int> DemoSubtreeOrder(const std::vector<DemoSceneNode>& nodes, int root)
{
    // A node is below the root when its chain of parents reaches it (a parent may come later in
    // the table; a chain that loops or leaves the table is not below).
    auto below = [&nodes, root](int index) {
        for (size_t steps = 0; index >= 0 && size_t(index) < nodes.size() && steps <= nodes.size(); ++steps)
        {
            if (index == root)
                return true;
            index = nodes[size_t(index)].parent;
        }
        return false;
    };
    std::vector<int> taken = {root};
    for (int i = 0; i < int(nodes.size()); ++i)
        if (i != root && below(i))
            taken.push_back(i);
    return taken;
}

std::vector<DemoSceneNode> GatherDemoSubtree(const std::vector<DemoSceneNode>& nodes, int root)
{
    if (root < 0 || size_t(root) >= nodes.size())
        return nodes;
    const std::vector<int> subtree = DemoSubtreeOrder(nodes, root);
    std::vector<bool> inSubtree(nodes.size(), false);
    for (int index : subtree)
        inSubtree[size_t(index)] = true;
    std::vector<int> order;
    for (int i = 0; i < root; ++i)
        if (!inSubtree[size_t(i)])
            order.push_back(i);
    order.insert(order.end(), subtree.begin(), subtree.end());
    for (int i = root; i < int(nodes.size()); ++i)
        if (!inSubtree[size_t(i)])
            order.push_back(i);
    std::vector<int> newIndex(nodes.size());
    for (size_t i = 0; i < order.size(); ++i)
        newIndex[size_t(order[i])] = int(i);
    std::vector<DemoSceneNode> gathered;
    for (int index : order)
    {
        DemoSceneNode node = nodes[size_t(index)];
        RenumberDemoNode(node, [&newIndex](int other) { return size_t(other) < newIndex.size() ? newIndex[size_t(other)] : -1; });
        gathered.push_back(std::move(node));
    }
    return gathered;
}

bool PlaceDemoPrefab(std::vector<DemoSceneNode>& nodes, int at, const std::vector<DemoSceneNode>& prefab)
{
    if (prefab.empty() || at < 0 || size_t(at) + prefab.size() > nodes.size())
        return false;
    const int parent = nodes[size_t(at)].parent;
    for (size_t i = 0; i < prefab.size(); ++i)
    {
        DemoSceneNode node = prefab[i];
        RenumberDemoNode(node, [at](int other) { return other + at; });
        if (i == 0)
            node.parent = parent;
        nodes[size_t(at) + i] = std::move(node);
    }
    return true;
}

bool ExtractDemoSubtree(const std::vector<DemoSceneNode>& nodes, int root, std::vector<DemoSceneNode>& out, std::string* error)
{
    out.clear();
    if (root < 0 || size_t(root) >= nodes.size())
    {
        SetError(error, "no node " + std::to_string(root) + " to take the nodes below");
        return false;
    }
    std::vector<int> newIndex(nodes.size(), -1);
    const std::vector<int> taken = DemoSubtreeOrder(nodes, root);
    for (size_t i = 0; i < taken.size(); ++i)
        newIndex[size_t(taken[i])] = int(i);
    for (int index : taken)
    {
        DemoSceneNode node = nodes[size_t(index)];
        if (index == root)
            node.parent = -1;
        std::string outside;
        RenumberDemoNode(node, [&](int other) {
            if (other >= int(nodes.size()) || newIndex[size_t(other)] < 0)
            {
                outside = nodes[size_t(index)].name + std::string(" refers to node ") + std::to_string(other) + " outside " +
                          nodes[size_t(root)].name;
                return -1;
            }
            return newIndex[size_t(other)];
        });
        if (!outside.empty())
        {
            SetError(error, outside);
            out.clear();
            return false;
        }
        out.push_back(std::move(node));
    }
    return true;
}

namespace
{
// Why the rider's table is empty (a node of it refers outside it), for the folder's build to say.
std::string& RiderPrefabError()
{
    static std::string error;
    return error;
}
} // namespace

const std::vector<DemoSceneNode>& GetGameRiderPrefabNodes()
{
    static const std::vector<DemoSceneNode> nodes = [] {
        const std::vector<DemoSceneNode> level = MakeGameLevelParts(Level01Layout());
        std::vector<DemoSceneNode> rider;
        RiderPrefabError() = "Level01 has no Rider";
        for (size_t i = 0; i < level.size(); ++i)
            if (level[i].name == std::string("Rider"))
            {
                RiderPrefabError().clear();
                ExtractDemoSubtree(level, int(i), rider, &RiderPrefabError());
                break;
            }
        return rider;
    }();
    return nodes;
}

const std::vector<std::vector<DemoSceneNode>>& GetGameTableLevelNodes()
{
    static const std::vector<std::vector<DemoSceneNode>> levels = [] {
        std::vector<std::vector<DemoSceneNode>> made;
        for (const LevelRow& row : GetGameLevelRows())
            made.push_back(MakeGameLevelNodes(LayoutOfLevelRow(row)));
        return made;
    }();
    return levels;
}

const std::vector<DemoSceneNode>& GetGameSecondLevelNodes()
{
    static const std::vector<DemoSceneNode> nodes = [] {
        std::vector<DemoSceneNode> list = GetGameTableLevelNodes()[0];
        using F = DemoScriptField;
        // A crate drifting along x behind the course (no collider), gone after a minute.
        list.push_back({.name = "DriftingCrate", .parent = -1, .position = {4.0f, 3.0f, 4.0f}, .scriptClass = "TimedMover",
                        .scriptFields = {F(0.5f), F(60.0f)}, .mesh = "Box", .material = "Wheel", .rotation = {0.0f, 90.0f, 0.0f},
                        .scale = {0.6f, 0.6f, 0.6f}});
        // A character wandering its square (x and z 50 to 250) on a field of its own, away from
        // the course.
        list.push_back({.name = "WanderField", .parent = -1, .position = {150.0f, -0.5f, 150.0f}, .scriptClass = nullptr,
                        .physics = {false, DemoPhysics::kBox, {1.0f, 1.0f, 1.0f}}, .scale = {200.0f, 1.0f, 200.0f}});
        list.push_back({.name = "Wanderer", .parent = -1, .position = {150.0f, 1.0f, 150.0f}, .scriptClass = "CharacterWanderer",
                        .physics = {.collider = DemoPhysics::kNoCollider, .size = {0.4f, 1.6f, 0.0f}, .characterController = true},
                        .scriptFields = {F(15.0f), F(0.0f), F(0.0f), F(0.0f)},
                        .mesh = "Box", .material = "Wheel"});
        return list;
    }();
    return nodes;
}

const std::vector<GameScene>& GetGameScenes()
{
    static const std::vector<GameScene> scenes = [] {
        std::vector<GameScene> list = {{"MainMenu", &GetGameMainMenuNodes()}, {"WorldSelect", &GetGameWorldSelectNodes()},
                                       {"LevelList", &GetGameLevelListNodes()}, {"Loading", &GetGameLoadingNodes()},
                                       {"Tutorial1", &GetGameTutorialNodes(1)}, {"Tutorial2", &GetGameTutorialNodes(2)},
                                       {"Tutorial3", &GetGameTutorialNodes(3)}, {"Tutorial4", &GetGameTutorialNodes(4)},
                                       {"Tutorial5", &GetGameTutorialNodes(5)}, {"Level01", &GetGameLevelNodes()}};
        const std::vector<LevelRow>& rows = GetGameLevelRows();
        for (size_t i = 0; i < rows.size(); ++i)
            list.push_back({rows[i].name.c_str(), i == 0 ? &GetGameSecondLevelNodes() : &GetGameTableLevelNodes()[i]});
        return list;
    }();
    return scenes;
}

namespace
{
// The menus' background camera: it clears the screen to the menus' colour and draws nothing;
// the HUD's camera draws the widgets over it.
const DemoCamera kGameMenuCamera = {kCameraClearSolidColor, false, 5.0f, 0.0f, 0u, {0.12f, 0.16f, 0.26f, 1.0f}};
// A menu button's touch box covers its label (240 x 40 from the top left corner).
const DemoPhysics kMenuButtonBox = {.collider = DemoPhysics::kBox, .size = {240.0f, 40.0f, 0.0f}, .center = {120.0f, -20.0f, 0.0f}, .trigger = true};

// A menu scene's start: the background camera with the scene's ears, then the toolkit's screen
// root (node 1), its event camera, its panel (node 3) and atlas (node 4).
std::vector<DemoSceneNode> MenuSceneStart()
{
    return {
        {.name = "Menu Camera", .parent = -1, .position = {0.0f, 0.0f, -10.0f}, .scriptClass = nullptr, .camera = &kGameMenuCamera,
         .tag = kDemoMainCameraTag, .audioListener = true},
        {.name = "HUD", .parent = -1, .position = {0.0f, -100.0f, 0.0f}, .scriptClass = "UIScreenRoot", .scriptFields = kHudRootFields,
         .layer = kGameHudLayer, .scriptAssembly = kDemoToolkitAssembly},
        {.name = "HUD Camera", .parent = 1, .position = {0.0f, 0.0f, 0.0f}, .scriptClass = "UICamera", .scriptFields = HudEventCameraFields(),
         .layer = kGameHudLayer, .camera = &kGameHudCamera, .scriptAssembly = kDemoToolkitAssembly},
        GameHud("HUD Panel", 1, 0.0f, 0.0f, "UIPanel", HudPanelFields()),
        GameHud("HUD Atlas", 1, 0.0f, 0.0f, "UISpriteAtlas", HudMaterialAtlasFields(GetGameAtlasSprites(), "Game Atlas")),
    };
}
constexpr int kMenuPanel = 3;
// The menu scenes' atlas (node 4): the interface atlas's standard sprites.
constexpr int kMenuAtlas = 4;

const char* MenuPipName(int pip)
{
    static const char* const kPips[5] = {"Pip1", "Pip2", "Pip3", "Pip4", "Pip5"};
    return kPips[pip];
}

// A label of a menu, 240 x 40 layout pixels from its top left corner.
DemoSceneNode MenuLabel(const char* name, int parent, float x, float y, const char* text)
{
    return GameHud(name, parent, x, y, "UITextLabel", GameLabelFields(text, 240, 40));
}

// A menu label that takes taps through a touch box; its click sends `message` to `target`, and
// a toolkit click button (the tint's defaults, no state sprites or callbacks) tints it and can
// switch it off.
DemoSceneNode MenuButton(const char* name, int parent, float x, float y, const char* text, int target = -1, const char* message = nullptr)
{
    using F = DemoScriptField;
    DemoSceneNode node = MenuLabel(name, parent, x, y, text);
    node.physics = kMenuButtonBox;
    if (message != nullptr)
    {
        std::vector<F> click = TintFields();
        for (const F& f : {F::String(""), F::String(""), F::String(""), F::None(), F::None(), F::None(), F::Int(0), F::Bool(false),
                           F::Bool(false)})
            click.push_back(f);
        node.moreScripts = {{"UIButtonSendMessage", {F::GameObjectOf(target), F::String(message), F::Int(0), F::Bool(false)},
                             kDemoToolkitAssembly},
                            {"UIClickButton", std::move(click), kDemoToolkitAssembly}};
    }
    return node;
}

// A toolkit font as stored that wraps the built-in font at the labels' size: the whole texture, no
// glyphs of its own (16-pixel glyphs, baseline 0, no texture size, no sprite), no symbols, its
// premultiplied and packed answers not yet known, no material, atlas or replacement, plain style.
std::vector<DemoScriptField> WrappedFontFields()
{
    using F = DemoScriptField;
    return {F(0.0f), F(0.0f), F(1.0f), F(1.0f), F::Int(16), F::Int(0), F::Int(0), F::Int(0), F::String(""), F::Int(0), F::Int(0),
            F::Int(24), F::Int(-1), F::Int(-1), F::None(), F::None(), F::None(), F::BuiltinFont(), F::Int(0)};
}

// A toolkit texture widget as stored, drawing the demo texture (by recipe name) whole: the
// widget and image settings of a plain atlas sprite of that size and depth, then the texture, no
// material or shader of its own (the toolkit's default shader), the whole texture, no border,
// the premultiplied answer not yet known.
std::vector<DemoScriptField> TextureQuadFields(const char* texture, int width, int height, int depth)
{
    using F = DemoScriptField;
    std::vector<F> fields = HudSpriteFields(-1, "", width, height, depth, 0, 1.0f);
    fields.erase(fields.end() - 3, fields.end());
    for (const F& f : {F::TextureNamed(texture), F::None(), F::None(), F(0.0f), F(0.0f), F(1.0f), F(1.0f), F(0.0f), F(0.0f), F(0.0f),
                       F(0.0f), F::Int(-1)})
        fields.push_back(f);
    return fields;
}

// A toolkit transform tween as stored between the transforms of two nodes: its curve (fast at
// first, settling at the end, clamped beyond its keys), no finish callbacks, message target or
// message, linear easing, played once on unscaled time, no delay, 0.5 s, not sharp, play group
// 0; the two transforms; no re-parenting at the end.
std::vector<DemoScriptField> SlideTweenFields(int from, int to)
{
    using F = DemoScriptField;
    return {F::Curve({{0.0f, 0.0f, 0.0f, 2.0f}, {1.0f, 1.0f, 0.0f, 0.0f}}),
            F::Int(0), F::None(), F::String(""), F::Int(0), F::Int(0), F::Bool(true), F(0.0f), F(0.5f), F::Bool(false), F::Int(0),
            F::TransformOf(from), F::TransformOf(to), F::Bool(false)};
}

// The four menu pictures, in order, as script fields: the backdrops of worlds 1 to 4.
std::vector<DemoScriptField> MenuPictureFields()
{
    using F = DemoScriptField;
    return {F::TextureNamed("Backdrop1"), F::TextureNamed("Backdrop2"), F::TextureNamed("Backdrop3"), F::TextureNamed("Backdrop4")};
}
// A node that slides: a transform tween, stored switched off, between two reference transforms
// added beside it (its place out of the way at (outX, outY) and its place on screen, where it is
// stored). Answers the node's index.
int AddSlidNode(std::vector<DemoSceneNode>& list, DemoSceneNode node, const char* outName, const char* inName, float outX,
                float outY)
{
    DemoSceneNode out{.name = outName, .parent = node.parent, .position = {outX, outY, node.position[2]}, .scriptClass = nullptr,
                      .layer = node.layer};
    DemoSceneNode in{.name = inName, .parent = node.parent, .position = {node.position[0], node.position[1], node.position[2]},
                     .scriptClass = nullptr, .layer = node.layer};
    list.push_back(std::move(out));
    const int from = int(list.size()) - 1;
    list.push_back(std::move(in));
    const int to = int(list.size()) - 1;
    node.moreScripts.push_back({"TransformTween", SlideTweenFields(from, to), kDemoToolkitAssembly, false});
    list.push_back(std::move(node));
    return int(list.size()) - 1;
}

// The pages' close buttons: touch buttons seen by the controls' camera, each watched by the
// closer of its page and carried by its page, under a panel in pixels about the camera's centre.
// Drawn as the ride's buttons are (a frame while up, filled while pressed, a cross on top), each
// waits above the camera's view and slides into its upper right corner as its page opens: page
// 1's first part, page 3 and page 2 all close from the same place. The two close sounds the
// closers play.
void AddMenuPageClosers(std::vector<DemoSceneNode>& list)
{
    using F = DemoScriptField;
    list.push_back({.name = "Controls Camera", .parent = -1, .position = {0.0f, 50.0f, -10.0f}, .scriptClass = nullptr,
                    .camera = &kGameControlsCamera});
    list.push_back({.name = "Touch Controls", .parent = -1, .position = {0.0f, 50.0f, 0.0f}, .scriptClass = "TouchController",
                    .scriptFields = kTouchManagerFields});
    for (float pitch : {1.0f, 1.5f})
        list.push_back({.name = pitch == 1.0f ? "CloseSound1" : "CloseSound2", .parent = -1, .position = {0.0f, -300.0f, 0.0f},
                        .scriptClass = "UISoundTrigger", .scriptFields = {F::AudioClipNamed("MenuClick"), F::Int(0), F(1.0f), F(pitch)},
                        .scriptAssembly = kDemoToolkitAssembly});
    const int panel = int(list.size());
    list.push_back({.name = "Closers Panel", .parent = -1, .position = {0.0f, 50.0f, 0.0f}, .scriptClass = "UIPanel",
                    .scriptFields = HudPanelFields(), .layer = kGameTouchControlsLayer, .scale = {0.01f, 0.01f, 0.01f},
                    .scriptAssembly = kDemoToolkitAssembly});
    static const char* const kClosers[3][5] = {{"Page1A", "Page1A Out", "Page1A In", "CloseButton1", "MenuPanelButton1"},
                                               {"Page3", "Page3 Out", "Page3 In", "CloseButton3", "MenuPanelButton3"},
                                               {"Page2", "Page2 Out", "Page2 In", "CloseButton5", "MenuPanelButton5"}};
    // The button's box: 90 pixels, as a ride button's.
    const DemoPhysics box = {false, DemoPhysics::kBox, {90.0f, 90.0f, 90.0f}};
    for (const auto& closer : kClosers)
    {
        const int page = AddSlidNode(list, {.name = closer[0], .parent = panel, .position = {420.0f, 270.0f, 0.0f}, .scriptClass = nullptr,
                                            .layer = kGameTouchControlsLayer},
                                     closer[1], closer[2], 420.0f, 1000.0f);
        // Stored where the page waits.
        list[size_t(page)].position[1] = 1000.0f;
        const int self = int(list.size());
        list.push_back({.name = closer[3], .parent = page, .position = {0.0f, 0.0f, 0.0f}, .scriptClass = "TouchControlVariantH",
                        .physics = box, .layer = kGameTouchControlsLayer, .moreScripts = {{closer[4], {F::BehaviourOf(self)}}}});
        const int up = int(list.size());
        list.push_back(ControlSprite("CloseButtonUp", self, 0.0f, 0.0f, kMenuAtlas, "Bar Frame", 90, 1, true));
        list.push_back(ControlSprite("CloseButtonDown", self, 0.0f, 0.0f, kMenuAtlas, "Bar Fill", 90, 1, false));
        list.push_back(ControlSprite("CloseButtonIcon", up, 0.0f, 0.0f, kMenuAtlas, "Cross", 56, 2, true));
        list[size_t(self)].scriptFields = ToolkitButtonFields(closer[3], self, up, up + 1);
    }
}
// The settings page (the audio mode's buttons, the stepper of the rider's dress and the two
// unlockable options) and the credits page, on the slid pages `settings`, `options` and `credits`;
// their buttons call the menu controller `menu`.
void AddMenuPageContents(std::vector<DemoSceneNode>& list, int menu, int settings, int options, int credits)
{
    auto add = [&list](DemoSceneNode node) { list.push_back(std::move(node)); };
    // The settings page: the audio mode's three buttons and the stepper of the rider's dress.
    add(MenuLabel("SettingsTitle", settings, -120.0f, 280.0f, "Settings"));
    add(MenuButton("AudioAll", settings, -420.0f, 140.0f, "Music", menu, "SetAudioAll"));
    add(MenuButton("AudioEffects", settings, -140.0f, 140.0f, "Sounds", menu, "SetAudioEffectsOnly"));
    add(MenuButton("AudioMute", settings, 140.0f, 140.0f, "Mute", menu, "SetAudioMute"));
    add(MenuButton("WorldStepButton", settings, -420.0f, 20.0f, "Body", menu, "SelectWorldMode"));
    add(MenuButton("LevelStepButton", settings, -140.0f, 20.0f, "Accent", menu, "SelectLevelMode"));
    // The two arrows take touches on their own 80 pixels (a label's 240 would reach over the
    // other arrow).
    for (const auto& arrow : {std::pair<const char*, float>{"StepBack", 140.0f}, std::pair<const char*, float>{"StepForward", 300.0f}})
    {
        DemoSceneNode step = MenuButton(arrow.first, settings, arrow.second, 20.0f, arrow.first[4] == 'B' ? "<" : ">", menu, arrow.first);
        step.physics.size[0] = 80.0f;
        step.physics.center[0] = 40.0f;
        add(std::move(step));
    }
    // The two unlockable options, their buttons switched off until unlocked.
    add(MenuButton("OptionXOn", options, -420.0f, -100.0f, "Platforms on", menu, "SetOptionXOn"));
    add(MenuButton("OptionXOff", options, -140.0f, -100.0f, "Platforms off", menu, "SetOptionXOff"));
    add(MenuButton("OptionYOn", options, -420.0f, -200.0f, "Assist on", menu, "SetOptionYOn"));
    add(MenuButton("OptionYOff", options, -140.0f, -200.0f, "Assist off", menu, "SetOptionYOff"));
    // The credits page.
    static const char* const kCredits[] = {"Credits", "Orbel Rider", "Built with Orbel", "Levels, art, sound:", "all made by code",
                                           "Thanks for riding!"};
    for (int line = 0; line < 6; ++line)
        add(MenuLabel(line == 0 ? "CreditsTitle" : "CreditsLine", credits, -120.0f, 280.0f - (line == 0 ? 0.0f : 60.0f + 50.0f * float(line)),
                      kCredits[line]));
}
} // namespace

const std::vector<DemoSceneNode>& GetGameMainMenuNodes()
{
    static const std::vector<DemoSceneNode> nodes = [] {
        std::vector<DemoSceneNode> list = MenuSceneStart();
        auto add = [&list](DemoSceneNode node) {
            list.push_back(std::move(node));
            return int(list.size()) - 1;
        };
        // The services that live through every scene: the store, the menu music (started by the
        // audio mode, not on wake-up), the Game Center login and the achievements service.
        add({.name = "SaveData", .parent = -1, .position = {0.0f, -300.0f, 0.0f}, .scriptClass = "SaveData", .scriptFields = StoreFields()});
        const int musicPlayer = add({.name = "MusicPlayer", .parent = -1, .position = {0.0f, -300.0f, 0.0f}, .scriptClass = "MusicPlayer",
                                     .audioSource = "MusicMenu", .audioPlayOnAwake = false});
        list[size_t(musicPlayer)].scriptFields = {DemoScriptField::AudioSourceOf(musicPlayer)};
        const int ambience = add({.name = "MenuAmbience", .parent = -1, .position = {0.0f, -300.0f, 0.0f}, .scriptClass = nullptr,
                                  .audioSource = "RideAir", .audioPlayOnAwake = false, .audioVolume = 0.3f});
        add({"GameCenterLogin", -1, {0.0f, -300.0f, 0.0f}, "GameCenterLogin"});
        add({.name = "AchievementCenter", .parent = -1, .position = {0.0f, -300.0f, 0.0f}, .scriptClass = "AchievementCenter",
             .scriptFields = {DemoScriptField::Int(0)}});
        // The menu's own scene-music source, which its sound toggle switches off in the menus (the
        // menu music plays there instead): the toggle must not hold the music player's source, or
        // it would silence the menu music the audio mode has just started.
        const int sceneMusic = add({.name = "MenuSceneMusic", .parent = -1, .position = {0.0f, -300.0f, 0.0f}, .scriptClass = nullptr,
                                    .audioSource = "MusicMenu", .audioPlayOnAwake = false});
        add({.name = "Ambience", .parent = -1, .position = {0.0f, -300.0f, 0.0f}, .scriptClass = "SoundToggle",
             .scriptFields = {DemoScriptField::AudioSourceOf(sceneMusic), DemoScriptField::AudioSourceOf(ambience)}});
        const int menu = add({"MainMenu", -1, {0.0f, -300.0f, 0.0f}, "MainMenuController"});
        // The menu's scene variant from the unlock flags: its prop and lightmap. The menu is the
        // only scene it lights; each level brings its own lightmap settings when it loads.
        // Its stored fields: the variant (1) and its four positions (x, y, z each), which it sets
        // itself as it starts.
        std::vector<DemoScriptField> variantFields(13, DemoScriptField(0.0f));
        variantFields[0] = DemoScriptField::Int(1);
        add({.name = "SceneVariants", .parent = -1, .position = {0.0f, -300.0f, 0.0f}, .scriptClass = "LightmapSwitcher",
             .scriptFields = std::move(variantFields)});
        // The stepper's choices go to the rider's dress (no rider in the menu to wear it yet).
        std::vector<DemoScriptField> dress = {DemoScriptField::None(), DemoScriptField::None(), DemoScriptField::Int(6)};
        dress.resize(dress.size() + 6, DemoScriptField::None());
        add({.name = "RiderDress", .parent = -1, .position = {0.0f, -300.0f, 0.0f}, .scriptClass = "LevelSelection",
             .scriptFields = std::move(dress)});
        // The objects the controller slides and colours. Each slid one carries a transform tween,
        // stored switched off, between two reference transforms beside it: its place out of the
        // way and its place on screen (where it is stored); the controller sets each play's delay
        // and duration. The front screen lies on the main panel, which slides in from the left
        // as the menu starts and out again when a page opens; the settings (page 1's second and
        // third parts) and the credits (page 3's detail) wait on the right and slide in over the
        // centre. Page 2's panels and the marker hold nothing to draw.
        using F = DemoScriptField;
        auto slid = [&list](DemoSceneNode node, const char* outName, const char* inName, float outX, float outY) {
            return AddSlidNode(list, std::move(node), outName, inName, outX, outY);
        };
        const int mainPanel = slid(GameHud("MainPanel", kMenuPanel, 0.0f, 0.0f, nullptr), "MainPanel Out", "MainPanel In", -1400.0f, 0.0f);
        // Its slide in at the start is quicker than the pages' (their plays set their own): the
        // front screen is in place within a quarter of a second, before a first tap.
        list[size_t(mainPanel)].moreScripts.back().fields[8] = F(0.25f);
        const int settings = slid(GameHud("Page1B", kMenuPanel, 0.0f, 0.0f, nullptr), "Page1B Out", "Page1B In", 1400.0f, 0.0f);
        const int options = slid(GameHud("Page1C", kMenuPanel, 0.0f, 0.0f, nullptr), "Page1C Out", "Page1C In", 1400.0f, 0.0f);
        const int credits = slid(GameHud("Page3Detail", kMenuPanel, 0.0f, 0.0f, nullptr), "Page3Detail Out", "Page3Detail In", 1400.0f, 0.0f);
        // The pages are stored where they wait.
        for (int page : {settings, options, credits})
            list[size_t(page)].position[0] = 1400.0f;
        for (const auto& names : {std::array<const char*, 3>{"Page2Detail", "Page2Detail Out", "Page2Detail In"},
                                  std::array<const char*, 3>{"Page3Sub", "Page3Sub Out", "Page3Sub In"},
                                  std::array<const char*, 3>{"PageMarker", "PageMarker Out", "PageMarker In"}})
            slid(GameHud(names[0], kMenuPanel, 0.0f, -600.0f, nullptr), names[1], names[2], -1400.0f, -600.0f);
        add(MenuLabel("Title", mainPanel, -120.0f, 280.0f, "Orbel Rider"));
        // Play leads to the world select at once; under it the entries of the settings (page 1)
        // and the credits (page 3).
        DemoSceneNode play = MenuButton("PlayButton", mainPanel, -60.0f, 140.0f, "Play");
        play.moreScripts = {{"SceneLoadButton", {DemoScriptField::String("WorldSelect"), DemoScriptField::Bool(false)}}};
        add(std::move(play));
        DemoSceneNode openSettings = MenuButton("SettingsButton", mainPanel, -60.0f, 20.0f, "Settings");
        openSettings.moreScripts = {{"MenuPanelButton2"}};
        add(std::move(openSettings));
        DemoSceneNode openCredits = MenuButton("CreditsButton", mainPanel, -60.0f, -100.0f, "Credits");
        openCredits.moreScripts = {{"MenuPanelButton4"}};
        add(std::move(openCredits));
        AddMenuPageContents(list, menu, settings, options, credits);
        // The start object: its own tween grows it in at the intro, its slide moves it.
        DemoSceneNode start = GameHud("StartObject", kMenuPanel, 0.0f, -600.0f, nullptr);
        std::vector<F> grow = SlideTweenFields(-1, -1);
        grow.resize(grow.size() - 3, F::None());
        for (const F& f : {F(0.0001f), F(0.0001f), F(0.0001f), F(1.0f), F(1.0f), F(1.0f), F::Bool(false)})
            grow.push_back(f);
        start.moreScripts.push_back({"ScaleTween", std::move(grow), kDemoToolkitAssembly, false});
        slid(std::move(start), "StartObject Out", "StartObject In", 0.0f, -1400.0f);
        for (const char* name : {"BackControl", "PageEntry1", "PageEntry2", "PageEntry3", "HintPointer"})
            add(GameHud(name, kMenuPanel, 0.0f, -600.0f, nullptr));
        // The hint sits on the button of the page that clears it.
        add(MenuButton("HintButton", mainPanel, 200.0f, 140.0f, "New!", menu, "OpenPage2"));
        // The selector that puts the device's atlas and font pair in place of the reference atlas
        // and font (the editor, where it would skip, is never here).
        add({.name = "UiAtlasSelector", .parent = -1, .position = {0.0f, -300.0f, 0.0f}, .scriptClass = "UiAtlasSelector",
             .scriptFields = {F::PrefabBehaviourNamed("HUD Atlas Reference"), F::String("HUD Atlas"), F::String("HUD Atlas"),
                              F::PrefabBehaviourNamed("HUD Font Reference"), F::String("HUD Font"), F::String("HUD Font"), F::None(),
                              F::None(), F::Bool(true)}});
        // The backdrop in the upper left: two stacked layers (B under A, both on the first
        // picture) that the binder cross-fades between the four pictures, starting on the one the
        // store remembers; in the upper right the picture of the furthest unlocked world.
        add(GameHud("BackdropB", mainPanel, -380.0f, 280.0f, "UITextureQuad", TextureQuadFields("Backdrop1", 120, 60, -6)));
        add(GameHud("BackdropA", mainPanel, -380.0f, 280.0f, "UITextureQuad", TextureQuadFields("Backdrop1", 120, 60, -5)));
        add({.name = "Backdrop", .parent = -1, .position = {0.0f, -300.0f, 0.0f}, .scriptClass = "MenuWidgetBinder",
             .scriptFields = MenuPictureFields()});
        DemoSceneNode world = GameHud("WorldPicture", mainPanel, 380.0f, 280.0f, "UITextureQuad", TextureQuadFields("Backdrop1", 120, 60, -5));
        world.moreScripts = {{"PrefsFlagActivator", MenuPictureFields()}};
        add(std::move(world));
        AddMenuPageClosers(list);
        return list;
    }();
    return nodes;
}

// A menu's bar of earned marks under `parent`, `width` layout pixels wide and 16 high, centred
// at (x, y): a frame, its fill (filled from the left) and the value bar "Progress" driving the
// fill (no thumb or background, no callbacks, value 0, left to right, no steps).
void AddMenuProgressBar(std::vector<DemoSceneNode>& list, int parent, float x, float y, int width)
{
    list.push_back(GameHud("ProgressFrame", parent, x, y, "UIAtlasSprite", HudSpriteFields(kMenuAtlas, "Bar Frame", width, 16, 1, 1, 1.0f)));
    const int fill = int(list.size());
    list.push_back(GameHud("ProgressFill", parent, x, y, "UIAtlasSprite", HudSpriteFields(kMenuAtlas, "Bar Fill", width - 8, 10, 2, 3, 0.0f)));
    list.push_back(GameHud("Progress", parent, x, y, "UIValueBar",
                           {DemoScriptField::None(), DemoScriptField::None(), DemoScriptField::BehaviourOf(fill), DemoScriptField::Int(0),
                            DemoScriptField(0.0f), DemoScriptField::Int(0), DemoScriptField::Int(0)}));
}

const std::vector<DemoSceneNode>& GetGameWorldSelectNodes()
{
    static const std::vector<DemoSceneNode> nodes = [] {
        std::vector<DemoSceneNode> list = MenuSceneStart();
        list.push_back(MenuLabel("Title", kMenuPanel, -120.0f, 280.0f, "Choose a world"));
        // Five world buttons in a row of three and one of two, each with its info line and its
        // world's backdrop under them.
        static const char* const kWorlds[5] = {"World1", "World2", "World3", "World4", "World5"};
        static const char* const kTexts[5] = {"World 1", "World 2", "World 3", "World 4", "World 5"};
        static const char* const kBackdrops[5] = {"Backdrop1", "Backdrop2", "Backdrop3", "Backdrop4", "Backdrop5"};
        for (int i = 0; i < 5; ++i)
        {
            DemoSceneNode world = MenuButton(kWorlds[i], kMenuPanel, -420.0f + 300.0f * float(i % 3), i < 3 ? 120.0f : -80.0f, kTexts[i]);
            world.moreScripts = {{"WorldSelectMenu", {DemoScriptField::Int(i + 1)}}};
            list.push_back(std::move(world));
            const int button = int(list.size()) - 1;
            list.push_back(MenuLabel("Info", button, 0.0f, -40.0f, ""));
            // The world's number in pips (the world button fills as many as its number), the bar
            // of its earned marks (a frame, its fill from the left and the value bar driving it)
            // and its backdrop.
            for (int pip = 0; pip < 5; ++pip)
                list.push_back(GameHud(MenuPipName(pip), button, 8.0f + 20.0f * float(pip), -80.0f, "UIAtlasSprite",
                                       HudSpriteFields(kMenuAtlas, "Pip Empty", 16, 16, 2, 0, 1.0f)));
            AddMenuProgressBar(list, button, 170.0f, -80.0f, 100);
            list.push_back(GameHud("Picture", button, 60.0f, -125.0f, "UITextureQuad", TextureQuadFields(kBackdrops[i], 120, 60, -5)));
        }
        // In the free place of the second row, the way into the tutorials: the first opens
        // through the loading scene, and each leads on to the next.
        DemoSceneNode tutorials = MenuButton("Tutorials", kMenuPanel, 180.0f, -80.0f, "Tutorials");
        tutorials.moreScripts = {{"SceneLoadButton", {DemoScriptField::String("Tutorial1"), DemoScriptField::Bool(true)}}};
        list.push_back(std::move(tutorials));
        return list;
    }();
    return nodes;
}

const std::vector<DemoSceneNode>& GetGameLevelListNodes()
{
    static const std::vector<DemoSceneNode> nodes = [] {
        std::vector<DemoSceneNode> list = MenuSceneStart();
        auto add = [&list](DemoSceneNode node) {
            list.push_back(std::move(node));
            return int(list.size()) - 1;
        };
        // The entry the list copies, out of sight: its child takes the taps.
        const int entry = add(GameHud("LevelEntry", kMenuPanel, 0.0f, -2000.0f, nullptr));
        DemoSceneNode entryButton = MenuButton("Entry", entry, 0.0f, 0.0f, "");
        entryButton.moreScripts = {{"LevelStartMenu"}};
        const int entryNode = add(std::move(entryButton));
        add(MenuLabel("Name", entryNode, 0.0f, 0.0f, ""));
        // Right of the name, the bar of the level's earned marks.
        AddMenuProgressBar(list, entryNode, 222.0f, -13.0f, 60);
        // The list: a column of entries 50 layout pixels apart, upper left.
        using F = DemoScriptField;
        DemoSceneNode builder = GameHud("LevelList", kMenuPanel, -440.0f, 240.0f, "ItemListBuilder", {F::GameObjectOf(entry)});
        builder.scriptAssembly = nullptr;
        builder.moreScripts = {{"UIGridLayout",
                                {F::Int(1), F::Int(0), F::Int(0), F::Int(0), F(240.0f), F(50.0f), F::Bool(false), F::Bool(true),
                                 F::Bool(false), F::Bool(false)},
                                kDemoToolkitAssembly}};
        add(std::move(builder));
        add(GameHud("LevelValue", kMenuPanel, 0.0f, -600.0f, nullptr));
        add(GameHud("SelectionMarker", kMenuPanel, 0.0f, -600.0f, nullptr));
        add(GameHud("LeaderboardNotice", kMenuPanel, 0.0f, -600.0f, nullptr));
        add(GameHud("PanelLeft", kMenuPanel, -900.0f, 100.0f, nullptr));
        add(GameHud("PanelCentre", kMenuPanel, 120.0f, 100.0f, nullptr));
        add(GameHud("PanelRight", kMenuPanel, 900.0f, 100.0f, nullptr));
        // The two detail panels, the first in the centre, the second waiting on the right.
        for (const char* name : {"LevelPanelA", "LevelPanelB"})
        {
            const int panel = add(GameHud(name, kMenuPanel, name[10] == 'A' ? 120.0f : 900.0f, 100.0f, nullptr));
            // Its click sound (the mode marker's) on itself.
            list[size_t(panel)].scriptClass = "GameCenterMenu";
            list[size_t(panel)].scriptFields = {F::AudioSourceOf(panel)};
            list[size_t(panel)].audioSource = "MenuClick";
            list[size_t(panel)].audioLoop = false;
            list[size_t(panel)].audioPlayOnAwake = false;
            add(MenuLabel("Title", panel, 0.0f, 120.0f, ""));
            add(MenuLabel("Counter", panel, 0.0f, 80.0f, ""));
            add(MenuLabel("Caption", panel, 0.0f, 30.0f, ""));
            add(MenuLabel("FirstValue", panel, 0.0f, -10.0f, ""));
            add(MenuLabel("SecondValue", panel, 0.0f, -50.0f, ""));
            add(MenuLabel("Word", panel, 0.0f, -90.0f, ""));
            add(MenuButton("PlayButton", panel, 0.0f, -160.0f, "Ride", panel, "PlayLevel"));
            // The bar of the level's earned marks between the goal lines and the ride button.
            AddMenuProgressBar(list, panel, 100.0f, -138.0f, 200);
            // The completion mark and the three medals of the chosen mode right of the goal lines,
            // stored off: the panel shows each once it is earned.
            static const struct
            {
                const char* name;
                const char* sprite;
            } kMarks[] = {{"Completed", "Completed"}, {"Medal1", "Medal Bronze"}, {"Medal2", "Medal Silver"}, {"Medal3", "Medal Gold"}};
            for (int mark = 0; mark < 4; ++mark)
            {
                DemoSceneNode sprite = GameHud(kMarks[mark].name, panel, 270.0f + 40.0f * float(mark), 10.0f, "UIAtlasSprite",
                                               HudSpriteFields(kMenuAtlas, kMarks[mark].sprite, 32, 32, 2, 0, 1.0f));
                sprite.scriptEnabled = false;
                add(std::move(sprite));
            }
            // The mode tabs and the marker that slides to the chosen one; over each tab a touch
            // box whose name picks its mode (nothing drawn yet).
            add(GameHud("ModeTab1", panel, 0.0f, 160.0f, nullptr));
            add(GameHud("ModeTab2", panel, 60.0f, 160.0f, nullptr));
            add(GameHud("ModeTab3", panel, 120.0f, 160.0f, nullptr));
            add(GameHud("ModeMarker", panel, 0.0f, 160.0f, nullptr));
            static const char* const kTabButtons[3] = {"PageButton1", "PageButton2", "PageButton3"};
            for (int i = 0; i < 3; ++i)
            {
                DemoSceneNode tab = GameHud(kTabButtons[i], panel, 60.0f * float(i), 160.0f, nullptr);
                tab.physics = {.collider = DemoPhysics::kBox, .size = {50.0f, 40.0f, 0.0f}, .center = {25.0f, -20.0f, 0.0f}, .trigger = true};
                tab.moreScripts = {{"GameCenterMenuButton1"}};
                add(std::move(tab));
            }
        }
        // The first panel's box (its labels' 240 x 360 layout pixels and a margin) measures it for
        // the screen fitter, which fits the panels, the list and the anchors to the screen through
        // the HUD's camera (node 2). The fitter measures at start, before the screen root has
        // scaled the HUD: the root is stored at the scale it takes on the 640-pixel-high screen.
        list[1].scale[0] = list[1].scale[1] = list[1].scale[2] = 2.0f / 640.0f;
        for (DemoSceneNode& node : list)
            if (node.name == std::string("LevelPanelA"))
                node.physics = {.collider = DemoPhysics::kBox, .size = {360.0f, 400.0f, 1.0f}, .center = {120.0f, -20.0f, 0.0f}, .trigger = true};
        add({.name = "ScreenFitter", .parent = -1, .position = {0.0f, -300.0f, 0.0f}, .scriptClass = "ScreenFitter",
             .scriptFields = {F::CameraOf(2)}});
        return list;
    }();
    return nodes;
}

namespace
{
// The pictures the tutorial scenes' hint image may show: the hint zones' eight, the steps' seven
// and the last scene's picture for an earlier scene not yet done (the tutorial scripts' names).
const char* const kTutorialPictures[] = {"HintHold",      "HintPedal",    "HintLean",  "HintLand",      "HintWellDone", "HintSpin",
                                         "HintTrick",     "HintPlatform", "HintStep1", "HintStep2",     "HintStep3Done", "HintStep4",
                                         "HintStep5",     "HintStep6Done", "HintFinal", "HintKeepGoing"};

// The hint pictures' atlas: every picture a framed panel of the HUD atlas's texture (the HUD
// material), listed as the toolkit's atlas lists its sprites.
std::vector<DemoScriptField> TutorialPictureAtlasFields()
{
    std::vector<DemoHudAtlasSprite> pictures;
    for (const char* picture : kTutorialPictures)
    {
        DemoHudAtlasSprite sprite = kDemoHudAtlasSprites[0];
        sprite.name = picture;
        pictures.push_back(sprite);
    }
    return HudMaterialAtlasFields(pictures);
}

// A tutorial zone: a trigger box of the width across the ride, 6 high, with its relay.
DemoSceneNode TutorialZone(const char* name, float x, float width, const char* relay, std::vector<DemoScriptField> fields = {})
{
    return {.name = name, .parent = -1, .position = {x, 2.0f, 0.0f}, .scriptClass = relay,
            .physics = {.collider = DemoPhysics::kBox, .size = {width, 6.0f, 10.0f}, .trigger = true}, .scriptFields = std::move(fields)};
}

int NodeNamed(const std::vector<DemoSceneNode>& list, const char* name)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == std::string(name))
            return int(i);
    return -1;
}

// What a tutorial scene asks for: its two tricks (by the trick table's kinds) and the failure
// texts of their checkpoints.
struct TutorialChallenges
{
    int trickA, trickB;
    const char* failTextA;
    const char* failTextB;
};
const TutorialChallenges kTutorialChallenges[4] = {
    {21, 13, "No Lazy Boy in the jump: try again!", "No Heel Clicker in the jump: try again!"},
    {24, 29, "No Barhop in the jump: try again!", "No Tail Whip in the jump: try again!"},
    {34, 24, "No Table Top in the jump: try again!", "No Barhop in the jump: try again!"},
    {12, 21, "No No Footer in the jump: try again!", "No Lazy Boy in the jump: try again!"},
};

// Tutorial scene `scene` (1 to 5): a copy of Level01 with the tutorial's objects. The hint panel
// gains its picture and its close button asks the rider's controls to dismiss it; the finish zone
// becomes the tutorial's end zone. The first scene teaches with hint zones (TutorialHints): three
// hints in a row at the start, the held-pedal hint, the no-pedal hint, a hold zone over the ramp;
// the others run the step machine (TutorialController): steps 1 and 2 at the start, the first
// trick asked for in the jump over the deadly block and checked after the landing, steps 4 and 5,
// the second trick in the jump off a second ramp on the slow ground, checked after it, then the end.
std::vector<DemoSceneNode> MakeGameTutorialNodes(int scene)
{
    using F = DemoScriptField;
    std::vector<DemoSceneNode> list = GetGameLevelNodes();
    auto add = [&list](DemoSceneNode node) {
        list.push_back(std::move(node));
        return int(list.size()) - 1;
    };
    const int rider = NodeNamed(list, "Rider");
    DemoSceneNode& close = list[size_t(NodeNamed(list, "HintClose"))];
    close.moreScripts.push_back({"UIButtonSendMessage", {F::GameObjectOf(rider), F::String("DismissHint"), F::Int(0), F::Bool(false)},
                                 kDemoToolkitAssembly});
    // The done panel's accented next button leads to the next tutorial scene (through the
    // loading scene), not to the next level of a world's list, which a tutorial is in none of.
    DemoSceneNode& next = list[size_t(NodeNamed(list, "EndButton5"))];
    next.moreScripts[0].fields[1] = F::String("LoadNextPartFromEnd");
    DemoSceneNode& end = list[size_t(NodeNamed(list, "FinishZone"))];
    end.scriptClass = scene == 1 ? "HintTrigger2" : "TutorialTrigger1";
    end.scriptEnabled = true;
    end.moreScripts.clear();
    end.position[0] = scene == 1 ? 34.0f : 78.0f;

    const int atlas = add(GameHud("HintAtlas", NodeNamed(list, "HUD"), 0.0f, 0.0f, "UISpriteAtlas", TutorialPictureAtlasFields()));
    add(GameHud("HintImage", NodeNamed(list, "HintMover"), 0.0f, 140.0f, "UIAtlasSprite",
                HudSpriteFields(atlas, scene == 1 ? "HintPedal" : "HintStep1", 320, 200, 4, 1, 1.0f)));
    if (scene == 1)
    {
        add({"Tutorial", -1, {0.0f, -300.0f, 0.0f}, "TutorialHints"});
        add(TutorialZone("HintZoneStart", 3.0f, 2.0f, "HintTrigger4"));
        add(TutorialZone("HintZonePedalHeld", 9.0f, 1.0f, "HintTrigger5", {F::Bool(true)}));
        add(TutorialZone("HintZoneNoPedal", 12.0f, 1.0f, "HintTrigger1"));
        add(TutorialZone("HintZoneHold", 19.0f, 6.0f, "HintTrigger3", {F::Bool(false)}));
        return list;
    }
    const TutorialChallenges& challenge = kTutorialChallenges[scene - 2];
    std::vector<F> fields = {F::Int(7)};
    for (size_t i = 8; i < 15; ++i)
        fields.push_back(F::String(kTutorialPictures[i]));
    for (const F& f : {F::String(challenge.failTextA), F::String(challenge.failTextB), F::Int(challenge.trickA), F::Int(challenge.trickB),
                       F::Bool(true)})
        fields.push_back(f);
    add({.name = "Tutorial", .parent = -1, .position = {0.0f, -300.0f, 0.0f}, .scriptClass = "TutorialController",
         .scriptFields = std::move(fields)});
    add(TutorialZone("StepZoneStart", 3.0f, 2.0f, "TutorialTrigger3"));
    add(TutorialZone("CheckpointFirst", 38.0f, 1.0f, "TutorialTrigger2"));
    add(TutorialZone("StepZoneMiddle", 42.0f, 2.0f, "TutorialTrigger3"));
    // The second ramp, as the first (its top from x 55 to y 1.6 at x 61), past the platform.
    DemoSceneNode ramp = GameBox("SecondRamp", -1, 58.064f, 0.558f, 6.6f, 0.5f, 18);
    ramp.rotation[2] = 14.93f;
    add(std::move(ramp));
    add(TutorialZone("CheckpointSecond", 70.0f, 1.0f, "TutorialTrigger2"));
    return list;
}
} // namespace

const std::vector<DemoSceneNode>& GetGameTutorialNodes(int scene)
{
    static const std::vector<DemoSceneNode> scenes[5] = {MakeGameTutorialNodes(1), MakeGameTutorialNodes(2), MakeGameTutorialNodes(3),
                                                         MakeGameTutorialNodes(4), MakeGameTutorialNodes(5)};
    return scenes[std::clamp(scene, 1, 5) - 1];
}

const std::vector<std::string>& GetGameLevelScenes()
{
    static const std::vector<std::string> scenes = [] {
        std::vector<std::string> list;
        for (const GameScene& scene : GetGameScenes())
            list.push_back(std::string("Assets/Scenes/") + scene.name + ".scene");
        return list;
    }();
    return scenes;
}

// The loading scene, on screen while the menu music fades out before the next scene loads: the
// menus' ground, the word "Loading" and, under it, the menu backdrop the store remembers (the
// menus' two picture layers and their binder), so the player sees the world being entered.
const std::vector<DemoSceneNode>& GetGameLoadingNodes()
{
    static const std::vector<DemoSceneNode> nodes = [] {
        std::vector<DemoSceneNode> list = MenuSceneStart();
        list.push_back(MenuLabel("LoadingText", kMenuPanel, -60.0f, 160.0f, "Loading..."));
        list.push_back(GameHud("BackdropB", kMenuPanel, 0.0f, -20.0f, "UITextureQuad", TextureQuadFields("Backdrop1", 480, 240, -6)));
        list.push_back(GameHud("BackdropA", kMenuPanel, 0.0f, -20.0f, "UITextureQuad", TextureQuadFields("Backdrop1", 480, 240, -5)));
        list.push_back({.name = "Backdrop", .parent = -1, .position = {0.0f, -300.0f, 0.0f}, .scriptClass = "MenuWidgetBinder",
                        .scriptFields = MenuPictureFields()});
        list.push_back({"LoadingScreen", -1, {0.0f, 0.0f, 0.0f}, "LoadingScreen"});
        return list;
    }();
    return nodes;
}

const std::vector<DemoResourcePrefab>& GetGameResourcePrefabs()
{
    static const std::vector<DemoResourcePrefab> prefabs = [] {
        // The interface's atlas of each device size (the same sprite names at two sizes of the
        // pictures) and its font, the built-in one; each pair is told apart by its name.
        const std::vector<DemoScriptField> standardAtlas = HudMaterialAtlasFields(GetGameAtlasSprites(), "Game Atlas");
        std::vector<DemoResourcePrefab> list = {
            // The reference atlas and font: assets, like the pairs, so that the selector that
            // names them keeps no scene object alive across scene loads.
            {"UI/HUD Atlas", GameHud("HUD Atlas Reference", -1, 0.0f, 0.0f, "UISpriteAtlas", standardAtlas)},
            {"UI/HUD Font", GameHud("HUD Font Reference", -1, 0.0f, 0.0f, "UIBitmapFont", WrappedFontFields())},
            {"UI/Small/HUD Atlas", GameHud("Small HUD Atlas", -1, 0.0f, 0.0f, "UISpriteAtlas",
                                           HudMaterialAtlasFields(GetGameAtlasSmallSprites(), "Game Atlas Small"))},
            {"UI/Small/HUD Font", GameHud("Small HUD Font", -1, 0.0f, 0.0f, "UIBitmapFont", WrappedFontFields())},
            {"UI/Standard/HUD Atlas", GameHud("Standard HUD Atlas", -1, 0.0f, 0.0f, "UISpriteAtlas", standardAtlas)},
            {"UI/Standard/HUD Font", GameHud("Standard HUD Font", -1, 0.0f, 0.0f, "UIBitmapFont", WrappedFontFields())},
            // The tutorial scenes' two props, which their step machine places beside the ride: a
            // crate past the first step zone, a post past the middle one for the second challenge.
            {"TutorialPropA", {.name = "TutorialPropA", .parent = -1, .position = {6.0f, 0.4f, 1.5f}, .scriptClass = nullptr,
                               .mesh = "Box", .material = "Wheel", .scale = {0.8f, 0.8f, 0.8f}}},
            {"TutorialPropB", {.name = "TutorialPropB", .parent = -1, .position = {40.0f, 0.8f, 1.5f}, .scriptClass = nullptr,
                               .mesh = "Box", .material = "Rider Body", .scale = {0.2f, 1.6f, 0.2f}}},
            // The four scene variants' props, which the lightmap switcher places at its variant's
            // position (the lightmaps "LevelVariantLightmap1".."4" follow them in the resources).
            {"LevelVariant1", {.name = "LevelVariant1", .parent = -1, .position = {0.0f, 0.0f, 0.0f}, .scriptClass = nullptr,
                               .mesh = "Box", .material = "Wheel", .scale = {2.0f, 1.0f, 2.0f}}},
            {"LevelVariant2", {.name = "LevelVariant2", .parent = -1, .position = {0.0f, 0.0f, 0.0f}, .scriptClass = nullptr,
                               .mesh = "Box", .material = "Rider Body", .scale = {1.0f, 2.0f, 1.0f}}},
            {"LevelVariant3", {.name = "LevelVariant3", .parent = -1, .position = {0.0f, 0.0f, 0.0f}, .scriptClass = nullptr,
                               .mesh = "Box", .material = "Wheel", .scale = {1.0f, 1.0f, 3.0f}}},
            {"LevelVariant4", {.name = "LevelVariant4", .parent = -1, .position = {0.0f, 0.0f, 0.0f}, .scriptClass = nullptr,
                               .mesh = "Box", .material = "Rider Body", .scale = {3.0f, 1.0f, 1.0f}}},
        };
        // The rider: every level's, its root and the nodes below it (none when its table could
        // not be taken, which fails the folder's build).
        const std::vector<DemoSceneNode>& rider = GetGameRiderPrefabNodes();
        if (!rider.empty())
            list.push_back({"Rider", rider.front(), {rider.begin() + 1, rider.end()}});
        return list;
    }();
    return prefabs;
}

const std::vector<DemoCameraEffect>& GetDemoCameraEffects()
{
    // Their fields come from the first level's content file, by name.
    static const std::vector<DemoCameraEffect> effects = {
        {"TextureParamEffect", {"TextureParam.shader"}},
        {"SquaredParamEffect", {"SquaredParam.shader"}},
        {"TextureAndFloatEffect", {"TextureAndFloat.shader"}},
        {"PassThroughShaderEffect", {"PassThrough.shader"}},
        {"SwirlEffect", {"Swirl.shader"}},
        {"WhirlEffect", {"Whirl.shader"}},
        {"FrameAccumulationEffect", {"FrameAccumulation.shader"}},
        {"TapBlurEffect", {"TapBlur.shader"}},
        {"BlurOverlayEffect", {"BlurOverlayComposite.shader", "BlurOverlayBlur.shader", "BlurOverlayDownsample.shader"}},
        {"ColorCurvesEffect", {"ColorCurvesDepth.shader", "ColorCurvesSimple.shader", "ColorCurvesSelective.shader"}},
        DemoBloomCameraEffect(), DemoVignetteCameraEffect(), DemoDepthOfFieldCameraEffect(),
        {"AdaptiveLevelsEffect", {"AdaptiveLevelsMeasure.shader", "AdaptiveLevelsShrink.shader", "AdaptiveLevelsFollow.shader", "AdaptiveLevelsFinal.shader"}},
        {"FilmGrainEffect", {"FilmGrainPlain.shader", "FilmGrainColour.shader"}},
        {"DepthOcclusionEffect", {"DepthOcclusion.shader"}},
    };
    return effects;
}

const DemoCameraEffect* FindDemoCameraEffect(const std::string& scriptClass)
{
    for (const DemoCameraEffect& effect : GetDemoCameraEffects())
        if (scriptClass == effect.scriptClass)
            return &effect;
    return nullptr;
}

DemoDataOptions GameDataOptions()
{
    DemoDataOptions options;
    options.game = true;
    options.productName = "Orbel Rider";
    options.bundleIdentifier = "com.Orbel.Rider";
    return options;
}

const std::vector<DemoMaterialRecipe>& GetDemoMaterialRecipes()
{
    static const std::vector<DemoMaterialRecipe> recipes = {
        {"Ground", "Diffuse", {1.0f, 1.0f, 1.0f, 1.0f}, "GroundChecker"},
        {"Rider Body", "Diffuse", {0.85f, 0.22f, 0.16f, 1.0f}, nullptr},
        {"Wheel", "Diffuse", {0.3f, 0.3f, 0.34f, 1.0f}, nullptr},
        // The HUD's widgets, through the toolkit's plain shader.
        {"HUD Atlas", "Toolkit/Unlit Transparent Colored", {1.0f, 1.0f, 1.0f, 1.0f}, "HudAtlas"},
        {"Echo Panel", "Game/EchoPanel", {1.0f, 1.0f, 1.0f, 1.0f}, "GroundChecker"},
    };
    return recipes;
}

const std::vector<DemoMaterialRecipe>& GetGameRiderDressRecipes()
{
    static const std::vector<DemoMaterialRecipe> recipes = {
        {"RiderBody1", "Diffuse", {0.85f, 0.22f, 0.16f, 1.0f}, nullptr},  {"RiderBody2", "Diffuse", {0.16f, 0.4f, 0.85f, 1.0f}, nullptr},
        {"RiderBody3", "Diffuse", {0.2f, 0.7f, 0.25f, 1.0f}, nullptr},    {"RiderBody4", "Diffuse", {0.9f, 0.75f, 0.15f, 1.0f}, nullptr},
        {"RiderBody5", "Diffuse", {0.55f, 0.2f, 0.7f, 1.0f}, nullptr},    {"RiderBody6", "Diffuse", {0.15f, 0.15f, 0.15f, 1.0f}, nullptr},
        {"RiderAccent1", "Diffuse", {0.95f, 0.95f, 0.95f, 1.0f}, nullptr}, {"RiderAccent2", "Diffuse", {0.1f, 0.1f, 0.1f, 1.0f}, nullptr},
        {"RiderAccent3", "Diffuse", {1.0f, 0.5f, 0.0f, 1.0f}, nullptr},   {"RiderAccent4", "Diffuse", {0.0f, 0.8f, 0.8f, 1.0f}, nullptr},
        {"RiderAccent5", "Diffuse", {1.0f, 0.3f, 0.6f, 1.0f}, nullptr},   {"RiderAccent6", "Diffuse", {0.5f, 1.0f, 0.2f, 1.0f}, nullptr},
        {"RiderAccent7", "Diffuse", {0.3f, 0.2f, 0.1f, 1.0f}, nullptr},   {"RiderAccent8", "Diffuse", {0.6f, 0.6f, 0.65f, 1.0f}, nullptr},
        {"RiderAccent9", "Diffuse", {0.0f, 0.2f, 0.5f, 1.0f}, nullptr},   {"RiderAccent10", "Diffuse", {0.8f, 0.0f, 0.1f, 1.0f}, nullptr},
    };
    return recipes;
}

const std::vector<DemoSpriteRecipe>& GetDemoSpriteRecipes()
{
    static const std::vector<DemoSpriteRecipe> recipes = {
        {"Sign", "Sign", float(kDemoSignSize)},
    };
    return recipes;
}

const std::vector<std::string>& GetDemoLevelScenes()
{
    static const std::vector<std::string> scenes = {"Assets/Scenes/DemoStart.scene", "Assets/Scenes/DemoFinish.scene"};
    return scenes;
}

const std::vector<DemoShaderFile>& GetDemoShaderFiles()
{
    static const std::vector<DemoShaderFile> files = {
        {"Builtin/Internal-ErrorShader.shader", 17},
        {"Builtin/BlitCopy.shader", 66},
        {"Builtin/Internal-Flare.shader", 102},
        {"Builtin/Internal-Halo.shader", 105},
        {"Builtin/Camera-DepthTexture.shader", 61},
        {"Builtin/Camera-DepthNormalTexture.shader", 62},
        {"Builtin/Shadow-ScreenBlur.shader", 60},
        {"Builtin/Shadow-ScreenBlurRotated.shader", 67},
        {"Builtin/Internal-PrePassLighting.shader", 63},
        {"Builtin/Internal-PrePassCollectShadows.shader", 64},
        {"Builtin/Internal-CombineDepthNormals.shader", 65},
        {"Builtin/Sprites-Default.shader", 10753},
        {"Builtin/Font.shader", 10101},
        {"Builtin/Internal-GUITexture.shader", 9002},
        {"Builtin/Internal-GUITextureClip.shader", 9000},
        {"Builtin/Internal-GUITextureClipText.shader", 9001},
        {"Builtin/Internal-GUITextureBlit.shader", 9003},
        // The terrain's splat passes, found by their shader names (not rows of the table).
        {"Builtin/TerrainSplat-FirstPass.shader", 10500},
        {"Builtin/TerrainSplat-AddPass.shader", 10501},
        {"Builtin/TerrainDetail-BillboardWaving.shader", 10502}, {"Builtin/TerrainDetail-Vertexlit.shader", 10503}, {"Builtin/TerrainDetail-Waving.shader", 10504},
        {"Builtin/TerrainTree-Billboard.shader", 10505}, {"Builtin/TerrainTree-SoftOcclusion.shader", 10506}, {"Builtin/TerrainTree-SoftOcclusionRendertex.shader", 10507},
        {"Builtin/Unlit-Texture.shader", 0},
        {"Builtin/Normal-Diffuse.shader", 0},
        {"Game/Rider.shader", 0},
        {"Game/Ground.shader", 0},
        {"Game/Billboard.shader", 0},
        {"Game/EchoPanel.shader", 0},
        {"WidgetToolkit/Unlit-Transparent-Colored.shader", 0},
        {"WidgetToolkit/Unlit-Transparent-Colored-1.shader", 0},
        {"WidgetToolkit/Unlit-Transparent-Colored-2.shader", 0},
        {"WidgetToolkit/Unlit-Transparent-Colored-3.shader", 0},
        {"WidgetToolkit/Unlit-Transparent-Colored-4.shader", 0},
        {"WidgetToolkit/Unlit-Transparent-Colored-SoftClip.shader", 0},
        {"Builtin/UI-Default.shader", 0},
    };
    return files;
}

// The bundle's information file: the orientations the splash screen may follow and the
// loading indicator's style.
bool WriteBundleInfo(const std::string& path, std::string* error)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "{\n"
           "  \"UISupportedInterfaceOrientations\": [\"UIInterfaceOrientationLandscapeRight\", \"UIInterfaceOrientationLandscapeLeft\"],\n"
           "  \"UIStatusBarHidden\": true,\n"
           "  \"Orbel_LoadingActivityIndicatorStyle\": 0\n"
           "}\n";
    if (!out.flush())
    {
        if (error)
            *error = "cannot write " + path;
        return false;
    }
    return true;
}

bool WriteDemoDataFolder(const std::string& folder, const DemoDataOptions& options, std::string* error)
{
    MadeObjects made;
    ScriptAssets scripts(made, options);
    ShaderAssets shaders(made, options);
    if (!shaders.Load(error))
        return false;
    const MeshAssets meshes(made);
    const TextureAssets textures(made, options.game);
    const SpriteAssets sprites(made, textures);
    const MaterialAssets materials(made, shaders, textures, options.game);
    const BuiltinMaterial spriteMaterial(made, shaders, "Sprites-Default", "Sprites/Default", kSpritesDefaultMaterialLocalID);
    const BuiltinMaterial fontMaterial(made, shaders, "Font", "Text/Font", kFontFallbackMaterialLocalID);
    BuiltinFontAssets font;
    if (!font.Make(made, shaders, error))
        return false;
    const ProceduralAssets procedural(made, shaders);
    const ClipAssets clips(made, options.game);
    const DemoSignAnimatorAssets signAnimator = options.game ? DemoSignAnimatorAssets() : MakeDemoSignAnimatorAssets(error);
    if (!options.game && signAnimator.controller == nullptr && IsClassRegistered(Animator::kClassID))
        return false;
    for (Object* object : signAnimator.clips)
        made.Add(*object);
    if (signAnimator.controller)
        made.Add(*signAnimator.controller);
    const DemoAudioAssets audio(std::string(kFirstSharedAssets) + ".resS", options.game);
    const LocalizationAssets localization(made);
    PrefabAssets prefabs;
    std::vector<Object*> netGhost = options.game ? std::vector<Object*>() : MakeDemoNetGhostPrefab();
    for (Object* object : netGhost)
        made.Add(*object);
    const SharedAssets first = {&scripts, &shaders, &meshes, &textures, &sprites, &materials, &spriteMaterial, &font, &procedural, &clips,
                                &audio, &localization, &prefabs, &netGhost, &signAnimator};
    if (options.game && !prefabs.Build(made, scripts, first, error))
        return false;
    // The game's further scenes follow its main menu in play order, each a level file naming the
    // first level's assets, with no shared assets of its own; the five tutorial scenes are Level01
    // with their tutorial's objects. Their scripts are made first: every file maps the shared assets by their
    // place in the list, which must not grow after the first is written. A level row the rider
    // cannot ride fails the folder, naming the level and its segment.
    std::vector<const std::vector<DemoSceneNode>*> further = {&GetDemoSecondLevelNodes()};
    if (options.game)
    {
        for (const LevelRow& row : GetGameLevelRows())
            if (!CheckLevelRow(row, LevelRiderLimits(), error))
                return false;
        if (GetGameRiderPrefabNodes().empty())
        {
            SetError(error, "the rider prefab: " + RiderPrefabError());
            return false;
        }
        further.clear();
        for (size_t i = 1; i < GetGameScenes().size(); ++i)
            further.push_back(GetGameScenes()[i].nodes);
    }
    if (scripts.IsEnabled())
        for (const std::vector<DemoSceneNode>* nodes : further)
            for (const DemoSceneNode& node : *nodes)
            {
                if (node.scriptClass != nullptr)
                    scripts.ScriptOfClass(node.scriptClass, node.scriptAssembly);
                for (const DemoMoreScript& more : node.moreScripts)
                    scripts.ScriptOfClass(more.scriptClass, more.scriptAssembly);
            }
    if (!WriteMainData(JoinPath(folder, "mainData"), options, made, scripts, first, error))
        return false;
    for (size_t i = 0; i < further.size(); ++i)
        if (!WriteLevel(JoinPath(folder, FormatString("level%d", int(i))), *further[i], options.game ? nullptr : "SecondLevel.yaml", options, made, scripts,
                        options.game ? &first : nullptr, error) ||
            !WriteSharedAssets(JoinPath(folder, FormatString("sharedassets%d.assets", int(i) + 1)), made, SharedAssets(), error))
            return false;
    return WriteSharedAssets(JoinPath(folder, kFirstSharedAssets), made, first, error) &&
           audio.WriteResourceImage(JoinPath(folder, kFirstSharedAssets), error) &&
           WriteBuiltinResources(JoinPath(folder, kBuiltinResourcesDataFileName), shaders, spriteMaterial, fontMaterial, font, made,
                                 options, error) &&
           WriteBundleInfo(JoinPath(folder, "Info.json"), error);
}
