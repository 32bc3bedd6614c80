/*
 * Keeps the renderers that culling considers in three parallel arrays, where a renderer's handle
 * is its index, so a node that moves must have its renderer told the new one. Renderers add,
 * update and mark nodes; culling refreshes the dirty bounds and reports what it saw; the
 * end-of-frame step turns that into became-invisible notices, then carries out the removals put
 * off meanwhile. Baked occlusion reorders the front of the arrays so that a node's index equals
 * its object number, and removal treats those slots differently.
 */
#include "Camera/RendererScene.h"

#include "Camera/LODGroup.h"
#include "Camera/OcclusionPortal.h"
#include "Camera/SceneSettings.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"
#include "ObjectModel/PlayerLoopSteps.h"
#include "Renderers/Renderer.h"

#include <algorithm>

namespace
{
// Null before InitializeRendererScene and after CleanupRendererScene, so the loop steps test it
// first.
RendererScene* gRendererScene = nullptr;

void NotifyInvisibleStep()
{
    if (gRendererScene != nullptr)
    {
        // Matrices go first, while the node array is still as the frame left it:
        // NotifyBecameInvisible ends by applying the deferred removals, which move nodes.
        gRendererScene->StorePreviousWorldMatrices();
        gRendererScene->NotifyBecameInvisible();
    }
}

void ClearIntermediateStep()
{
    if (gRendererScene != nullptr)
        gRendererScene->ClearIntermediateRenderers();
}
} // namespace

RendererScene::RendererScene() = default;

RendererScene::~RendererScene()
{
    if (m_OcclusionQuery != nullptr)
        ORBEL_DELETE(m_OcclusionQuery, kMemPVS);
}

// Grows all three arrays together, since one index must serve them all, and returns that index as
// the handle. It does not look at m_PreventAddRemove; AddRenderer does that. RebuildOcclusion
// passes a null renderer to make a placeholder.
int RendererScene::AddNode(BaseRenderer* renderer, int layer, const AABB& bounds)
{
    SceneNode node;
    node.renderer = renderer;
    node.layer = layer;
    m_Nodes.push_back(node);
    m_Bounds.push_back(bounds);
    m_Visibility.push_back(0);
    return int(m_Nodes.size()) - 1;
}

int RendererScene::AddRenderer(BaseRenderer& renderer, int layer, const AABB& worldBounds)
{
    // Growing the arrays could reallocate them under a loop that is reading them, so the renderer
    // is turned away with -1, which IsValidHandle rejects.
    if (m_PreventAddRemove > 0)
        return -1;
    return AddNode(&renderer, layer, worldBounds);
}

void RendererScene::TellNewHandle(BaseRenderer* renderer, int handle)
{
    // Only renderer components live in the scene; one-frame renderers keep to their lists.
    if (renderer != nullptr && renderer->GetRendererType() != kRendererIntermediate)
        static_cast<Renderer*>(renderer)->SetSceneHandle(handle);
}

void RendererScene::RemoveRenderer(int handle)
{
    RemoveRendererReturning(handle);
}

// Takes one of three ways: while changes are prevented the node is only queued and disabled; a
// baked occlusion slot is emptied but kept; otherwise the last node fills the gap, so the cost
// does not grow with the number of nodes.
BaseRenderer* RendererScene::RemoveRendererReturning(int handle)
{
    if (!IsValidHandle(handle))
    {
        ErrorString("Invalid SceneHandle");
        return nullptr;
    }
    SceneNode& node = m_Nodes[size_t(handle)];
    BaseRenderer* renderer = node.renderer;
    if (m_PreventAddRemove > 0)
    {
        m_PendingRemoval.push_back(handle);
        node.disabled = 1;
        return renderer;
    }
    if (handle < GetStaticObjectCount())
    {
        // A baked occlusion object keeps its slot as a placeholder.
        m_Visibility[size_t(handle)] = 0;
        node.renderer = nullptr;
        node.dirtyBounds = 0;
        return renderer;
    }
    // With 6 nodes, removing handle 2 moves node 5 into slot 2, shrinks the arrays to 5 and tells
    // the moved renderer that its handle is now 2.
    const int last = GetNodeCount() - 1;
    if (handle != last && m_Nodes[size_t(last)].renderer != nullptr)
    {
        m_Nodes[size_t(handle)] = m_Nodes[size_t(last)];
        m_Bounds[size_t(handle)] = m_Bounds[size_t(last)];
        m_Visibility[size_t(handle)] = m_Visibility[size_t(last)] != 0 ? 1 : 0;
        // The entry already queued names the old last slot, which is about to vanish, so the new
        // handle is queued too; otherwise the bounds would stay out of date.
        if (m_Nodes[size_t(handle)].dirtyBounds)
            m_DirtyBounds.push_back(handle);
        TellNewHandle(m_Nodes[size_t(handle)].renderer, handle);
    }
    m_Nodes.pop_back();
    m_Bounds.pop_back();
    m_Visibility.pop_back();
    return renderer;
}

