/*
 * Drives the cameras of a frame: the player loop's render step syncs waiting renderers, then culls
 * and draws the off-screen cameras and after them the on-screen ones, both through RunCameraLoop.
 * Cameras sit in one of two depth-ordered lists, picked by whether their target texture resolves.
 * While a loop walks a list, additions and removals collect in two pending lists and are applied
 * when it ends. InitializeRenderManager installs the step, the camera view query and the
 * render-object list; CleanupRenderManager withdraws them before it deletes the single instance.
 */
#include "Camera/RenderManager.h"
#include "Camera/Screenshot.h"

#include "Camera/CameraTargets.h"
#include "Camera/CullResults.h"
#include "Camera/RendererScene.h"

#include "Foundation/Memory/Allocation.h"
#include "Meshes/MeshDrawing.h"
#include "Renderers/PreRenderSync.h"
#include "Renderers/Renderer.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/PlayerLoopSteps.h"

#include <algorithm>

namespace
{
RenderManager* gRenderManager = nullptr;
RenderManager::CameraLoopHooks gLoopHooks;

void RenderCamerasStep()
{
    if (gRenderManager != nullptr)
        gRenderManager->RenderFrame();
}

// What the immediate mesh draws read of the current camera.
bool CurrentCameraView(Matrix4x4f& outView)
{
    Camera* camera = gRenderManager != nullptr ? gRenderManager->GetCurrentCamera() : nullptr;
    if (camera == nullptr)
        return false;
    outView = camera->GetWorldToCameraMatrix();
    return true;
}
} // namespace

CustomRenderObject::~CustomRenderObject() = default;

// Scripts' screenshot requests reach the capture while cameras exist to render them.
RenderManager::RenderManager()
{
    InstallScreenshotQueue();
}

RenderManager::~RenderManager()
{
    UninstallScreenshotQueue();
    FinishScreenshotWriter();
}

void RenderManager::SetCameraLoopHooks(const CameraLoopHooks& hooks)
{
    gLoopHooks = hooks;
}

// Matches by instance ID without resolving the entries, and takes out every duplicate; a camera
// that is not listed changes nothing.
void RenderManager::RemoveFrom(CameraContainer& list, Camera* camera)
{
    const int id = camera->GetInstanceID();
    list.remove_if([id](const PPtr<Camera>& entry) { return entry.GetInstanceID() == id; });
}

void RenderManager::AddCamera(Camera* camera)
{
    if (camera == nullptr)
        return;
    // The latest request wins: a camera disabled and enabled again within one loop must not be
    // removed when it ends.
    RemoveFrom(m_CamerasToRemove, camera);
    if (m_InsideRenderOrCull)
    {
        m_CamerasToAdd.push_back(PPtr<Camera>(camera));
        return;
    }
    RemoveFrom(m_CamerasToAdd, camera);
    // Taking the camera out first makes a repeated call a re-sort: after a change of depth or
    // target it lands in the right list, once.
    RemoveFrom(m_Cameras, camera);
    RemoveFrom(m_OffScreenCameras, camera);

    CameraContainer& list = ResolveTargetTexture(camera->GetTargetTexture().GetInstanceID()) != nullptr ? m_OffScreenCameras : m_Cameras;
    const float depth = camera->GetDepth();
    // Stops at the first strictly greater depth, so equal depths keep the order they were added
    // in: with 0, 1, 2 listed, another 1 goes in just before the 2. Entries that no longer resolve
    // are passed over.
    auto position = std::find_if(list.begin(), list.end(), [depth](const PPtr<Camera>& entry) {
        Camera* other = entry.Resolve();
        return other != nullptr && other->GetDepth() > depth;
    });
    list.insert(position, PPtr<Camera>(camera));
}

void RenderManager::RemoveCamera(Camera* camera)
{
    if (camera == nullptr)
        return;
    // Withdraws a queued addition too, which would otherwise bring the camera back after the loop.
    RemoveFrom(m_CamerasToAdd, camera);
    RemoveFrom(m_CamerasToRemove, camera);
    if (m_InsideRenderOrCull)
        m_CamerasToRemove.push_back(PPtr<Camera>(camera));
    else
    {
        RemoveFrom(m_Cameras, camera);
        RemoveFrom(m_OffScreenCameras, camera);
    }
    // A camera that disables itself while it renders stays current until its render ends (its
    // grab passes and filters read it); the removal applied after the loop moves it on.
    if (m_CurrentCamera.GetInstanceID() == camera->GetInstanceID() && !camera->GetIsRendering())
        m_CurrentCamera = m_Cameras.empty() ? PPtr<Camera>() : m_Cameras.front();
}

void RenderManager::AddRemovePendingCameras()
{
    // Moved into locals because RemoveCamera and AddCamera edit the pending lists themselves and
    // would erase the entries being walked.
    CameraContainer removals, additions;
    removals.swap(m_CamerasToRemove);
    additions.swap(m_CamerasToAdd);
    for (const PPtr<Camera>& entry : removals)
        if (Camera* camera = entry.Resolve())
            RemoveCamera(camera);
    for (const PPtr<Camera>& entry : additions)
        if (Camera* camera = entry.Resolve())
            AddCamera(camera);
}

