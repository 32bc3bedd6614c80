// One camera's render from its cull results: set-up of target, viewport, matrices and built-in
// values, the scripts' pre- and post-render calls, the render loop, the calls after the scene,
// and the explicit renders scripts ask for.
#include "Camera/Camera.h"
#include "Camera/Flare.h"
#include "Camera/CameraTargets.h"
#include "Camera/CameraUtility.h"
#include "Camera/CullResults.h"
#include "Camera/ImageFilters.h"
#include "Camera/RenderLoop.h"
#include "Camera/RenderManager.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/MathConstants.h"
#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GraphicsCaps.h"
#include "GfxDevice/RenderSurface.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/QualitySettings.h"
#include "Scene/MessageIdentifier.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"
#include "Shaders/PropertySheet.h"
#include "Shaders/Shader.h"
#include "Shaders/ShaderSystem.h"
#include "Textures/RenderTexture.h"

#include <algorithm>
#include <cmath>

namespace
{
// Null until SetRenderGUILayerFunc is called; RenderCulled tests it and skips the GUI layer while
// it is null.
RenderGUILayerFunc gRenderGUILayer = nullptr;

// The transform's placement without its scale.
Matrix4x4f UnscaledLocalToWorld(Transform& transform)
{
    Matrix4x4f m;
    m.MakePositionRotation(transform.GetPosition(), transform.GetRotation());
    return m;
}

void SendToCamera(Camera& camera, const MessageIdentifier& message)
{
    MessageData data;
    camera.SendMessageToGameObject(message, data);
}
} // namespace

void SetRenderGUILayerFunc(RenderGUILayerFunc func)
{
    gRenderGUILayer = func;
}

// The loop is created on the first request and kept in m_RenderLoop. Adding an image filter is
// enough to create it, so filters can be registered before the camera has ever rendered.
RenderLoop& Camera::GetRenderLoop()
{
    if (m_RenderLoop == nullptr)
        m_RenderLoop = CreateRenderLoop(*this);
    return *m_RenderLoop;
}

// Writes the camera, time and projection values that shaders read by name. The device's view and
// projection matrices must already be set, because the clipping planes are computed from what the
// device holds.
void Camera::SetupShaderParameters()
{
    GfxDevice& device = GetGfxDevice();
    const Vector3f position = GetPosition();
    SetBuiltinVector(device, "_WorldSpaceCameraPos", position.x, position.y, position.z, 0.0f);
    if (Transform* transform = GetComponent<Transform>())
    {
        // Both matrices leave out the transform's scale, so a scaled camera object does not
        // stretch view space and the two stay inverses of each other.
        const Matrix4x4f cameraToWorld = UnscaledLocalToWorld(*transform);
        Matrix4x4f worldToCamera;
        worldToCamera.MakeInversePositionRotation(transform->GetPosition(), transform->GetRotation());
        SetBuiltinMatrix(device, "_WorldToCamera", worldToCamera);
        SetBuiltinMatrix(device, "_CameraToWorld", cameraToWorld);
        if (Vexil::PropertySheet* globals = Vexil::GetGlobalProperties())
        {
            Matrix4x4f reflection = cameraToWorld;
            reflection.Scale({1, -1, 1});
            globals->SetMatrix(FastPropertyName("_Reflection"), 1, reflection.m_Data);
        }
    }
    SetClippingPlaneShaderProps(device);

    const TimeManager* time = GetTimeManagerPtr();
    const float t = time != nullptr ? float(time->GetTimeSinceLevelLoad()) : 0.0f;
    // Without a time manager t is 0. With t = 40 the vector is 2, 40, 80, 120.
    SetBuiltinVector(device, "_Time", t / 20.0f, t, t * 2.0f, t * 3.0f);
    SetBuiltinVector(device, "_SinTime", std::sin(t / 8.0f), std::sin(t / 4.0f), std::sin(t / 2.0f), std::sin(t));
    SetBuiltinVector(device, "_CosTime", std::cos(t / 8.0f), std::cos(t / 4.0f), std::cos(t / 2.0f), std::cos(t));
    // The remainder keeps each component below pi however long the level runs.
    SetBuiltinVector(device, "_PiTime", std::fmod(t, kPI), std::fmod(2.0f * t, kPI), std::fmod(3.0f * t, kPI), std::fmod(4.0f * t, kPI));
    // The clamp keeps the reciprocals finite: a paused frame with delta 0 counts as 0.005 and
    // gives 200, and a long hitch counts as at most 0.2 and gives 5.
    const float delta = std::clamp(time != nullptr ? time->GetDeltaTime() : 0.0f, 0.005f, 0.2f);
    const float smooth = std::clamp(time != nullptr ? time->GetSmoothDeltaTime() : 0.0f, 0.005f, 0.2f);
    SetBuiltinVector(device, "orbel_DeltaTime", delta, 1.0f / delta, smooth, 1.0f / smooth);

    const float nearClip = GetProjectionNear();
    const float farClip = GetProjectionFar();
    SetBuiltinVector(device, "_ProjectionParams", device.GetInvertProjectionMatrix() ? -1.0f : 1.0f, nearClip, farClip, 1.0f / farClip);
    const Rectf pixels = GetPixelRect(true);
    SetBuiltinVector(device, "_ScreenParams", pixels.width, pixels.height, 1.0f + 1.0f / pixels.width, 1.0f + 1.0f / pixels.height);
    // These factors turn a depth value d from 0 at the near plane to 1 at the far plane back into
    // distance. With near 1 and far 100 the vector is -99, 100, -0.99, 1. Then 1 / (x * d + y)
    // runs from 0.01 to 1, a fraction of the far distance, and 1 / (z * d + w) runs from 1 to 100,
    // the distance itself.
    const float ratio = farClip / nearClip;
    SetBuiltinVector(device, "_ZBufferParams", 1.0f - ratio, ratio, (1.0f - ratio) / farClip, ratio / farClip);
    // In color space 1 the middle grey goes through the sRGB decoding curve, which takes 0.5 to
    // about 0.214. The fourth component stays 0.5 in either case.
    const float grey = GetActiveColorSpace() == 1 ? std::pow((0.5f + 0.055f) / 1.055f, 2.4f) : 0.5f;
    SetBuiltinVector(device, "orbel_ColorSpaceGrey", grey, grey, grey, 0.5f);
}

