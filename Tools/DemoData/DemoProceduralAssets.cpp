/*
 * Makes the objects of the billboard's procedural material: an archive holding the written
 * package, the material that reads it, and one texture for each of the graph's two outputs. The
 * constructor does the work and registers each object with the MadeObjects it is given; Collect
 * and Find then serve them from the members. The uids, input order and default values must agree
 * with those of BuildDemoBillboardPackage, since the material stores them a second time.
 */
#include "DemoData/DemoAssets.h"
#include "DemoData/DemoProcedural.h"

#include "ObjectModel/ClassRegistry.h"
#include "ProceduralTextures/SubstancePackage.h"
#include "Substance/ProceduralMaterial.h"
#include "Substance/ProceduralTexture.h"
#include "Substance/SubstanceArchive.h"

#include <algorithm>

ProceduralAssets::ProceduralAssets(MadeObjects& made, const ShaderAssets& shaders)
{
    // The three classes are needed together; without one of them nothing is made, and Collect and
    // Find test m_Material for that case.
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
    // The exponents must follow kDemoBillboardOutputSize: 2 to the 6th is 64, and a size of 128
    // would need 7.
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
        // The uid fills both halves: 10 becomes 0x0000000A0000000A. The cast comes first because a
        // 32-bit value cannot be shifted by 32.
        texture->SetSubstanceTextureUID(uint64_t(output.uid) << 32 | output.uid);
        made.Add(*texture);
        m_Textures.push_back(texture);
        m_Material->AddTexture(texture);
        // The texture is also bound to the shader's property, apart from its place in the
        // material's texture list.
        saved.m_TexEnvs[FastPropertyName(output.property)].m_Texture = PPtr<Texture>(texture);
    }
    // The inputs as the graph declares them, each altering the output that reads it.
    std::vector<SubstanceInput>& inputs = m_Material->GetInputs();
    SubstanceInput cells;
    cells.name = "cells";
    cells.internalType = kSubstanceInputInt;
    cells.internalIdentifier = kDemoBillboardCellsUid;
    // The input's position in the package, where cells is 0 and tint is 1.
    cells.internalIndex = 0;
    // The package holds this number as an integer; here it is the same 4 as a float.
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

void ProceduralAssets::Collect(std::vector<Object*>& assets) const
{
    // Nothing was made when a class was missing, so nothing is added, not even a null.
    if (!m_Material)
        return;
    assets.push_back(m_Archive);
    assets.insert(assets.end(), m_Textures.begin(), m_Textures.end());
    assets.push_back(m_Material);
}

Material* ProceduralAssets::Find(const char* name) const
{
    // The null test on name must precede the std::string, which cannot be made from a null
    // pointer.
    return m_Material && name && std::string(name) == m_Material->GetName() ? m_Material : nullptr;
}
