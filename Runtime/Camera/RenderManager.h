#pragma once

#include "Camera/Camera.h"
#include "Scene/IntrusiveList.h"
#include "Scene/RenderObjectList.h"

#include <list>
#include <map>
#include <vector>

// Something the render loops draw when they reach its render-queue index (halos, projectors).
struct CullResults;

class CustomRenderObject
{
public:
    virtual ~CustomRenderObject();
    virtual void RenderCustom(Camera& camera) = 0;
};

// The registry of the enabled cameras, the current camera, the window rect screen cameras
// measure against, the custom render objects and the OnRenderObject behaviours. One instance,
// made and destroyed with the graphics settings class. Main thread only.
class RenderManager : public IRenderObjectList
{
public:
    typedef std::list<PPtr<Camera>> CameraContainer;
    typedef std::multimap<int, CustomRenderObject*> CustomRenderObjects;

    RenderManager();
    ~RenderManager();

    void AddCamera(Camera* camera);
    void RemoveCamera(Camera* camera);
    // The two camera loops of a frame (off-screen cameras first): each enabled camera is culled,
    // then rendered while it is still enabled. Changes to the lists wait for the loop's end.
    void RenderOffscreenCameras();
    void RenderCameras();
    // Applies the changes queued while a camera loop ran: removals, then additions.
    void AddRemovePendingCameras();
    bool IsInsideCameraLoop() const { return m_InsideRenderOrCull; }

    Camera* GetCurrentCamera() const { return m_CurrentCamera.Resolve(); }
    // Whether the object of this instance ID is the current camera, by identity alone: it loads
    // nothing, so a camera being deleted (under the object table's lock) may ask.
    bool IsCurrentCamera(int instanceID) const { return m_CurrentCamera.GetInstanceID() == instanceID; }
    void SetCurrentCamera(Camera* camera) { m_CurrentCamera = PPtr<Camera>(camera); }
    const Rectf& GetWindowRect() const { return m_WindowRect; }
    // Every on-screen camera whose aspect follows its viewport recomputes it.
    void SetWindowRect(const Rectf& rect);
    const RectInt& GetCurrentViewPort() const { return m_CurrentViewPort; }
    void SetCurrentViewPort(const RectInt& rect) { m_CurrentViewPort = rect; }

    const CameraContainer& GetOnscreenCameras() const { return m_Cameras; }
    const CameraContainer& GetOffscreenCameras() const { return m_OffScreenCameras; }
    // The script-facing list: on-screen cameras first, then off-screen ones, each in list order.
    int GetAllCamerasCount() const { return int(m_Cameras.size() + m_OffScreenCameras.size()); }
    std::vector<Camera*> GetAllCameras() const;

    void AddCustomRenderObject(CustomRenderObject* object, int queueIndex);
    void RemoveCustomRenderObject(CustomRenderObject* object);
    const CustomRenderObjects& GetCustomRenderObjects() const { return m_CustomRenderObjects; }

    void AddOnRenderObject(RenderObjectListNode& node) override { m_OnRenderObjectCallbacks.push_back(node); }
    void InvokeOnRenderObject();

    // Stands in for the render of one culled camera inside the loops, when set (tests watch
    // the loops with it); without it each camera renders with Camera::RenderCulled.
    struct CameraLoopHooks
    {
        void (*renderCulled)(Camera& camera, CullResults& cullResults) = nullptr;
    };
    static void SetCameraLoopHooks(const CameraLoopHooks& hooks);

    // Cameras rendered since the frame's render step began, and in the last whole frame.
    void CountRenderedCamera() { ++m_CamerasRenderedThisFrame; }
    int GetCamerasRenderedLastFrame() const { return m_CamerasRenderedLastFrame; }
    // The frame's render step: renderers' scene updates, then off-screen and on-screen cameras.
    void RenderFrame();

private:
    static void RemoveFrom(CameraContainer& list, Camera* camera);
    void RunCameraLoop(CameraContainer& cameras, bool onscreen);

    PPtr<Camera> m_CurrentCamera;
    CameraContainer m_Cameras;
    CameraContainer m_OffScreenCameras;
    CameraContainer m_CamerasToAdd;
    CameraContainer m_CamerasToRemove;
    bool m_InsideRenderOrCull = false;
    Rectf m_WindowRect = {0.0f, 0.0f, 128.0f, 128.0f};
    RectInt m_CurrentViewPort = {0, 0, 128, 128};
    CustomRenderObjects m_CustomRenderObjects;
    List<Behaviour> m_OnRenderObjectCallbacks;
    int m_CamerasRenderedThisFrame = 0;
    int m_CamerasRenderedLastFrame = 0;
};

// Before the cameras render: the modules' pre-render step (the particle jobs finish), then every
// renderer waiting for its renderer-scene update gets it.
void SyncPreRenderJobs();

RenderManager& GetRenderManager();
RenderManager* GetRenderManagerPtr();
void InitializeRenderManager();
void CleanupRenderManager();