// Chooses where the scene is drawn, then sets matrices and shader values. The flags decide how
// much happens: filters are prepared and a target is bound only when asked for. With flags 0, as
// SavedDeviceRenderState::Restore calls it, the device keeps its bound target, and only the
// camera's bookkeeping, the manager's viewport, the matrices and the shader values are refreshed.
void Camera::SetupRender(int renderFlags)
{
    GfxDevice& device = GetGfxDevice();
    RenderManager& manager = GetRenderManager();
    m_UsesHDRThisRender = GetUsesHDR();
    ImageFilters& filters = GetRenderLoop().GetImageFilters();
    const bool force = NeedsSceneTexture();
    if (renderFlags & kRenderFlagPrepareImageFilters)
        filters.Prepare(force, m_UsesHDRThisRender, GetTargetAntiAliasing());

    // With filters the scene goes into their textures, unless the camera draws straight into
    // the back buffer.
    RenderTexture* ownTarget = m_TargetTexture.Resolve();
    RenderTexture* intermediate = nullptr;
    if (!RendersDirectlyToBackBuffer(force))
        intermediate = (renderFlags & kRenderFlagRenderAfterOpaque) != 0 ? filters.GetTargetAfterOpaque(ownTarget, force, false)
                                                                         : filters.GetSceneTexture();
    // No scene texture, or a camera that draws directly: the camera's own target is used, and with
    // none of those either the ID falls back to the one stored in m_TargetTexture, 0 for no
    // texture.
    if (intermediate == nullptr)
        intermediate = ownTarget;
    m_CurrentTargetTexture = intermediate != nullptr ? intermediate->GetInstanceID() : m_TargetTexture.GetInstanceID();
    // True only when the scene goes into a texture other than the camera's own target; the
    // viewport choice below depends on it.
    m_RendersIntoIntermediate = m_CurrentTargetTexture != 0 && m_CurrentTargetTexture != m_TargetTexture.GetInstanceID();
    manager.SetCurrentViewPort(RoundRectToPixels(GetPixelRect(false)));

    if (renderFlags & kRenderFlagSetRenderTarget)
    {
        CameraTargetInfo target;
        if (m_CurrentTargetTexture != 0 && RenderTexture::IsEnabled() && GetCameraTargetInfo(m_CurrentTargetTexture, target) &&
            target.color != nullptr)
        {
            RenderTexture* texture = static_cast<RenderTexture*>(ResolveTargetTexture(m_CurrentTargetTexture));
            RenderSurfaceHandle depth = target.depth;
            // The scene continues in the second scene texture over the first one's depth.
            RenderTexture* scene = filters.GetSceneTexture();
            if (texture != nullptr && texture == filters.GetSecondSceneTexture() && scene != nullptr)
            {
                RenderSurfaceHandle sceneDepth = scene->GetDepthSurfaceHandle();
                // Color and depth surfaces bound together must agree in size and sample count.
                // When they differ, the second texture keeps its own depth surface.
                if (sceneDepth != nullptr && sceneDepth->width == target.color->width && sceneDepth->height == target.color->height &&
                    sceneDepth->samples == target.color->samples)
                    depth = sceneDepth;
            }
            RenderSurfaceHandle colors[1] = {target.color};
            // The face counts only for cube maps; other textures are bound with face 0.
            const int face = texture != nullptr && texture->GetDimension() == kTexDimCUBE ? m_CubemapFace : 0;
            if (texture != nullptr)
                RenderTexture::SetActiveBuffers(1, colors, depth, texture, 0, face, 0);
            else
                device.SetRenderTargets(1, colors, depth, 0, face);
        }
        else
        {
            // No usable texture: the camera draws into the buffers set on it, and the bookkeeping
            // is changed to name the texture these came from, so that later steps do not take the
            // target for an intermediate one.
            m_CurrentTargetTexture = m_TargetBuffersOriginatedFrom;
            m_RendersIntoIntermediate = false;
            RenderTexture* owner = static_cast<RenderTexture*>(ResolveTargetTexture(m_TargetBuffersOriginatedFrom));
            if (m_TargetColorBuffers[0] != nullptr)
                RenderTexture::SetActiveBuffers(m_TargetColorBufferCount, m_TargetColorBuffers, m_TargetDepthBuffer, owner, 0, 0, 0);
            else
                device.SetRenderTargets(m_TargetColorBufferCount, m_TargetColorBuffers, m_TargetDepthBuffer, 0, 0);
        }
        if (m_TargetDisplay == 0)
        {
            // The back buffer may count rows from the top, so the rectangle is flipped there when
            // needed. An intermediate texture is filled from corner to corner, whatever part of
            // the screen the camera covers. Any other target gets the camera's own pixel
            // rectangle.
            if (IsBackBufferBound(device))
            {
                const RectInt& r = manager.GetCurrentViewPort();
                const RectInt flipped = FlipScreenRectIfNeeded(r, device);
                device.SetViewport(flipped.x, flipped.y, flipped.width, flipped.height);
            }
            else if (m_RendersIntoIntermediate && target.color != nullptr)
                device.SetViewport(0, 0, target.width, target.height);
            else
                SetDeviceViewportFromRect(GetPixelRect(false), device);
        }
    }
    // Both matrices go to the device before SetupShaderParameters, which reads them back for the
    // clipping planes; in the other order the planes would belong to the previous view.
    device.SetProjectionMatrix(GetProjectionMatrix());
    device.SetViewMatrix(GetWorldToCameraMatrix());
    SetupShaderParameters();
}

