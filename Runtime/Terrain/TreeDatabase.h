#pragma once

#include "Foundation/Math/AABB.h"
#include "Foundation/Math/Color.h"
#include "Foundation/Math/Vector2.h"
#include "Foundation/Math/Vector3.h"
#include "Meshes/Mesh.h"
#include "ObjectModel/MaterialReference.h"
#include "ObjectModel/PPtr.h"
#include "Scene/GameObject.h"
#include "Transfer/SerializeTraits.h"

#include <vector>

class TerrainData;

// A tree kind: its prefab and how strongly wind bends it.
struct TreePrototype
{
    PPtr<GameObject> prefab;
    float bendFactor = 1.0f;

    DECLARE_SERIALIZE(TreePrototype)
};

// One placed tree. The position is normalised: x and z across the terrain, y of its height.
// The ninth word is the renderer's scratch (squared distance to the camera), never stored.
struct TreeInstance
{
    Vector3f position{0.0f, 0.0f, 0.0f};
    float widthScale = 1.0f;
    float heightScale = 1.0f;
    ColorRGBA32 color{255, 255, 255, 255};
    ColorRGBA32 lightmapColor{255, 255, 255, 255};
    int32_t index = 0;
    float temporaryDistance = 0.0f;

    DECLARE_SERIALIZE(TreeInstance)
};

// What the tree renderer needs of one prototype, built at run time: the prefab's mesh, private
// copies of its materials and their billboard twins, base colours and cut-offs, bounds and
// billboard sizes. The material copies are its own.
struct TreePrototypeData
{
    PPtr<GameObject> prefab;
    PPtr<Mesh> mesh;
    std::vector<float> inverseAlphaCutoff;
    std::vector<PPtr<Material>> materials;
    std::vector<ColorRGBAf> originalMaterialColors;
    std::vector<PPtr<Material>> imposterMaterials;
    float treeHeight = 1.0f;
    float treeVisibleHeight = 1.0f;
    float treeWidth = 1.0f;
    float treeAspectRatio = 1.0f;
    AABB bounds{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    float bendFactor = 0.0f;
};

// The trees painted on a terrain: the prototypes and the placed instances, kept valid against
// each other and snapped to the heightmap; every change is told to the asset's users.
class TreeDatabase
{
public:
    explicit TreeDatabase(TerrainData* owner) : m_Owner(owner) {}
    ~TreeDatabase();
    TreeDatabase(const TreeDatabase&) = delete;
    TreeDatabase& operator=(const TreeDatabase&) = delete;

    std::vector<TreePrototype>& GetTreePrototypes() { return m_Prototypes; }
    const std::vector<TreePrototype>& GetTreePrototypes() const { return m_Prototypes; }
    std::vector<TreeInstance>& GetInstances() { return m_Instances; }
    const std::vector<TreeInstance>& GetInstances() const { return m_Instances; }
    const std::vector<TreePrototypeData>& GetPrototypeData() const { return m_PrototypeData; }
    TerrainData* GetOwner() const { return m_Owner; }

    // Rebuilds the run-time prototype data, then tells the users to flush everything.
    void RefreshPrototypes();
    void SetTreePrototypes(const std::vector<TreePrototype>& prototypes);
    // Clamps positions into [0, 1] and removes instances of prototypes that do not exist.
    void ValidateTrees();
    void SetTreeInstances(const std::vector<TreeInstance>& instances);
    bool AddTree(const TreeInstance& tree);
    int RemoveTrees(const Vector2f& center, float radius, int prototype);
    void RecalculateTreePositions();
    void RemoveTreePrototype(int index);
    // Frees both lists and the prototype data (the asset's destruction).
    void Clear();

private:
    void SetUpPrototype(TreePrototypeData& data, const TreePrototype& prototype);
    // False when the source's shader has no billboard dependency (the twin keeps its shader).
    static bool SetMaterial(TreePrototypeData& data, size_t index, Material& source);
    static void DestroyPrototypeData(TreePrototypeData& data);
    float GroundHeight(const Vector3f& position) const;
    void NotifyUsers(int flags);

    TerrainData* m_Owner;
    std::vector<TreePrototype> m_Prototypes;
    std::vector<TreeInstance> m_Instances;
    std::vector<TreePrototypeData> m_PrototypeData;
};
