#pragma once

#include "Foundation/Math/AABB.h"
#include "Renderers/BaseRenderer.h"
#include "Scene/UserList.h"
#include "Shaders/MaterialPropertyBlock.h"

#include <cstdint>
#include <vector>

class Camera;
class Mesh;

// One renderer as culling sees it: which renderer, its layer, its LOD link and flags.
struct SceneNode
{
    BaseRenderer* renderer = nullptr;   // null for a placeholder
    int layer = 0;
    int pvsHandle = -1;                  // object number in the occlusion data, -1 none
    int lodIndexIntoLODGroup = 0;
    uint32_t lodMask = 0;                // 0: no LOD test
    uint8_t wantsWillRenderObject = 0;
    uint8_t dirtyBounds = 0;
    uint8_t disabled = 0;
};

// A renderer that lives for one frame: a mesh (or sprite) drawn with a matrix and a material
// for every camera or for one. Its transform information is fixed when it is made.
class IntermediateRenderer : public BaseRenderer, public UserListTarget
{
public:
    IntermediateRenderer();
    ~IntermediateRenderer() override;

    void Setup(const Matrix4x4f& matrix, const AABB& localBounds, PPtr<Material> material, int layer, bool castShadows, bool receiveShadows);

    void UpdateMatrixAndBounds() override {}
    void NotifyBecameVisible() override { m_IsVisibleInScene = true; }
    void NotifyBecameInvisible() override { m_IsVisibleInScene = false; }
    int GetLayer() const override { return m_Layer; }
    int GetMaterialCount() const override { return 1; }
    PPtr<Material> GetMaterial(int) const override { return m_Material; }
    int GetSubsetIndex(int index) const override { return index; }
    uint32_t GetLayerMask() const { return m_Layer < 32 ? 1u << m_Layer : 0u; }
    void OnUsedObjectChanged(Object&) override {}
    // Copies the block's entries and values into the renderer's own block, which it draws with
    // from then on; later changes to the given block do not reach it.
    void SetPropertyBlock(const MaterialPropertyBlock& block);

    // Deleting destructor: gives the block back to the concrete class's pool.
    virtual void Destroy() = 0;

protected:
    UserListNode m_MeshNode{this};
    PPtr<Material> m_Material;
    int m_Layer = 0;
    MaterialPropertyBlock m_OwnProperties;
};

// A mesh's sub-mesh drawn for one frame.
class MeshIntermediateRenderer : public IntermediateRenderer
{
public:
    MeshIntermediateRenderer();
    void Setup(Mesh* mesh, int subMeshIndex);
    void Render(int subsetIndex, const VertexChannelBinding& channels) override;
    void OnUsedObjectDestroyed(Object&) override { m_Mesh = nullptr; }
    void Destroy() override;
    Mesh* GetMesh() const { return m_Mesh; }
    int GetSubMeshIndex() const { return m_SubMeshIndex; }

    static void* AllocateBlock();
    static void InitializePool();
    static void CleanupPool();

private:
    Mesh* m_Mesh = nullptr;
    int m_SubMeshIndex = 0;
};

// Nodes and bounds of one frame's intermediate renderers, in the renderer scene's shape.
class IntermediateRendererList
{
public:
    ~IntermediateRendererList() { Clear(0); }
    void Add(IntermediateRenderer* renderer, int layer);
    // Destroys the renderers from `start` on.
    void Clear(int start);
    int GetCount() const { return int(m_Nodes.size()); }
    SceneNode* GetNodes() { return m_Nodes.data(); }
    AABB* GetBounds() { return m_Bounds.data(); }

private:
    std::vector<SceneNode> m_Nodes;
    std::vector<AABB> m_Bounds;
};

// Queues a mesh for this frame: for the camera alone, or for every camera without one. Layers
// of 32 and above draw on layer 0; a sub-mesh index outside the mesh draws sub-mesh 0.
MeshIntermediateRenderer* DrawMeshIntermediate(const Matrix4x4f& matrix, Mesh* mesh, PPtr<Material> material, int layer, bool castShadows,
                                               bool receiveShadows, int subMeshIndex, Camera* camera);
