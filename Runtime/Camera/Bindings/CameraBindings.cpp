/*
 * Implements the native side of the script Camera calls. Most forward to a Camera method; the rest
 * first check for null, array lengths, a graphics device or a render manager. Render targets
 * arrive from scripts as an instance ID with a raw surface pointer, and pass to the camera only
 * after the pointer is found among the surfaces of the target named. Drawing calls do nothing
 * without a device, and camera lists are empty without a render manager. Bad arguments are logged
 * or raised as script exceptions, and the call then returns without touching the camera.
 */
#include "Camera/Bindings/CameraBindings.h"

#include "Camera/Camera.h"
#include "Camera/RenderManager.h"
#include "Foundation/Logging/LogAssert.h"
#include "GfxDevice/DisplayInterface.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/RenderSurface.h"
#include "GfxDevice/ScreenManager.h"
#include "Mono/ScriptBindingConversions.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingExceptions.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingObjectWrapper.h"
#include "ObjectModel/TagManager.h"
#include "Scene/SceneQueries.h"
#include "Shaders/Shader.h"
#include "Textures/Cubemap.h"
#include "Textures/RenderTexture.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
// The camera changes only after the depth buffer and the colors have passed, so one bad buffer
// leaves its targets as they were. The count must not exceed kMaxScriptColorBuffers, the size of
// the local array; the callers pass 1 or a count already limited by CopyScriptRenderBuffers.
void SetTargetBuffersChecked(Camera& camera, const ScriptingRenderBuffer* colors, int count, const ScriptingRenderBuffer& depth)
{
    Camera::TargetBuffer targets[kMaxScriptColorBuffers];
    for (int i = 0; i < count; ++i)
    {
        if (!IsScriptRenderBufferOfItsTarget(colors[i]))
        {
            ErrorString("Camera.SetTargetBuffers was given a color buffer that is not one of its render texture's or the screen's.");
            return;
        }
        targets[i] = {colors[i].m_RenderTextureInstanceID, static_cast<RenderSurfaceHandle>(colors[i].m_BufferPtr)};
    }
    if (!IsScriptRenderBufferOfItsTarget(depth))
    {
        ErrorString("Camera.SetTargetBuffers was given a depth buffer that is not one of its render texture's or the screen's.");
        return;
    }
    camera.SetTargetBuffers(targets, count, {depth.m_RenderTextureInstanceID, static_cast<RenderSurfaceHandle>(depth.m_BufferPtr)});
}

ScriptingClassPtr CameraClass()
{
    return ClassIDToScriptingClass(Camera::kClassID);
}

bool HasDevice()
{
    return GetGfxDeviceUnchecked() != nullptr;
}
} // namespace

// A script buffer names a render texture (0 the screen) and a surface; the handle is a pointer
// only the engine should make, so it must be one of the surfaces the named target owns (for the
// screen also none, which stands for the back buffer).
bool IsScriptRenderBufferOfItsTarget(const ScriptingRenderBuffer& buffer)
{
    // The pointer is only compared here, not followed, so a made-up value can do no harm in this
    // function.
    const RenderSurfaceHandle surface = static_cast<RenderSurfaceHandle>(buffer.m_BufferPtr);
    if (buffer.m_RenderTextureInstanceID == 0)
    {
        if (surface == nullptr)
            return true;
        GfxDevice* device = GetGfxDeviceUnchecked();
        return device != nullptr && (surface == device->GetBackBufferColorSurface() || surface == device->GetBackBufferDepthSurface());
    }
    const RenderTexture* texture = PPtr<RenderTexture>(buffer.m_RenderTextureInstanceID).Resolve();
    // The null test on the surface is needed because a null pointer would otherwise match a
    // texture handle that is itself null. Unlike for the screen, null names nothing here.
    return texture != nullptr && surface != nullptr &&
           (surface == texture->GetColorSurfaceHandle() || surface == texture->GetResolvedColorSurfaceHandle() ||
            surface == texture->GetDepthSurfaceHandle());
}