// Tells whether the scene must go through a texture of the filters. The pre-pass path needs one
// regardless of antialiasing, so it is tested first. Otherwise multisampling from the quality
// settings rules it out, and without it only filters that run after the opaque objects ask for it.
// A loop not created yet counts as having no filters.
bool Camera::NeedsSceneTexture() const
{
    if (GetRenderingPath() == kRenderPathPrePass)
        return true;
    const QualitySettings* quality = GetQualitySettingsPtr();
    if (gGraphicsCaps.hasMultiSample && quality != nullptr && quality->GetCurrent().antiAliasing > 1)
        return false;
    return m_RenderLoop != nullptr && !m_RenderLoop->GetImageFilters().GetAfterOpaqueFilters().empty();
}

// Any off-screen destination, or a forced scene texture, answers false before the quality settings
// are asked. For what is left, multisampling above 1 answers true; without it, only a camera whose
// clear flags are neither skybox nor solid color draws directly.
bool Camera::RendersDirectlyToBackBuffer(bool force) const
{
    if (force || m_TargetTexture.GetInstanceID() != 0)
        return false;
    RenderSurfaceHandle color = m_TargetColorBuffers[0];
    if (color != nullptr && !color->backBuffer)
        return false;
    const QualitySettings* quality = GetQualitySettingsPtr();
    if (gGraphicsCaps.hasMultiSample && quality != nullptr && quality->GetCurrent().antiAliasing > 1)
        return true;
    return m_ClearFlags != kCameraClearSkybox && m_ClearFlags != kCameraClearSolidColor;
}

int Camera::GetTargetAntiAliasing() const
{
    RenderTexture* target = m_TargetTexture.Resolve();
    // The target's own sample count is used only when the hardware can multisample and the path is
    // not pre-pass; in the other cases, and without a target, the count is 1.
    if (target != nullptr && gGraphicsCaps.hasMultiSample && GetRenderingPath() != kRenderPathPrePass)
        return target->GetAntiAliasing();
    return 1;
}