void RendererScene::UpdateRendererNode(int handle, const AABB& worldBounds, int layer, bool willRenderObject, int lodIndex, uint32_t lodMask)
{
    if (!IsValidHandle(handle))
        return;
    SceneNode& node = m_Nodes[size_t(handle)];
    m_Bounds[size_t(handle)] = worldBounds;
    // The caller has brought fresh bounds. An entry may remain in m_DirtyBounds, and
    // UpdateDirtyBounds passes over it because the flag is clear.
    node.dirtyBounds = 0;
    node.layer = layer;
    node.wantsWillRenderObject = willRenderObject ? 1 : 0;
    node.lodIndexIntoLODGroup = lodIndex;
    node.lodMask = lodMask;
}

void RendererScene::MarkNodeNeedsUpdate(int handle)
{
    if (!IsValidHandle(handle))
        return;
    SceneNode& node = m_Nodes[size_t(handle)];
    // The flag keeps a renderer that moves many times between two refreshes from filling the list
    // with duplicates.
    if (node.dirtyBounds)
        return;
    node.dirtyBounds = 1;
    m_DirtyBounds.push_back(handle);
}

void RendererScene::SetNodeLayer(int handle, int layer)
{
    if (IsValidHandle(handle))
        m_Nodes[size_t(handle)].layer = layer;
}

void RendererScene::SetNodeWillRenderObject(int handle, bool willRenderObject)
{
    if (IsValidHandle(handle))
        m_Nodes[size_t(handle)].wantsWillRenderObject = willRenderObject ? 1 : 0;
}

void RendererScene::GetLODData(const LODGroup& group, int rendererInstanceID, int& outIndex, uint32_t& outMask)
{
    group.GetLODGroupIndexAndMask(rendererInstanceID, outIndex, outMask);
}

void RendererScene::RemoveRendererFromLODGroup(LODGroup& group, Renderer& renderer)
{
    group.RemoveRenderer(renderer);
}

void RendererScene::UpdateDirtyBounds()
{
    for (int handle : m_DirtyBounds)
    {
        // Nodes removed since they were queued can leave handles past the end of the arrays.
        if (!IsValidHandle(handle))
            continue;
        SceneNode& node = m_Nodes[size_t(handle)];
        if (!node.dirtyBounds)
            continue;
        if (node.renderer != nullptr)
            m_Bounds[size_t(handle)] = node.renderer->GetWorldAABB();
        node.dirtyBounds = 0;
    }
    m_DirtyBounds.clear();
}

void RendererScene::ApplyPendingRemovals()
{
    std::vector<int> pending;
    // The work is done from a local list because RemoveRendererReturning queues a handle again if
    // changes are still prevented.
    pending.swap(m_PendingRemoval);
    std::sort(pending.begin(), pending.end());
    pending.erase(std::unique(pending.begin(), pending.end()), pending.end());
    // Highest handle first, because a removal moves the last node down. For {2, 5, 2} in 6 nodes,
    // 5 is popped, then node 4 fills slot 2; going upwards, node 5 would have moved to slot 2 and
    // handle 5 would name nothing. Had the duplicate stayed, the second 2 would remove the
    // newcomer.
    for (auto it = pending.rbegin(); it != pending.rend(); ++it)
        RemoveRendererReturning(*it);
}

void RendererScene::NotifyBecameVisible(const int* staticIndices, int staticCount, const int* dynamicIndices, int dynamicCount)
{
    const int staticNodes = GetStaticObjectCount();
    for (int i = 0; i < staticCount; ++i)
        if (IsValidHandle(staticIndices[i]))
            m_Visibility[size_t(staticIndices[i])] |= kVisibleThisFrame;
    // Dynamic indices count from the first node after the baked ones: with 100 static nodes, index
    // 3 is handle 103.
    for (int i = 0; i < dynamicCount; ++i)
        if (IsValidHandle(dynamicIndices[i] + staticNodes))
            m_Visibility[size_t(dynamicIndices[i] + staticNodes)] |= kVisibleThisFrame;
    SetPreventAddRemove(true);
    // The exact comparison lets through only 1, seen this frame with no history and no notice yet.
    // Sending makes it 5, so a second camera in the same frame does not send it again; 3 means the
    // node was also seen last frame.
    for (size_t i = 0; i < m_Nodes.size(); ++i)
        if (m_Visibility[i] == kVisibleThisFrame && m_Nodes[i].renderer != nullptr)
        {
            m_Visibility[i] |= kBecameVisibleSent;
            m_Nodes[i].renderer->NotifyBecameVisible();
        }
    SetPreventAddRemove(false);
}