// The managed RenderBuffer's size as the runtime lays it out (its array stride).
int ScriptRenderBufferStride()
{
    // Worked out once, on the first call, and kept. If the class size comes back as 0 or less, the
    // native struct's size serves as the stride.
    static const int stride = [] {
        const int size = ScriptingClassGetValueSize(GetScriptingElementClass("OrbelEngine.dll", "OrbelEngine", "RenderBuffer"));
        return size > 0 ? size : int(sizeof(ScriptingRenderBuffer));
    }();
    return stride;
}

void ScriptCamera_SetTargetBuffers(Camera* self, const ScriptingRenderBuffer* color, const ScriptingRenderBuffer* depth)
{
    SetTargetBuffersChecked(*self, color, 1, *depth);
}

int CopyScriptRenderBuffers(ScriptingArrayPtr colors, ScriptingRenderBuffer out[kMaxScriptColorBuffers])
{
    const int count = colors != nullptr ? ScriptingArrayLength(colors) : 0;
    // A null or empty array and one with too many buffers all give 0, and out stays unwritten.
    // Otherwise only the first count entries are filled.
    if (count < 1 || count > kMaxScriptColorBuffers)
        return 0;
    // The managed stride finds each element, while the native struct size limits what is copied,
    // so padding in the managed layout cannot shift later elements.
    const int stride = ScriptRenderBufferStride();
    for (int i = 0; i < count; ++i)
        std::memcpy(&out[i], ScriptingArrayElementAddress(colors, i, stride), sizeof(ScriptingRenderBuffer));
    return count;
}

void ScriptCamera_SetTargetBuffersMRT(Camera* self, ScriptingArrayPtr colors, const ScriptingRenderBuffer* depth)
{
    ScriptingRenderBuffer buffers[kMaxScriptColorBuffers];
    const int count = CopyScriptRenderBuffers(colors, buffers);
    if (count == 0)
    {
        ErrorString("Invalid color buffer count for SetTargetBuffers");
        return;
    }
    SetTargetBuffersChecked(*self, buffers, count, *depth);
}

void ScriptCamera_ResetWorldToCameraMatrix(Camera* self)
{
    self->ResetWorldToCameraMatrix();
}

void ScriptCamera_ResetProjectionMatrix(Camera* self)
{
    self->ResetProjectionMatrix();
}

void ScriptCamera_ResetAspect(Camera* self)
{
    self->ResetAspect();
}

Vector3f ScriptCamera_WorldToScreenPoint(Camera* self, const Vector3f* position)
{
    return self->WorldToScreenPoint(*position);
}

Vector3f ScriptCamera_WorldToViewportPoint(Camera* self, const Vector3f* position)
{
    return self->WorldToViewportPoint(*position);
}

Vector3f ScriptCamera_ViewportToWorldPoint(Camera* self, const Vector3f* position)
{
    return self->ViewportToWorldPoint(*position);
}

Vector3f ScriptCamera_ScreenToWorldPoint(Camera* self, const Vector3f* position)
{
    return self->ScreenToWorldPoint(*position);
}

Vector3f ScriptCamera_ScreenToViewportPoint(Camera* self, const Vector3f* position)
{
    return self->ScreenToViewportPoint(*position);
}

Vector3f ScriptCamera_ViewportToScreenPoint(Camera* self, const Vector3f* position)
{
    return self->ViewportToScreenPoint(*position);
}

Ray ScriptCamera_ViewportPointToRay(Camera* self, const Vector3f* position)
{
    // Only x and y choose a ray, so z is dropped: (0.5, 0.5, 7) gives the same ray as (0.5, 0.5,
    // 0).
    return self->ViewportPointToRay({position->x, position->y});
}

Ray ScriptCamera_ScreenPointToRay(Camera* self, const Vector3f* position)
{
    return self->ScreenPointToRay({position->x, position->y});
}

Camera* ScriptCamera_GetMain()
{
    // static_cast makes no run-time check, so FindMainCamera must return a Camera or null.
    return static_cast<Camera*>(FindMainCamera());
}

Camera* ScriptCamera_GetCurrent()
{
    RenderManager* manager = GetRenderManagerPtr();
    return manager != nullptr ? manager->GetCurrentCamera() : nullptr;
}

