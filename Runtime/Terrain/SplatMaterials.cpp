/*
 * Builds the materials that draw a terrain's surface and keeps them in step with its layers. Both
 * GetMaterials and GetSplatBaseMaterial first go through LoadSplatShaders, which settles the three
 * shaders for the given template and throws away materials made for another one. GetMaterials then
 * walks the layers in groups of four, making a pass material where none exists and refreshing its
 * textures on each call. Materials are held by reference and resolved at every use, so one
 * destroyed elsewhere is simply made again.
 */
#include "Terrain/SplatMaterials.h"

#include "Terrain/TerrainData.h"

#include "Foundation/Logging/LogAssert.h"
#include "ObjectModel/ClassRegistry.h"
#include "Shaders/Material.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/Shader.h"
#include "Textures/Texture2D.h"

#include <algorithm>

namespace
{
constexpr int kSplatHideFlags = 13;
// Indexed by a layer's slot within its pass (layer % 4), so layer 6 uses _Splat2 and _Normal2 of
// the second pass.
const char* const kSplatNames[] = {"_Splat0", "_Splat1", "_Splat2", "_Splat3"};
const char* const kNormalNames[] = {"_Normal0", "_Normal1", "_Normal2", "_Normal3"};
} // namespace

Shader* FindTerrainShader(const char* name)
{
    ScriptMapper* mapper = GetScriptMapper();
    return mapper != nullptr ? mapper->FindShader(name) : nullptr;
}

SplatMaterials::SplatMaterials(PPtr<TerrainData> terrainData) : m_TerrainData(terrainData)
{
}

SplatMaterials::~SplatMaterials()
{
    Cleanup();
}

void SplatMaterials::Cleanup()
{
    // Shaders are only forgotten, not destroyed; the null base map shader also makes the next
    // LoadSplatShaders look them all up again.
    m_FirstPassShader = nullptr;
    m_AddPassShader = nullptr;
    m_BaseMapShader = nullptr;
    for (PPtr<Material>& material : m_Materials)
    {
        DeleteObjectNow(material.Resolve());
        material = PPtr<Material>();
    }
    DeleteObjectNow(m_BaseMaterial.Resolve());
    m_BaseMaterial = PPtr<Material>();
}

// Refreshes the raw pointers from the references before handing out the member array. The array
// belongs to this object and is overwritten by the next call, so callers should not keep it.
Material** SplatMaterials::Passes()
{
    for (size_t i = 0; i < m_Materials.size(); ++i)
        m_Passes[i] = m_Materials[i].Resolve();
    return m_Passes.data();
}

void SplatMaterials::LoadSplatShaders(Material* templateMaterial)
{
    // The template alone is not enough to skip the work: after Cleanup, or on first use with a
    // null template, it matches while the shaders are still unset.
    if (PPtr<Material>(templateMaterial) == m_Template && m_BaseMapShader != nullptr)
        return;
    if (PPtr<Material>(templateMaterial) != m_Template)
    {
        // Existing materials were made with the old template's shaders, so they go before the new
        // ones are chosen.
        Cleanup();
        m_Template = PPtr<Material>(templateMaterial);
    }
    if (templateMaterial != nullptr)
        if (Shader* shader = templateMaterial->GetShader())
        {
            m_FirstPassShader = shader;
            m_AddPassShader = shader->GetDependency("AddPassShader");
            m_BaseMapShader = shader->GetDependency("BaseMapShader");
        }
    // Each shader falls back on its own, so a template that names no add-pass shader still keeps
    // its own first pass.
    if (m_BaseMapShader == nullptr)
        m_BaseMapShader = FindTerrainShader("Diffuse");
    if (m_FirstPassShader == nullptr)
        m_FirstPassShader = FindTerrainShader("Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass");
    if (m_AddPassShader == nullptr)
        m_AddPassShader = FindTerrainShader("Hidden/TerrainEngine/Splatmap/Lightmap-AddPass");
    if (m_FirstPassShader == nullptr || m_AddPassShader == nullptr)
    {
        // Reported once per object; Cleanup leaves the flag set, so reloading does not repeat the
        // message.
        if (!m_ReportedMissingShaders)
            ErrorString("Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse shader in Graphics settings.");
        m_ReportedMissingShaders = true;
        Shader* diffuse = FindTerrainShader("Diffuse");
        if (m_FirstPassShader == nullptr)
            m_FirstPassShader = diffuse;
        if (m_AddPassShader == nullptr)
            m_AddPassShader = diffuse;
    }
}