void RendererScene::StorePreviousWorldMatrices()
{
    for (const SceneNode& node : m_Nodes)
        if (node.renderer != nullptr && !node.disabled)
            node.renderer->StorePreviousWorldMatrix();
}

void RendererScene::NotifyBecameInvisible()
{
    SetPreventAddRemove(true);
    for (size_t i = 0; i < m_Nodes.size(); ++i)
        if (m_Visibility[i] == kVisibleLastFrame && m_Nodes[i].renderer != nullptr)
            m_Nodes[i].renderer->NotifyBecameInvisible();
    SetPreventAddRemove(false);
    // Keeps this frame's bit and moves it to last frame's place: 5 and 3 become 2, while 2 becomes
    // 0. It has to follow the notices, which look for exactly 2.
    for (uint8_t& visibility : m_Visibility)
        visibility = uint8_t((visibility & kVisibleThisFrame) << 1);
    ApplyPendingRemovals();
}

// The query holds a pointer to m_GateStates, which was built over the storage of m_GateStateWords,
// so the query goes first and the words last. The occlusion data is borrowed and is not deleted
// here.
void RendererScene::CleanupOcclusion()
{
    m_OcclusionData = nullptr;
    if (m_OcclusionQuery != nullptr)
        ORBEL_DELETE(m_OcclusionQuery, kMemPVS);
    m_OcclusionQuery = nullptr;
    m_GateStates = OcclusionGateState();
    m_GateStateWords.clear();
    // Portals are kept by instance ID and looked up again, so one that is no longer loaded is
    // simply passed over.
    for (int instanceID : m_GatePortals)
        if (Object* portal = FindObjectByInstanceID(instanceID); portal != nullptr && portal->Is<OcclusionPortal>())
            static_cast<OcclusionPortal*>(portal)->SetGateIndex(-1);
    m_GatePortals.clear();
    // Must be zero before the placeholder loop: RemoveRendererReturning keeps any slot below this
    // count, and the loop would never get past it.
    m_StaticObjectCount = 0;
    for (SceneNode& node : m_Nodes)
        node.pvsHandle = -1;
    // Placeholders go (a removal can bring another node into the slot, so it is visited again);
    // while the scene is iterated they stay, skipped by culling as they have no renderer.
    if (m_PreventAddRemove > 0)
        return;
    for (int handle = 0; handle < GetNodeCount();)
    {
        if (m_Nodes[size_t(handle)].renderer == nullptr)
            RemoveRendererReturning(handle);
        else
            ++handle;
    }
}

void RendererScene::MarkOcclusionStale()
{
    CleanupOcclusion();
    m_OcclusionStale = true;
}

void RendererScene::RebuildOcclusionIfDirty()
{
    if (!m_OcclusionStale)
        return;
    m_OcclusionStale = false;
    RebuildOcclusion();
}