ScriptingArrayPtr ScriptCamera_GetAllCameras()
{
    RenderManager* manager = GetRenderManagerPtr();
    // This is a copy of the list, so it keeps its length while the script objects are made.
    // Without a manager the script gets an empty array, not null.
    const std::vector<Camera*> cameras = manager != nullptr ? manager->GetAllCameras() : std::vector<Camera*>();
    ScriptingArrayPtr array = ScriptingArrayNew(CameraClass(), int(cameras.size()));
    for (size_t i = 0; i < cameras.size(); ++i)
        ScriptingArraySetObjectElement(array, int(i), ObjectToScriptingObject(cameras[i]));
    return array;
}

int ScriptCamera_GetAllCamerasCount()
{
    RenderManager* manager = GetRenderManagerPtr();
    return manager != nullptr ? manager->GetAllCamerasCount() : 0;
}

int ScriptCamera_FillAllCameras(ScriptingArrayPtr cameras)
{
    if (cameras == nullptr)
    {
        RaiseNullExceptionIfNullArgument(nullptr);
        return 0;
    }
    RenderManager* manager = GetRenderManagerPtr();
    const std::vector<Camera*> all = manager != nullptr ? manager->GetAllCameras() : std::vector<Camera*>();
    const int count = manager != nullptr ? manager->GetAllCamerasCount() : 0;
    // The array may be longer than needed: with 2 cameras and room for 5, elements 0 and 1 are
    // written, the others keep their values and 2 is returned.
    if (ScriptingArrayLength(cameras) < count)
    {
        RaiseArgumentException("Passed in array to fill with cameras is to small to hold the number of cameras. Use "
                               "Camera.allCamerasCount to get the needed size.");
        return 0;
    }
    for (size_t i = 0; i < all.size(); ++i)
        ScriptingArraySetObjectElement(cameras, int(i), ObjectToScriptingObject(all[i]));
    return int(all.size());
}

float ScriptCamera_GetScreenWidth(ScriptingObjectPtr)
{
    ScreenManager* screen = GetScreenManagerUnchecked();
    return screen != nullptr ? float(screen->GetWidth()) : 0.0f;
}

float ScriptCamera_GetScreenHeight(ScriptingObjectPtr)
{
    ScreenManager* screen = GetScreenManagerUnchecked();
    return screen != nullptr ? float(screen->GetHeight()) : 0.0f;
}

void ScriptCamera_DoClear(Camera* self)
{
    if (HasDevice())
        self->DoClear();
}

void ScriptCamera_Render(Camera* self)
{
    if (HasDevice())
        self->Render(kRenderFlagSetRenderTarget);
}

void ScriptCamera_RenderWithShader(Camera* self, Shader* shader, const std::string& replacementTag)
{
    if (HasDevice())
        self->Render(kRenderFlagSetRenderTarget, shader, replacementTag);
}

void ScriptCamera_RenderDontRestore(Camera* self)
{
    if (HasDevice())
        self->Render(kRenderFlagSetRenderTarget | kRenderFlagDontRestore);
}

void ScriptCamera_SetupCurrent(Camera* camera)
{
    if (camera != nullptr)
    {
        // Without a device the camera cannot be set up for drawing, but it is still recorded, so
        // ScriptCamera_GetCurrent can answer with it.
        if (HasDevice())
            camera->SetupAsCurrent();
        else if (RenderManager* manager = GetRenderManagerPtr())
            manager->SetCurrentCamera(camera);
        return;
    }
    // A null camera clears the current one and, when there is a device, also deactivates the
    // active render texture.
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->SetCurrentCamera(nullptr);
    if (HasDevice())
        RenderTexture::SetActive(nullptr, 0, -1, 0);
}

namespace
{
bool CubemapGiven(const Texture* cubemap)
{
    if (cubemap != nullptr)
        return true;
    ErrorString("Cubemap must not be null");
    return false;
}
} // namespace

bool ScriptCamera_RenderToCubemapRT(Camera* self, RenderTexture* cubemap, int faceMask)
{
    // The order matters: a null cubemap is logged even without a device, whereas a missing device
    // just gives false.
    return CubemapGiven(cubemap) && HasDevice() && self->RenderToCubemap(cubemap, faceMask);
}

bool ScriptCamera_RenderToCubemapTexture(Camera* self, Cubemap* cubemap, int faceMask)
{
    return CubemapGiven(cubemap) && HasDevice() && self->RenderToCubemapTexture(cubemap, faceMask);
}

