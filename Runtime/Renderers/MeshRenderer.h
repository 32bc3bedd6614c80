#pragma once

#include "Renderers/Renderer.h"

class Mesh;

// One entry of a run of the render queue handed to the batch drawing: the entries of one run
// are adjacent in memory.
struct BatchInstanceData
{
    Matrix4x4f xform;
    BaseRenderer* renderer;
    int subsetIndex;
    int xformType;
};

// Draws the mesh the game object's mesh filter assigns: one sub-mesh per material slot, a
// CPU-scaled copy of the mesh under non-uniform scale, and runs of the render queue merged into
// static or dynamic batches where the rules allow.
class MeshRenderer : public Renderer
{
    ORBEL_CLASS(MeshRenderer, Renderer, 23)
    MeshRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~MeshRenderer() override;

    void OnLoadedOrCreated(int awakeMode) override;
    void Deactivate(int mode) override;

    void Render(int subsetIndex, const VertexChannelBinding& channels) override;
    void ComputeLocalBounds() override;
    void SetSubsetIndex(int index, int subset) override;
    int GetStaticBatchIndex() const override;
    int GetMeshBatchKey() const override;

    void SetSharedMesh(PPtr<Mesh> mesh);
    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    Mesh* GetCachedMesh() const { return m_CachedMesh; }
    // Follows the mesh reference into the cached mesh and the mesh's user list.
    void RefreshMesh();
    // The mesh to draw: the cached one, or its scaled copy under non-uniform scale.
    Mesh* GetDrawMesh();
    Mesh* GetScaledMesh() const;

    // Draws `count` adjacent entries (each a mesh renderer's) with one channel binding.
    static void DrawQueueRun(const BatchInstanceData* entries, int count, const VertexChannelBinding& channels);

    // Message handlers.
    void OnTransformChangedMessage(int changeFlags);
    void OnDidModifyMeshBounds();
    void OnDidModifyMeshDelete();
    void OnDidModifyMesh();

    static void InitializeClass();

private:
    struct ScaledMesh;
    void FreeScaledMesh();

    ListNode<Object> m_MeshNode;
    Mesh* m_CachedMesh = nullptr;
    PPtr<Mesh> m_Mesh;
    ScaledMesh* m_ScaledMesh = nullptr;
    bool m_CheckScaledMesh = true;
    bool m_MeshChanged = false;
};

// Dynamic batching takes meshes of at most 300 vertices and 900 vertex-channel products, and
// never stream-compressed meshes or meshes without indices.
bool CanDynamicBatch(const Mesh& mesh, uint32_t channelMask, uint32_t vertexCount);

ORBEL_DECLARE_CLASS_ENTRY(MeshRenderer);