void RendererScene::RebuildOcclusion()
{
    // Bounds are settled while the handles in m_DirtyBounds still match their nodes; the swaps
    // below move nodes without queueing them again.
    UpdateDirtyBounds();
    CleanupOcclusion();
    const SceneSettings* settings = GetSceneSettingsPtr();
    const OcclusionData* data = settings != nullptr ? settings->GetOcclusionData() : nullptr;
    if (data == nullptr || data->GetStatus() != kOcclusionDataOK)
        return;
    const std::vector<PPtr<Renderer>>& renderers = settings->GetPVSObjectsArray();
    const std::vector<PPtr<OcclusionPortal>>& portals = settings->GetPVSPortalsArray();

    // Each object of the data gets exactly one node: the node of the renderer its user number
    // names when that renderer is loaded and in the scene and no earlier object took it, else a
    // placeholder. User numbers outside the array name nothing.
    const int objectCount = data->GetObjectCount();
    for (int object = 0; object < objectCount; ++object)
    {
        const int user = data->GetObjectUserNumber(object);
        Object* found = user >= 0 && size_t(user) < renderers.size() ? FindObjectByInstanceID(renderers[size_t(user)].GetInstanceID()) : nullptr;
        Renderer* renderer = found != nullptr && found->Is<Renderer>() ? static_cast<Renderer*>(found) : nullptr;
        const int handle = renderer != nullptr ? renderer->GetSceneHandle() : -1;
        // CleanupOcclusion has set each pvsHandle to -1, so another value here means that an
        // earlier object took the node, and this object gets a placeholder instead.
        if (IsValidHandle(handle) && m_Nodes[size_t(handle)].renderer == renderer && m_Nodes[size_t(handle)].pvsHandle == -1)
            m_Nodes[size_t(handle)].pvsHandle = object;
        else
            m_Nodes[size_t(AddNode(nullptr, 0, AABB::zero))].pvsHandle = object;
    }
    // Node i holds object i: object numbers are distinct and below the object count, so every
    // swap puts one node into its own slot for good.
    for (int slot = 0; slot < GetNodeCount(); ++slot)
        for (int target = m_Nodes[size_t(slot)].pvsHandle; target != -1 && target != slot; target = m_Nodes[size_t(slot)].pvsHandle)
        {
            // With nodes holding objects 1, 2, 0, slot 0 swaps with slot 1 to give 2, 1, 0, then
            // with slot 2 to give 0, 1, 2. The target is a real index because each object has a
            // node of its own.
            std::swap(m_Nodes[size_t(slot)], m_Nodes[size_t(target)]);
            std::swap(m_Bounds[size_t(slot)], m_Bounds[size_t(target)]);
            std::swap(m_Visibility[size_t(slot)], m_Visibility[size_t(target)]);
            TellNewHandle(m_Nodes[size_t(slot)].renderer, slot);
            TellNewHandle(m_Nodes[size_t(target)].renderer, target);
        }
    m_StaticObjectCount = objectCount;
    m_OcclusionData = data;
    m_OcclusionQuery = ORBEL_NEW(OcclusionQuery, kMemPVS)(*data);

    if (data->GetGateCount() == 0 || portals.empty())
        return;
    // Every gate starts open: one that no portal drives never hides anything.
    m_GateStateWords.assign(size_t(data->GetGateStateSize()) / 4, 0);
    // The state is given a raw pointer into the vector, so the vector must not be resized while
    // the query is in use.
    m_GateStates = OcclusionGateState(m_GateStateWords.data(), data->GetGateStateSize(), true);
    m_OcclusionQuery->SetGateStates(&m_GateStates);
    for (int gate = 0; gate < data->GetGateCount(); ++gate)
    {
        // The gate's user number less the object array's size, checked on both sides.
        const int64_t index = int64_t(data->GetGateUserNumber(gate)) - int64_t(renderers.size());
        // With 10 renderers in the array, user number 12 means portal 2, while 7 gives -3 and is
        // skipped, which leaves that gate open.
        if (index < 0 || index >= int64_t(portals.size()))
            continue;
        Object* found = FindObjectByInstanceID(portals[size_t(index)].GetInstanceID());
        if (found == nullptr || !found->Is<OcclusionPortal>())
            continue;
        OcclusionPortal& portal = *static_cast<OcclusionPortal*>(found);
        portal.SetGateIndex(gate);
        m_GatePortals.push_back(portal.GetInstanceID());
        m_GateStates.SetState(gate, portal.IsOpenForCulling());
    }
}

void RendererScene::SetGateState(int gate, bool open)
{
    // Nothing is lost without a query: RebuildOcclusion reads each portal's own state when it
    // hands out the gates. A live query also means that m_OcclusionData is set.
    if (m_OcclusionQuery == nullptr)
        return;
    if (gate < 0 || gate >= m_OcclusionData->GetGateCount())
    {
        ErrorString("Invalid portal index");
        return;
    }
    m_GateStates.SetState(gate, open);
}

RendererScene& GetRendererScene()
{
    // There is no null check, so call this only between InitializeRendererScene and
    // CleanupRendererScene; elsewhere use GetRendererScenePtr.
    return *gRendererScene;
}

RendererScene* GetRendererScenePtr()
{
    return gRendererScene;
}

void InitializeRendererScene()
{
    if (gRendererScene != nullptr)
        return;
    gRendererScene = ORBEL_NEW(RendererScene, kMemRenderer)();
    SetRendererSceneInterface(gRendererScene);
    SetPlayerLoopStep(kStepRendererVisibility, &NotifyInvisibleStep);
    SetPlayerLoopStep(kStepIntermediateRenderers, &ClearIntermediateStep);
}

void CleanupRendererScene()
{
    if (gRendererScene == nullptr)
        return;
    // The steps and the interface are unhooked before the deletion so that neither is left with a
    // dead scene. The interface is cleared only while it still names this one.
    SetPlayerLoopStep(kStepRendererVisibility, nullptr);
    SetPlayerLoopStep(kStepIntermediateRenderers, nullptr);
    if (GetRendererSceneInterface() == gRendererScene)
        SetRendererSceneInterface(nullptr);
    ORBEL_DELETE(gRendererScene, kMemRenderer);
    gRendererScene = nullptr;
}
