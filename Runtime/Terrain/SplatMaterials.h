#pragma once
// The shaders and materials a terrain's surface is drawn with: the first pass draws layers 0-3,
// each further pass the next four additively (at most 32 passes, so 128 layers), and one material
// draws the base map for distant ground. Made on demand from a template material (or the named
// built-in shaders) and destroyed by Cleanup.

#include "ObjectModel/PPtr.h"

#include <array>

class Material;
class Shader;
class TerrainData;

// An engine shader of the terrain found by name through the script mapper; null when missing.
Shader* FindTerrainShader(const char* name);

class SplatMaterials
{
public:
    static constexpr int kMaxPasses = 32;

    explicit SplatMaterials(PPtr<TerrainData> terrainData);
    ~SplatMaterials();

    void LoadSplatShaders(Material* templateMaterial);
    Material* GetSplatBaseMaterial(Material* templateMaterial);
    // The pass materials for the layers and, in `passCount`, how many of them draw.
    Material** GetMaterials(Material* templateMaterial, int& passCount);
    // Forgets the shaders and destroys every material made here.
    void Cleanup();

    Shader* GetFirstPassShader() const { return m_FirstPassShader; }
    Shader* GetAddPassShader() const { return m_AddPassShader; }
    Shader* GetBaseMapShader() const { return m_BaseMapShader; }

private:
    void SetSplatTextures(Material& material, int slot, int layer);

    PPtr<TerrainData> m_TerrainData;
    PPtr<Material> m_Template;
    Shader* m_FirstPassShader = nullptr;
    Shader* m_AddPassShader = nullptr;
    Shader* m_BaseMapShader = nullptr;
    // Held by reference: an unloaded scene may have destroyed them already.
    std::array<PPtr<Material>, kMaxPasses> m_Materials{};
    PPtr<Material> m_BaseMaterial;
    // The pass materials as GetMaterials hands them out.
    std::array<Material*, kMaxPasses> m_Passes{};

    Material** Passes();
    bool m_ReportedMissingShaders = false;
};
