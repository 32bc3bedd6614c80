// The materials: the demo's and the game's, and the built-in ones on one shader.
#include "DemoData/DemoAssets.h"
#include "DemoData/DemoDataWriter.h"

#include "Foundation/Utilities/Word.h"
#include "ObjectModel/ClassRegistry.h"
#include "Serialization/Resources/ResourceManager.h"
#include "SerializedWriter/SerializedFileWriter.h"
#include "Shaders/Material.h"
#include "Textures/Texture2D.h"

#include <algorithm>

BuiltinMaterial::BuiltinMaterial(MadeObjects& made, const ShaderAssets& shaders, const char* name, const char* shaderName, int32_t localID)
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

void BuiltinMaterial::AddTo(SerializedFileWriter& writer) const
{
    if (m_Material)
        writer.AddObject(m_Material, m_LocalID);
}

void BuiltinMaterial::MapInto(SerializedFileWriter& writer, int& builtinFileID) const
{
    if (m_Material)
        MapBuiltinInto(writer, builtinFileID, *m_Material, m_LocalID);
}

MaterialAssets::MaterialAssets(MadeObjects& made, const ShaderAssets& shaders, const TextureAssets& textures, bool game)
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

void MaterialAssets::Collect(std::vector<Object*>& assets) const
{
    assets.insert(assets.end(), m_Materials.begin(), m_Materials.end());
}

Material* MaterialAssets::Find(const char* name) const
{
    for (Material* material : m_Materials)
        if (name && std::string(material->GetName()) == name)
            return material;
    return nullptr;
}

void MaterialAssets::Configure(ResourceManager& resources) const
{
    for (size_t i = m_Materials.size() - std::min(m_ResourceCount, m_Materials.size()); i < m_Materials.size(); ++i)
        resources.AddResource(ToLowerASCII(m_Materials[i]->GetName()), m_Materials[i]);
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
