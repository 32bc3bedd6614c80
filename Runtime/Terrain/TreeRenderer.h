#pragma once
// Draws the trees of one terrain for one camera: meshes near the camera (bent by the wind and
// faded into billboards over the cross-fade band), billboards beyond, from batches kept in the
// spatial tree and one mesh refilled each frame. The mesh trees' renderers are made once per
// tree and handed to the camera's culling each frame.

#include "Camera/IntermediateRenderer.h"
#include "Foundation/Math/AABB.h"
#include "Foundation/Math/Vector3.h"
#include "ObjectModel/PPtr.h"
#include "Shaders/MaterialPropertyBlock.h"

#include <memory>
#include <utility>
#include <vector>

class Camera;
class Light;
class Material;
class Mesh;
class TreeDatabase;
class TreeImposter;
struct TreeBinaryTree;

// A mesh tree's renderer for one sub-mesh, kept in the tree renderer's pages: destruction never
// hands memory back to the shared pool of one-frame renderers.
class TreeMeshIntermediateRenderer : public MeshIntermediateRenderer
{
public:
    void Destroy() override { this->~TreeMeshIntermediateRenderer(); }
    void SetLayerOnly(int layer) { m_Layer = layer >= 0 && layer < 32 ? layer : 0; }
};

class TreeRenderer
{
public:
    // The most trees the near billboard mesh holds: four vertices each, and a mesh takes fewer
    // than 65,536 vertices (its indices are 16-bit).
    static constexpr int kMaxNearBillboards = 16383;
    static constexpr size_t kPageSize = 8192;

    TreeRenderer(TreeDatabase& database, const Vector3f& terrainPosition, int lightmapIndex);
    ~TreeRenderer();
    TreeRenderer(const TreeRenderer&) = delete;
    TreeRenderer& operator=(const TreeRenderer&) = delete;

    void Render(Camera& camera, const std::vector<Light*>& lights, float billboardDistance, float treeDistance, float crossFadeLength,
                int maximumMeshTrees, int layer);
    void InjectTree();
    void ReloadTrees();
    void CollectTreeRenderers(std::vector<SceneNode>& nodes, std::vector<AABB>& bounds) const;
    void SetLightmapIndex(int index) { m_LightmapIndex = index; }

    // What the spatial tree and the imposter read.
    const TreeDatabase* GetDatabase() const { return m_Database; }
    const Vector3f& GetTerrainSize() const { return m_TerrainSize; }
    const Vector3f& GetTerrainPosition() const { return m_TerrainPosition; }
    float GetSquaredTreeDistance() const { return m_SquaredTreeDistance; }
    float GetSquaredMeshLimit() const { return m_SquaredMeshLimit; }
    float GetCrossFadeLength() const { return m_CrossFadeLength; }
    float GetBillboardStart() const { return m_BillboardStart; }
    const TreeImposter* GetImposter() const { return m_Imposter.get(); }
    TreeImposter* GetImposter() { return m_Imposter.get(); }
    Material* GetBillboardMaterial() const;
    const MaterialPropertyBlock& GetPropertyBlock() const { return m_PropertyBlock; }
    std::vector<int>& MeshTrees() { return m_MeshTrees; }
    const std::vector<int>& MeshTrees() const { return m_MeshTrees; }
    std::vector<TreeBinaryTree*>& LeafList() { return m_Leaves; }
    const std::vector<TreeBinaryTree*>& LeafList() const { return m_Leaves; }
    const TreeBinaryTree* GetSpatialTree() const { return m_Root.get(); }
    Mesh* GetNearBillboardMesh() const { return m_NearMesh; }
    const std::vector<int>& GetLastBillboards() const { return m_Billboards; }
    // The renderers of tree i: (first record, count); first is -1 while it has none.
    const std::pair<int, int>& GetTreeRenderers(int tree) const { return m_TreeRenderers[size_t(tree)]; }
    TreeMeshIntermediateRenderer* GetRenderer(int record) const { return m_RendererRecords[size_t(record)]; }
    size_t GetPageCount() const { return m_Pages.size(); }
    // The fade of a tree at the horizontal distance, 1 for a mesh in full.
    float FadeAt(float distance) const;

private:
    void BuildSpatialTree();
    void CreateTreeRenderers(int tree);
    void DestroyTreeRenderers();
    TreeMeshIntermediateRenderer* NewRenderer();
    void SetUpMeshTree(int tree, const Vector3f& cameraForward, float time, int layer);
    void SetLights(const std::vector<Light*>& lights);

    MaterialPropertyBlock m_PropertyBlock;
    TreeDatabase* m_Database = nullptr;
    PPtr<Material> m_BillboardMaterial;
    Vector3f m_TerrainSize{0, 0, 0};
    Vector3f m_TerrainPosition{0, 0, 0};
    std::unique_ptr<TreeBinaryTree> m_Root;
    float m_SquaredTreeDistance = 0.0f;
    float m_CrossFadeLength = 0.0f;
    float m_BillboardStart = 0.0f;
    float m_SquaredMeshLimit = 0.0f;
    int m_LightmapIndex = -1;
    Mesh* m_NearMesh = nullptr;
    std::vector<int> m_MeshTrees;
    std::vector<TreeBinaryTree*> m_Leaves;
    std::vector<int> m_Billboards;
    std::unique_ptr<TreeImposter> m_Imposter;
    // Pages of kPageSize bytes holding the mesh trees' renderers, freed together.
    std::vector<void*> m_Pages;
    size_t m_PageUsed = kPageSize;
    std::vector<TreeMeshIntermediateRenderer*> m_RendererRecords;
    std::vector<int> m_RendererLayers;
    std::vector<AABB> m_RendererBounds;
    std::vector<std::pair<int, int>> m_TreeRenderers;
};