void ScriptCamera_SetReplacementShader(Camera* self, Shader* shader, const std::string& replacementTag)
{
    self->SetReplacementShader(PPtr<Shader>(shader), replacementTag);
}

void ScriptCamera_ResetReplacementShader(Camera* self)
{
    // Resetting is setting an empty shader reference.
    self->SetReplacementShader(PPtr<Shader>(), std::string());
}

ScriptingArrayPtr ScriptCamera_GetLayerCullDistances(Camera* self)
{
    return ScriptingArrayFromBlock(GetScriptingElementClass("mscorlib.dll", "System", "Single"), self->GetLayerCullDistances(), kLayerCount,
                                   sizeof(float));
}

void ScriptCamera_SetLayerCullDistances(Camera* self, ScriptingArrayPtr distances)
{
    if (distances == nullptr)
    {
        RaiseNullExceptionIfNullArgument(nullptr);
        return;
    }
    // The length must match exactly because the copy below takes a fixed number of bytes, 128 for
    // 32 floats, whatever the array holds.
    if (ScriptingArrayLength(distances) != kLayerCount)
    {
        RaiseOrbelException(" Array needs to contain exactly 32 floats for layerCullDistances.");
        return;
    }
    float values[kLayerCount];
    std::memcpy(values, ScriptingArrayElementAddress(distances, 0, sizeof(float)), sizeof(values));
    self->SetLayerCullDistances(values);
}

void ScriptCamera_CopyFrom(Camera* self, Camera* other)
{
    if (other == nullptr)
    {
        ErrorString("Camera to copy from must not be null");
        return;
    }
    self->CopyFrom(other);
}

bool ScriptCamera_IsFiltered(ScriptingObjectPtr)
{
    return true;
}

// Returns the projection with its near plane moved onto clipPlane, by replacing only the third
// row. Matrices are stored by column, so elements 2, 6, 10 and 14 form that row and 3, 7, 11 and
// 15 the fourth. With an identity projection and the plane (0, 0, 1, 0), q is (0, 0, 1, 1) and the
// scale 2, so the new depth is 2z - 1: the plane z = 0 lands on -1 and z = 1 on 1.
Matrix4x4f CalculateObliqueMatrix(const Matrix4x4f& projection, const Vector4f& clipPlane)
{
    Matrix4x4f m = projection;
    Matrix4x4f inverse;
    InvertMatrix4x4Full(projection, inverse);
    // Gives 0 for 0, so a plane without tilt in x or y takes the middle of that edge rather than a
    // corner.
    auto sign = [](float v) { return v > 0.0f ? 1.0f : v < 0.0f ? -1.0f : 0.0f; };
    const float sx = sign(clipPlane.x), sy = sign(clipPlane.y);
    // The clip-space corner opposite the plane, back in view space.
    float q[4];
    // Multiplies the inverse by the clip-space point (sx, sy, 1, 1), one column per term.
    for (int i = 0; i < 4; ++i)
        q[i] = inverse[i] * sx + inverse[4 + i] * sy + inverse[8 + i] + inverse[12 + i];
    // Chosen so that q lands on the far plane: there the scaled plane gives 2, and less the fourth
    // row's 1 leaves a depth of 1, equal to w. A plane through q has a product of 0 and thus no
    // finite scale.
    const float scale = 2.0f / (clipPlane.x * q[0] + clipPlane.y * q[1] + clipPlane.z * q[2] + clipPlane.w * q[3]);
    // Subtracting the fourth row makes depth plus w equal the scaled plane, which is 0 exactly on
    // clipPlane. That row is left as it is, so perspective does not change.
    m[2] = clipPlane.x * scale - m[3];
    m[6] = clipPlane.y * scale - m[7];
    m[10] = clipPlane.z * scale - m[11];
    m[14] = clipPlane.w * scale - m[15];
    return m;
}

Matrix4x4f ScriptCamera_CalculateObliqueMatrix(Camera* self, const Vector4f* clipPlane)
{
    // The result is only returned; a script that wants to use it has to set it as the projection
    // itself.
    return CalculateObliqueMatrix(self->GetProjectionMatrix(), *clipPlane);
}