void Camera::AddImageFilter(const ImageFilter& filter)
{
    GetRenderLoop().GetImageFilters().Add(filter);
}

void Camera::RemoveImageFilter(const Component& component, ImageFilterCallback callback)
{
    GetRenderLoop().GetImageFilters().Remove(&component, callback);
}

// Binds the target and sets the state without culling or drawing. Image filters are not prepared
// here, since that flag is left out.
void Camera::SetupAsCurrent()
{
    GetRenderManager().SetCurrentCamera(this);
    SetupRender(kRenderFlagExplicit | kRenderFlagSetRenderTarget);
}

void Camera::DoRender(CullResults& cullResults, int renderFlags)
{
    if (!IsValidToRender())
        return;
    if ((renderFlags & kRenderFlagReplacement) == 0)
        SendToCamera(*this, kOnPreRender);
    // The path is taken from the cull results, so the loop draws with the path the culling
    // recorded even if a script's pre-render call changes the camera's settings. Replacement
    // renders skip both script calls.
    GetRenderLoop().Render(cullResults.sceneCullParameters.renderPath, cullResults, false);
    if ((renderFlags & kRenderFlagReplacement) == 0)
        SendToCamera(*this, kOnPostRender);
    GfxDevice& device = GetGfxDevice();
    // Undoes the culling and transform modes the loop may have left on the device, so that
    // whatever is drawn next starts from the plain ones.
    device.SetRevertBackfacing(false);
    device.SetWorldTransformType(0, false);
    Shader::ApplyErrorShaderReplacements();
}

void Camera::RenderAfterScene()
{
    if (CameraDrawsFlares(*this))
        GetFlareManager().RenderFlares();
    GetRenderManager().InvokeOnRenderObject();
}

// Runs one camera from finished cull results: depth textures, set-up, scene, calls after the
// scene, image filters, GUI layer, then release. The early exits come before m_IsRendering is set,
// so none of them leaves the camera marked as busy.
void Camera::RenderCulled(CullResults& cullResults, int renderFlags)
{
    if (!IsValidToRender() || !cullResults.isCulled || GetGfxDeviceUnchecked() == nullptr)
        return;
    // Script calls made during the render can ask for this same camera again. That nested render
    // would overwrite the target and filter textures in use, so it is refused with a warning.
    if (m_IsRendering)
    {
        WarningStringObject("Attempting to render from a camera that is currently rendering. Create a copy of the camera (Camear.CopyFrom) if "
                            "you wish to do this.",
                            GetInstanceID());
        return;
    }
    m_IsRendering = true;
    const Vector3f position = GetPosition();
    const TimeManager* time = GetTimeManagerPtr();
    // Movement since this camera's last render times the inverse frame time: 2 units at 1 / 0.5 s
    // gives 4 units per second. Without a time manager the velocity is zero.
    m_Velocity = (position - m_LastPosition) * (time != nullptr ? time->GetInvDeltaTime() : 0.0f);
    m_LastPosition = position;
    RenderManager& manager = GetRenderManager();
    // Set before any drawing, because shader passes and render textures ask the manager for the
    // current camera.
    manager.SetCurrentCamera(this);
    UpdateDepthTextures(cullResults);
    // Set-up follows the depth textures, so the scene's own target, matrices and values are in
    // place when drawing starts, whatever the depth update used.
    SetupRender(renderFlags | kRenderFlagPrepareImageFilters);
    DoRender(cullResults, renderFlags);
    const bool explicitRender = (renderFlags & kRenderFlagExplicit) != 0;
    // An explicit render finishes even on a disabled camera; otherwise a camera disabled
    // meanwhile, for instance by its pre-render call, gets no filters and no after-scene calls.
    if (explicitRender || GetEnabled())
    {
        if (cullResults.replacementShader == nullptr)
            RenderAfterScene();
        GetRenderLoop().ApplyImageFilters(m_TargetTexture.Resolve(), false);
    }
    // The filters have delivered their result, so the camera names its own target again before the
    // GUI layer is drawn.
    m_CurrentTargetTexture = m_TargetTexture.GetInstanceID();
    m_RendersIntoIntermediate = false;
    m_IsRendering = false;
    // Comes down to this: explicit or enabled, and never for a replacement render.
    const bool guiLayer = explicitRender ? (renderFlags & kRenderFlagReplacement) == 0 : GetEnabled() && (renderFlags & kRenderFlagReplacement) == 0;
    if (guiLayer && gRenderGUILayer != nullptr)
        gRenderGUILayer(*this);
    if ((renderFlags & kRenderFlagKeepIntermediates) == 0)
        m_IntermediateRenderers.Clear(0);
    // Temporary textures go back only after the last drawing of this camera, the GUI layer
    // included.
    GetRenderLoop().ReleaseTemporaryTextures();
    GetRenderLoop().GetImageFilters().ReleaseSceneTextures();
    ReleaseTemporaryDepthTextures();
    manager.CountRenderedCamera();
}