void RenderManager::RunCameraLoop(CameraContainer& cameras, bool onscreen)
{
    // Raised before the walk, so a camera enabled or disabled by a callback is queued instead of
    // changing the list under the iterator.
    m_InsideRenderOrCull = true;
    const RectInt savedViewport = m_CurrentViewPort;
    RendererScene* scene = GetRendererScenePtr();
    for (const PPtr<Camera>& entry : cameras)
    {
        Camera* camera = entry.Resolve();
        m_CurrentCamera = PPtr<Camera>(camera);
        if (onscreen && scene != nullptr)
            scene->RebuildOcclusionIfDirty();
        if (camera != nullptr && camera->GetEnabled() && camera->GetStereoEnabled())
            // Each eye culls and renders on its own.
            camera->StereoRender(kRenderFlagSetRenderTarget);
        else if (camera != nullptr)
        {
            CullResults results;
            if (camera->GetEnabled())
                CullCamera(*camera, results);
            // OnPreCull may have disabled it: culled, not drawn.
            if (camera->GetEnabled())
            {
                if (gLoopHooks.renderCulled != nullptr)
                    gLoopHooks.renderCulled(*camera, results);
                else
                    camera->RenderCulled(results, kRenderFlagSetRenderTarget);
            }
        }
        // Falls between cameras, after this one's cull results have gone out of scope, so nothing
        // culled for it is still waiting to be drawn.
        if (onscreen && scene != nullptr)
            scene->ApplyPendingRemovals();
    }
    if (!onscreen)
        m_CurrentViewPort = savedViewport;
    // Must be cleared before the pending changes are applied, or AddCamera and RemoveCamera would
    // only queue them again.
    m_InsideRenderOrCull = false;
    AddRemovePendingCameras();
}

void RenderManager::RenderOffscreenCameras()
{
    RunCameraLoop(m_OffScreenCameras, false);
}

void RenderManager::RenderCameras()
{
    RunCameraLoop(m_Cameras, true);
}

void RenderManager::SetWindowRect(const Rectf& rect)
{
    m_WindowRect = rect;
    for (const PPtr<Camera>& entry : m_Cameras)
        if (Camera* camera = entry.Resolve())
            if (camera->IsAspectImplicit())
                camera->ResetAspect();
}

std::vector<Camera*> RenderManager::GetAllCameras() const
{
    std::vector<Camera*> result;
    for (const CameraContainer* list : {&m_Cameras, &m_OffScreenCameras})
        for (const PPtr<Camera>& entry : *list)
            if (Camera* camera = entry.Resolve())
                result.push_back(camera);
    return result;
}

void RenderManager::AddCustomRenderObject(CustomRenderObject* object, int queueIndex)
{
    // Only the pointer is kept and it is not deleted here, so an object must be removed before it
    // is destroyed. Objects at one index keep their insertion order.
    m_CustomRenderObjects.insert({queueIndex, object});
}

void RenderManager::RemoveCustomRenderObject(CustomRenderObject* object)
{
    for (auto it = m_CustomRenderObjects.begin(); it != m_CustomRenderObjects.end();)
        it = it->second == object ? m_CustomRenderObjects.erase(it) : std::next(it);
}

void RenderManager::InvokeOnRenderObject()
{
    List<Behaviour> pending;
    // The whole list is taken over and each node goes back just before its callback runs. A
    // callback may therefore unlink its own node, and one added meanwhile waits for the next call.
    pending.splice_back(m_OnRenderObjectCallbacks);
    while (!pending.empty())
    {
        List<Behaviour>::Node* node = pending.MoveFrontToBackOf(m_OnRenderObjectCallbacks);
        RenderObjectListNode* entry = static_cast<RenderObjectListNode*>(node);
        if (entry->m_Callback != nullptr && entry->GetOwner() != nullptr)
            entry->m_Callback(*entry->GetOwner());
    }
}

void RenderManager::RenderFrame()
{
    m_CamerasRenderedThisFrame = 0;
    SyncPreRenderJobs();
    RenderOffscreenCameras();
    RenderCameras();
    m_CamerasRenderedLastFrame = m_CamerasRenderedThisFrame;
}

void SyncPreRenderJobs()
{
    RunPreRenderSyncStep();
    Renderer::FlushPendingRenderers();
}

RenderManager& GetRenderManager()
{
    return *gRenderManager;
}

RenderManager* GetRenderManagerPtr()
{
    return gRenderManager;
}

void InitializeRenderManager()
{
    if (gRenderManager == nullptr)
        gRenderManager = ORBEL_NEW(RenderManager, kMemRenderer)();
    SetRenderObjectList(gRenderManager);
    SetPlayerLoopStep(kStepRenderCameras, &RenderCamerasStep);
    SetCurrentCameraViewQuery(&CurrentCameraView);
}

void CleanupRenderManager()
{
    // Each hook is withdrawn only while it is still the one installed here, so a replacement set
    // by other code stays.
    if (GetPlayerLoopStep(kStepRenderCameras) == &RenderCamerasStep)
        SetPlayerLoopStep(kStepRenderCameras, nullptr);
    if (GetCurrentCameraViewQuery() == &CurrentCameraView)
        SetCurrentCameraViewQuery(nullptr);
    if (GetRenderObjectList() == gRenderManager)
        SetRenderObjectList(nullptr);
    ORBEL_DELETE(gRenderManager, kMemRenderer);
    gRenderManager = nullptr;
}
