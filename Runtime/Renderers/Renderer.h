#pragma once

#include "Renderers/BaseRenderer.h"

#include "Scene/GameObject.h"
#include "Scene/IntrusiveList.h"

#include "Foundation/Memory/StlAllocator.h"

#include <string>
#include <vector>

class LODGroup;
class Transform;

// The component side of every drawable: material slots and the sub-mesh each draws, shadows,
// lightmap, light probes, sorting, the static-batch root, and membership in the renderer
// scene. Registration waits in a pending list for the render manager's pre-render flush;
// leaving the scene happens at once. Main thread only.
class Renderer : public Component, public BaseRenderer
{
    ORBEL_ABSTRACT_CLASS(Renderer, Component, 25)
    typedef std::vector<PPtr<Material>, LabelledAllocator<PPtr<Material>, kMemRenderer>> MaterialArray;
    typedef std::vector<uint32_t, LabelledAllocator<uint32_t, kMemRenderer>> IndexArray;

    Renderer(MemoryLabel label, ObjectCreationMode mode, RendererType type);
    ~Renderer() override;
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    // ---- Object and component hooks
    void OnLoadedOrCreated(int awakeMode) override;
    void CheckConsistency() override;
    void ResetForOwner() override;
    void Deactivate(int mode) override;
    void SetGameObjectMessageInterest(uint32_t mask) override;

    // ---- Drawable operations
    void UpdateMatrixAndBounds() override;
    void NotifyBecameVisible() override;
    void NotifyBecameInvisible() override;
    int GetLayer() const override;
    int GetMaterialCount() const override { return int(m_Materials.size()); }
    PPtr<Material> GetMaterial(int index) const override { return m_Materials[size_t(index)]; }
    int GetSubsetIndex(int index) const override;
    // Recomputes the local bounds from the geometry; nothing here.
    virtual void ComputeLocalBounds() {}
    virtual void SetSubsetIndex(int index, int subset);
    // Adds to or removes from the renderer scene by eligibility and refreshes the node.
    virtual void UpdateSceneRegistration();

    // ---- Materials
    void SetMaterialCount(int count);
    void SetMaterial(PPtr<Material> material, int index);
    // The renderer's own copy of the slot's material, made on first use and stored in the slot;
    // for an index past the list, a copy of the default material in a new slot there (the list
    // grown with empty slots). Null for a negative index.
    Material* GetInstantiatedMaterial(int index);
    const MaterialArray& GetMaterialArray() const { return m_Materials; }
    const IndexArray& GetSubsetIndices() const { return m_SubsetIndices; }
    // Replaces the subset indices (a static batch assigning sub-meshes of its combined mesh).
    void SetSubsetIndices(const uint32_t* indices, int count);

    // ---- Property block
    // Replaces the renderer's own block by a copy (an empty block clears it), then rehashes.
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    void ClearPropertyBlock();
    // The renderer's own block, made empty on first use; the caller rehashes after changing it.
    MaterialPropertyBlock& GetOrCreatePropertyBlock();
    // Copies the renderer's block into dest, or empties dest when there is none.
    void GetPropertyBlock(MaterialPropertyBlock& dest) const;

    // ---- Enabling and scene membership
    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    bool GetRenderable() const { return m_Renderable; }
    // Stores the concrete class's own condition for being drawn and updates membership.
    void SetVisible(bool renderable);
    bool IsEligibleForScene();
    int GetSceneHandle() const { return m_SceneHandle; }
    void SetSceneHandle(int handle) { m_SceneHandle = handle; }
    bool IsInScene() const { return m_SceneHandle != -1; }
    void SetPendingRegistration(bool pending);
    bool IsPendingRegistration() const { return m_PendingNode.IsInList(); }
    // Registers every pending renderer (the render manager's pre-render step).
    static void FlushPendingRenderers();

    // ---- Bounds and transform
    void MarkBoundsDirty();
    void OnTransformChanged(int changeFlags);
    void OnLayersChanged();
    // The renderer's own transform, or for a statically batched renderer the batch root's
    // (the hidden default transform when the root is unset or cannot be had). Null only
    // while the default transform does not exist (before class start-up).
    Transform* GetEffectiveTransform();
    Matrix4x4f GetWorldToLocalMatrix();
    Matrix4x4f GetLocalToWorldMatrix();

    // ---- Lightmaps, light probes, shadows
    void SetLightmapTilingOffset(const Vector4f& tilingOffset);
    bool GetUseLightProbes() const { return m_UseLightProbes; }
    void SetUseLightProbes(bool value) { m_UseLightProbes = value; }
    PPtr<Transform> GetLightProbeAnchor() const { return m_LightProbeAnchor; }
    void SetLightProbeAnchor(PPtr<Transform> anchor) { m_LightProbeAnchor = anchor; }
    Vector3f GetLightProbePosition(const Vector3f& center) const;
    int& GetLightProbeSearchHint() { return m_LightProbeSearchHint; }

    // ---- Static batching
    PPtr<Transform> GetStaticBatchRoot() const { return m_StaticBatchRoot; }
    void SetStaticBatchRoot(PPtr<Transform> root) { m_StaticBatchRoot = root; }

    // ---- LOD group (set and cleared by the group)
    LODGroup* GetLODGroup() const { return m_LODGroup; }
    void SetLODGroup(LODGroup* group) { m_LODGroup = group; }

    // ---- Sorting
    void SetSortingLayerID(uint32_t id);
    uint32_t GetSortingLayerID() const;
    void SetSortingLayerName(const std::string& name);
    std::string GetSortingLayerName() const;
    void SetSortingOrder(int16_t order);
    int16_t GetSortingOrder() const { return m_SortingOrder; }
    uint32_t GetSortingLayerUniqueID() const { return m_SortingLayerID; }
    int GetSortingLayerOrdinal() const { return m_SortingLayer; }

    // The transform every statically batched renderer without a root uses; made at class
    // start-up, hidden and never saved.
    static Transform* GetDefaultTransform();

protected:
    // The effective transform; its full world matrix (scale kept, inverse scale 1) recomputed
    // when the transform changed. For renderers whose bounds are not the mesh's.
    Transform* RefreshWorldMatrixIfMoved();
    // The scene node's refresh (bounds, flags, LOD data).
    void RefreshSceneNode();
    void RemoveFromScene();
    void UpdateSortingKey();
    // The subset indices repaired to one per material slot.
    void FixSubsetIndices();

    int m_SceneHandle = -1;
    ListNode<Renderer> m_PendingNode;
    MaterialArray m_Materials;
    IndexArray m_SubsetIndices;
    PPtr<Transform> m_StaticBatchRoot;
    LODGroup* m_LODGroup = nullptr;
    bool m_Enabled = true;
    bool m_Renderable = true;
    bool m_UseLightProbes = false;
    PPtr<Transform> m_LightProbeAnchor;
    int m_LightProbeSearchHint = -1;
    uint32_t m_SortingLayerID = 0;
    int16_t m_SortingOrder = 0;
    int16_t m_SortingLayer = 0;

public:
    // Class start-up: the message handlers, then the hidden default transform.
    static void InitializeClass();
    static void PostInitializeClass();
    static void CleanupClass();
};

ORBEL_DECLARE_CLASS_ENTRY(Renderer);
