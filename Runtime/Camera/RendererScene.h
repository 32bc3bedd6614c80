#pragma once

#include "Camera/IntermediateRenderer.h"
#include "Camera/Occlusion/OcclusionQuery.h"
#include "Foundation/Math/AABB.h"
#include "Renderers/RendererSceneInterface.h"

#include <cstdint>
#include <vector>

class BaseRenderer;

// Visibility bits of a node: seen by a camera this frame, seen in the previous frame, the
// became-visible notice already sent this frame.
enum
{
    kVisibleThisFrame = 1,
    kVisibleLastFrame = 2,
    kBecameVisibleSent = 4,
};

// The flat store of every renderer that culling considers: a compact node and the world bounds
// of each, in parallel arrays indexed by the scene handle the renderer keeps. It also tracks the
// visibility notices once a frame and holds the frame's global intermediate renderers. While
// culling runs scripts, additions are refused and removals deferred. With baked occlusion data
// the first nodes are the data's objects in object-number order (placeholders without a
// renderer where the data names none that is in the scene); it owns the query and the gate
// states the portals drive. Main thread only.
class RendererScene : public RendererSceneInterface
{
public:
    RendererScene();
    ~RendererScene() override;

    // --- the renderers' side
    int AddRenderer(BaseRenderer& renderer, int layer, const AABB& worldBounds) override;
    void RemoveRenderer(int handle) override;
    void UpdateRendererNode(int handle, const AABB& worldBounds, int layer, bool willRenderObject, int lodIndex, uint32_t lodMask) override;
    void MarkNodeNeedsUpdate(int handle) override;
    void SetNodeLayer(int handle, int layer) override;
    void SetNodeWillRenderObject(int handle, bool willRenderObject) override;
    void GetLODData(const LODGroup& group, int rendererInstanceID, int& outIndex, uint32_t& outMask) override;
    void RemoveRendererFromLODGroup(LODGroup& group, Renderer& renderer) override;

    // Removes the node and answers its renderer (null for an invalid handle, with an error, or a
    // deferred removal).
    BaseRenderer* RemoveRendererReturning(int handle);
    int AddNode(BaseRenderer* renderer, int layer, const AABB& bounds);

    // --- culling's side
    void UpdateDirtyBounds();
    void SetPreventAddRemove(bool prevent) { m_PreventAddRemove += prevent ? 1 : -1; }
    bool IsPreventingAddRemove() const { return m_PreventAddRemove > 0; }
    void ApplyPendingRemovals();
    // Marks the visible nodes of a cull's static and dynamic lists and sends became-visible to
    // each node seen for the first time this frame and not the last.
    void NotifyBecameVisible(const int* staticIndices, int staticCount, const int* dynamicIndices, int dynamicCount);
    // End of a drawn frame: each renderer's matrix becomes its previous frame's (the nodes
    // being removed are left out).
    void StorePreviousWorldMatrices();
    // End of frame: nodes seen last frame and not this one hear became-invisible; the history
    // rolls over.
    void NotifyBecameInvisible();

    int GetNodeCount() const { return int(m_Nodes.size()); }
    // Nodes bound to baked occlusion objects come first; there are none without occlusion data.
    int GetStaticObjectCount() const { return m_StaticObjectCount; }
    int GetDynamicObjectCount() const { return GetNodeCount() - GetStaticObjectCount(); }
    SceneNode* GetNodes() { return m_Nodes.data(); }
    const SceneNode& GetNode(int handle) const { return m_Nodes[size_t(handle)]; }
    SceneNode& GetNode(int handle) { return m_Nodes[size_t(handle)]; }
    AABB* GetBounds() { return m_Bounds.data(); }
    const AABB& GetBounds(int handle) const { return m_Bounds[size_t(handle)]; }
    uint8_t GetVisibility(int handle) const { return m_Visibility[size_t(handle)]; }

    // --- baked occlusion
    // Drops the occlusion state now and rebuilds it from the scene settings before the next
    // on-screen camera.
    void MarkOcclusionStale();
    void RebuildOcclusionIfDirty();
    void RebuildOcclusion();
    void CleanupOcclusion();
    // Opens or closes gate g of the data ("Invalid portal index" when it has no such gate).
    void SetGateState(int gate, bool open);
    const OcclusionData* GetOcclusionData() const { return m_OcclusionData; }
    OcclusionQuery* GetOcclusionQuery() { return m_OcclusionQuery; }
    bool IsOcclusionStale() const { return m_OcclusionStale; }

    IntermediateRendererList& GetIntermediateRenderers() { return m_IntermediateRenderers; }
    void ClearIntermediateRenderers() { m_IntermediateRenderers.Clear(0); }

private:
    bool IsValidHandle(int handle) const { return handle >= 0 && handle < GetNodeCount(); }
    static void TellNewHandle(BaseRenderer* renderer, int handle);

    IntermediateRendererList m_IntermediateRenderers;
    std::vector<int> m_PendingRemoval;
    std::vector<SceneNode> m_Nodes;
    std::vector<AABB> m_Bounds;
    std::vector<uint8_t> m_Visibility;
    std::vector<int> m_DirtyBounds;
    int m_PreventAddRemove = 0;
    const OcclusionData* m_OcclusionData = nullptr;
    OcclusionQuery* m_OcclusionQuery = nullptr;
    std::vector<uint32_t> m_GateStateWords;
    OcclusionGateState m_GateStates;
    // Instance IDs of the portals given a gate, which lose it with the data.
    std::vector<int> m_GatePortals;
    int m_StaticObjectCount = 0;
    bool m_OcclusionStale = false;
};

RendererScene& GetRendererScene();
RendererScene* GetRendererScenePtr();
void InitializeRendererScene();
void CleanupRendererScene();