// A render asked for outside the normal camera sequence: it saves the device state, culls, draws
// and puts the state back. The explicit flag is added in every case, so a disabled camera renders
// too; a replacement shader adds the replacement flag, which silences script calls and the GUI
// layer.
void Camera::Render(int renderFlags, Shader* replacement, const std::string& replacementTag)
{
    SyncPreRenderJobs();
    SavedDeviceRenderState saved;
    const bool restore = (renderFlags & kRenderFlagDontRestore) == 0;
    if (restore)
        saved.Save();
    GetRenderManager().SetCurrentCamera(this);
    // An aspect not set by hand is worked out again before culling, because the culled volume
    // depends on it.
    if (m_ImplicitAspect)
        ResetAspect();
    CullResults cullResults;
    CustomCullWithReplacement(*this, replacement, replacementTag.c_str(), cullResults);
    GfxDevice& device = GetGfxDevice();
    // A call from inside a running frame must not begin or end it; only a frame begun here is
    // ended here. The restore comes before EndFrame so that its device calls still fall within the
    // frame.
    const bool beganFrame = !device.IsInsideFrame();
    if (beganFrame)
        device.BeginFrame();
    if (device.IsValidState())
        RenderCulled(cullResults, renderFlags | (replacement != nullptr ? kRenderFlagExplicit | kRenderFlagReplacement : kRenderFlagExplicit));
    if (restore)
        saved.Restore();
    if (beganFrame)
        device.EndFrame();
}

void SavedDeviceRenderState::Save()
{
    GfxDevice& device = GetGfxDevice();
    device.GetViewport(m_Viewport);
    m_Colors = device.GetActiveRenderColorSurface(0);
    m_Depth = device.GetActiveRenderDepthSurface();
    RenderTexture* active = RenderTexture::GetActive();
    // The texture and the camera are remembered by instance ID, since scripts running during the
    // render may destroy them. Restore looks the IDs up again and does not follow an old pointer.
    m_ActiveTextureInstanceID = active != nullptr ? active->GetInstanceID() : 0;
    RenderManager* manager = GetRenderManagerPtr();
    m_Camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    m_CameraInstanceID = m_Camera != nullptr ? m_Camera->GetInstanceID() : 0;
    device.GetWorldMatrix(m_World);
    device.GetViewMatrix(m_View);
    device.GetProjectionMatrix(m_Projection);
    m_Saved = true;
}

void SavedDeviceRenderState::Restore()
{
    if (!m_Saved)
        return;
    GfxDevice& device = GetGfxDevice();
    Camera* camera = m_CameraInstanceID != 0 ? static_cast<Camera*>(FindObjectByInstanceID(m_CameraInstanceID)) : nullptr;
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->SetCurrentCamera(camera);
    // This brings back the earlier camera's shader values, but it also sets matrices from the
    // camera's present state. The saved viewport and matrices are therefore written afterwards and
    // have the last word.
    if (camera != nullptr)
        camera->SetupRender(0);
    if (m_Colors != nullptr)
    {
        RenderSurfaceHandle colors[1] = {m_Colors};
        // The texture still owns its surfaces only when it is still alive.
        Object* active = m_ActiveTextureInstanceID != 0 ? FindObjectByInstanceID(m_ActiveTextureInstanceID) : nullptr;
        // ID 0 means no render texture was active, so the saved surfaces are bound without an
        // owner. If the texture has been destroyed, its surfaces are not touched and the active
        // texture is cleared.
        if (m_ActiveTextureInstanceID == 0)
            RenderTexture::SetActiveBuffers(1, colors, m_Depth, nullptr, 0, 0, 0);
        else if (active != nullptr)
            RenderTexture::SetActiveBuffers(1, colors, m_Depth, static_cast<RenderTexture*>(active), 0, 0, 0);
        else
            RenderTexture::SetActive(nullptr);
    }
    device.SetViewport(m_Viewport[0], m_Viewport[1], m_Viewport[2], m_Viewport[3]);
    device.SetViewMatrix(m_View);
    device.SetWorldMatrix(m_World);
    device.SetProjectionMatrix(m_Projection);
    // The planes derive from view and projection, so they are computed again once both are back.
    SetClippingPlaneShaderProps(device);
}
