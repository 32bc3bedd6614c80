#pragma once

#include "Shaders/Material.h"
#include "Substance/SubstanceMaterialState.h"

#include <string>
#include <vector>

class ProceduralTexture;
class SubstanceArchive;

// A material whose textures the procedural-texture kit generates from a graph ("prototype") of
// a substance archive. The substance system schedules its generations through the material's
// generation state; the material owns its generated textures and its kit-handle share.
class ProceduralMaterial : public Material, public SubstanceMaterialState
{
    ORBEL_CLASS(ProceduralMaterial, Material, 185)
    ProceduralMaterial(MemoryLabel label, ObjectCreationMode mode);
    ~ProceduralMaterial() override;

    int GetLogInstanceID() const override { return GetInstanceID(); }

    // Gives the kit handle back: the last material of a batch releases the kit's handle and the
    // linked data (unless the archive keeps them). Every input is pushed again after a relink.
    void ReleaseHandle();

    const std::string& GetPrototypeName() const { return m_PrototypeName; }
    void SetPrototypeName(const std::string& name) { m_PrototypeName = name; }
    const PPtr<SubstanceArchive>& GetSubstancePackage() const { return m_SubstancePackage; }
    void SetSubstancePackage(SubstanceArchive* archive);

    // The generated textures: stored references and their resolved objects, one each.
    std::vector<PPtr<ProceduralTexture>>& GetTextureReferences() { return m_Textures; }
    const std::vector<ProceduralTexture*>& GetTextures() const { return m_TexturePointers; }
    void AddTexture(ProceduralTexture* texture);

    bool IsReadable() const { return HasFlag(kProceduralFlagReadable); }

private:
    PPtr<SubstanceArchive> m_SubstancePackage;
    std::string m_PrototypeName;
    std::vector<PPtr<ProceduralTexture>> m_Textures;
    std::vector<ProceduralTexture*> m_TexturePointers;
};

ORBEL_DECLARE_CLASS_ENTRY(ProceduralMaterial);
