#include "Camera/RendererScene.h"

#include "Camera/LODGroup.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"
#include "ObjectModel/PlayerLoopSteps.h"
#include "Renderers/Renderer.h"

#include <algorithm>

namespace
{
RendererScene* gRendererScene = nullptr;

void NotifyInvisibleStep()
{
    if (gRendererScene != nullptr)
        gRendererScene->NotifyBecameInvisible();
}

void ClearIntermediateStep()
{
    if (gRendererScene != nullptr)
        gRendererScene->ClearIntermediateRenderers();
}
} // namespace

RendererScene::RendererScene() = default;
RendererScene::~RendererScene() = default;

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
    const int last = GetNodeCount() - 1;
    if (handle != last && m_Nodes[size_t(last)].renderer != nullptr)
    {
        m_Nodes[size_t(handle)] = m_Nodes[size_t(last)];
        m_Bounds[size_t(handle)] = m_Bounds[size_t(last)];
        m_Visibility[size_t(handle)] = m_Visibility[size_t(last)] != 0 ? 1 : 0;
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
    pending.swap(m_PendingRemoval);
    std::sort(pending.begin(), pending.end());
    pending.erase(std::unique(pending.begin(), pending.end()), pending.end());
    for (auto it = pending.rbegin(); it != pending.rend(); ++it)
        RemoveRendererReturning(*it);
}

void RendererScene::NotifyBecameVisible(const int* staticIndices, int staticCount, const int* dynamicIndices, int dynamicCount)
{
    const int staticNodes = GetStaticObjectCount();
    for (int i = 0; i < staticCount; ++i)
        if (IsValidHandle(staticIndices[i]))
            m_Visibility[size_t(staticIndices[i])] |= kVisibleThisFrame;
    for (int i = 0; i < dynamicCount; ++i)
        if (IsValidHandle(dynamicIndices[i] + staticNodes))
            m_Visibility[size_t(dynamicIndices[i] + staticNodes)] |= kVisibleThisFrame;
    SetPreventAddRemove(true);
    for (size_t i = 0; i < m_Nodes.size(); ++i)
        if (m_Visibility[i] == kVisibleThisFrame && m_Nodes[i].renderer != nullptr)
        {
            m_Visibility[i] |= kBecameVisibleSent;
            m_Nodes[i].renderer->NotifyBecameVisible();
        }
    SetPreventAddRemove(false);
}

void RendererScene::NotifyBecameInvisible()
{
    SetPreventAddRemove(true);
    for (size_t i = 0; i < m_Nodes.size(); ++i)
        if (m_Visibility[i] == kVisibleLastFrame && m_Nodes[i].renderer != nullptr)
            m_Nodes[i].renderer->NotifyBecameInvisible();
    SetPreventAddRemove(false);
    for (uint8_t& visibility : m_Visibility)
        visibility = uint8_t((visibility & kVisibleThisFrame) << 1);
    ApplyPendingRemovals();
}

RendererScene& GetRendererScene()
{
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
    SetPlayerLoopStep(kStepRendererVisibility, nullptr);
    SetPlayerLoopStep(kStepIntermediateRenderers, nullptr);
    if (GetRendererSceneInterface() == gRendererScene)
        SetRendererSceneInterface(nullptr);
    ORBEL_DELETE(gRendererScene, kMemRenderer);
    gRendererScene = nullptr;
}