Material* SplatMaterials::GetSplatBaseMaterial(Material* templateMaterial)
{
    LoadSplatShaders(templateMaterial);
    TerrainData* data = m_TerrainData.Resolve();
    Texture2D* baseMap = data != nullptr ? data->GetSplatDatabase().GetBasemap() : nullptr;
    const FastPropertyName mainTex("_MainTex");
    Material* material = m_BaseMaterial.Resolve();
    if (material == nullptr || material->GetTexture(mainTex) == nullptr)
    {
        DeleteObjectNow(material);
        material = Material::CreateMaterial(m_BaseMapShader, kSplatHideFlags);
        m_BaseMaterial = PPtr<Material>(material);
        if (material == nullptr)
            return nullptr;
        material->SetTexture(mainTex, baseMap);
    }
    if (templateMaterial != nullptr)
    {
        material->CopyPropertiesFromMaterial(*templateMaterial);
        material->SetShaderKeywords(templateMaterial->GetShaderKeywords());
        // Set after the copy, which may have put the template's own _MainTex in place of the base
        // map.
        material->SetTexture(mainTex, baseMap);
    }
    return material;
}

Material** SplatMaterials::GetMaterials(Material* templateMaterial, int& passCount)
{
    LoadSplatShaders(templateMaterial);
    passCount = 0;
    TerrainData* data = m_TerrainData.Resolve();
    if (data == nullptr)
        return Passes();
    const SplatDatabase& splats = data->GetSplatDatabase();
    // The database refuses more layers than there are passes; the table bounds it here too.
    const int layers = std::min<int>(int(splats.GetSplatPrototypes().size()), 4 * kMaxPasses);
    const FastPropertyName mainTex("_MainTex");
    const FastPropertyName control("_Control");
    // Runs at least once, so a terrain without layers still gets one pass. With 6 layers, k = 0 to
    // 3 fill pass 0 and k = 4 and 5 fill slots 0 and 1 of pass 1, giving a passCount of 2.
    for (int k = 0; k < std::max(layers, 1); ++k)
    {
        const int pass = k / 4;
        Material* material = m_Materials[size_t(pass)].Resolve();
        if (k % 4 == 0)
        {
            passCount = pass + 1;
            if (material == nullptr)
            {
                material = Material::CreateMaterial(k <= 3 ? m_FirstPassShader : m_AddPassShader, kSplatHideFlags);
                m_Materials[size_t(pass)] = PPtr<Material>(material);
                if (material == nullptr)
                    return Passes();
                // Later passes get a higher queue, pass 2 two above its shader's, so they are
                // drawn after the passes they add to.
                material->SetCustomRenderQueue(material->GetRenderQueue() + pass);
            }
            if (templateMaterial != nullptr)
            {
                // Copied on every call so that edits to the template carry over, and before the
                // textures below so that it cannot overwrite them.
                material->CopyPropertiesFromMaterial(*templateMaterial);
                material->SetShaderKeywords(templateMaterial->GetShaderKeywords());
            }
            if (material->HasProperty(mainTex))
                material->SetTexture(mainTex, splats.GetBasemap());
            // A shader not tagged for four splats ends the walk here: this pass counts, but its
            // control and layer textures are left alone.
            if (material->GetTag("SplatCount", false, "") != "4")
                return Passes();
        }
        material->SetTexture(control, layers > 0 ? splats.GetAlphamapTexture(pass) : nullptr);
        SetSplatTextures(*material, k % 4, k);
    }
    return Passes();
}

void SplatMaterials::SetSplatTextures(Material& material, int slot, int layer)
{
    const FastPropertyName splatName(kSplatNames[slot]);
    const FastPropertyName normalName(kNormalNames[slot]);
    TerrainData* data = m_TerrainData.Resolve();
    const std::vector<SplatPrototype>* layers = data != nullptr ? &data->GetSplatDatabase().GetSplatPrototypes() : nullptr;
    // GetMaterials reaches this for slot 0 of a terrain without layers, and clears the slot.
    if (layers == nullptr || layer >= int(layers->size()))
    {
        material.SetTexture(splatName, nullptr);
        material.SetTexture(normalName, nullptr);
        return;
    }
    const SplatPrototype& splat = (*layers)[size_t(layer)];
    const Vector3f size = data->GetHeightmap().GetSize();
    if (material.HasProperty(splatName))
    {
        material.SetTexture(splatName, splat.texture.Resolve());
        // Scale is the number of repeats across the terrain: 600 units with a tile size of 15 give
        // 40. The offset is in repeats too, so 7.5 units become 0.5. The tile's y pairs with world
        // z.
        material.SetTextureScale(splatName, {size.x / splat.tileSize.x, size.z / splat.tileSize.y});
        material.SetTextureOffset(splatName, {splat.tileOffset.x / splat.tileSize.x, splat.tileOffset.y / splat.tileSize.y});
    }
    if (material.HasProperty(normalName))
        material.SetTexture(normalName, splat.normalMap.Resolve());
}
