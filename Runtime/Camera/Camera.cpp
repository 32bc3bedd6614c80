/*
 * A camera turns its settings and its transform into view, projection and clip matrices, maps
 * points between world, screen and viewport space with them, and clears its target before drawing.
 * The matrices are computed lazily: setters and transform messages raise dirty flags, and the
 * const getters rebuild what is stale, unless a script has set a matrix itself. The pixel rect
 * follows from the render target and the normalized viewport, and feeds both the aspect and the
 * point conversions. While added, the camera is listed in the render manager, and changes of depth
 * or target take it out and put it back. Target surfaces are either those of a render texture, a
 * set of explicit buffers, or the back buffer.
 */
#include "Camera/Camera.h"

#include "Camera/CameraPassContext.h"
#include "Camera/CameraTargets.h"
#include "Camera/CameraUtility.h"
#include "Camera/ImageFilters.h"
#include "Camera/RenderLoop.h"
#include "Camera/RenderManager.h"
#include "Camera/Skybox.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Quaternion.h"
#include "Foundation/Math/Ticks.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GraphicsCaps.h"
#include "GfxDevice/RenderSurface.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/ObjectSerialize.h"
#include "ObjectModel/PlayerSettings.h"
#include "ObjectModel/QualitySettings.h"
#include "Scene/MessageHandler.h"
#include "Scene/MessageIdentifier.h"
#include "Scene/Transform.h"
#include "Serialization/SerializedFile/SerializedFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// The app shell has one display here.
const int kDisplayCount = 1;

// Shared by the constructor and Reset, so a new camera and a reset one get the same colour.
const ColorRGBAf kDefaultBackground = {49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 5.0f / 255.0f};

float GammaToLinearChannel(float c)
{
    if (c <= 0.04045f)
        return c / 12.92f;
    if (c < 1.0f)
        return std::pow((c + 0.055f) / 1.055f, 2.4f);
    return std::pow(c, 2.4f);
}

// The clip-space point times the inverse culling matrix, divided by w.
bool Unproject(const Matrix4x4f& inverse, const Vector3f& ndc, Vector3f& out)
{
    // Matrices are stored by column, so elements 3, 7, 11 and 15 form the bottom row that yields
    // w. A w near zero means the point lies at infinity, and the division is refused.
    const float* m = inverse.m_Data;
    float w = m[3] * ndc.x + m[7] * ndc.y + m[11] * ndc.z + m[15];
    if (std::fabs(w) <= 0.0000001f)
        return false;
    out = inverse.MultiplyPoint3(ndc) / w;
    return true;
}

// The view axis: the negated third column of camera-to-world.
Vector3f ForwardOf(const Matrix4x4f& cameraToWorld)
{
    return -cameraToWorld.GetAxisZ();
}

// Maps a world point to pixels, with z as the distance along the view axis rather than a depth
// buffer value. With a rect 800 wide starting at 0, a clip.x / w of 0.5 lands on 800 * 1.5 * 0.5 =
// 600.
Vector3f ProjectPointToScreen(const Vector3f& point, const Matrix4x4f& cameraToWorld, const Matrix4x4f& worldToClip, const Rectf& rect,
                              bool* outVisible)
{
    const float* m = worldToClip.m_Data;
    Vector3f clip = worldToClip.MultiplyPoint3(point);
    float w = m[3] * point.x + m[7] * point.y + m[11] * point.z + m[15];
    if (std::fabs(w) <= 0.0000001f)
    {
        if (outVisible)
            *outVisible = false;
        return {0.0f, 0.0f, 0.0f};
    }
    // This only tells that the division by w was possible. A point behind the camera or outside
    // the rect also gets true; a negative z in the result marks the one behind.
    if (outVisible)
        *outVisible = true;
    Vector3f result;
    result.x = rect.x + rect.width * (clip.x / w + 1.0f) * 0.5f;
    result.y = rect.y + rect.height * (clip.y / w + 1.0f) * 0.5f;
    result.z = Dot(point - cameraToWorld.GetPosition(), ForwardOf(cameraToWorld));
    return result;
}

// The reverse of ProjectPointToScreen: finds the world point under a pixel at view depth point.z.
// The pixel is first unprojected at an arbitrary clip depth to get a point q on its line of sight,
// which is then moved along that line to the wanted depth. In a rect 800 wide starting at 0, x =
// 600 gives 600 * 2 / 800 - 1 = 0.5.
bool UnprojectScreenPoint(const Vector3f& point, const Matrix4x4f& cameraToWorld, const Matrix4x4f& inverseClip, const Rectf& rect,
                          Vector3f& out)
{
    Vector3f ndc = {(point.x - rect.x) * 2.0f / rect.width - 1.0f, (point.y - rect.y) * 2.0f / rect.height - 1.0f, 0.95f};
    Vector3f q;
    if (!Unproject(inverseClip, ndc, q))
        return false;
    Vector3f position = cameraToWorld.GetPosition();
    Vector3f forward = ForwardOf(cameraToWorld);
    Vector3f v = q - position;
    float t = Dot(v, forward);
    // q level with the camera has no usable depth to scale by, so the division below would blow
    // up.
    if (std::fabs(t) < 0.000001f)
        return false;
    const float* m = inverseClip.m_Data;
    // A bottom row of 0, 0, 0, 1 means no perspective: lines of sight run parallel to the view
    // axis, so q slides along `forward`. Otherwise they meet at the camera position, and v is
    // scaled instead; with t = 2 and point.z = 10 it is stretched five times.
    if (m[3] == 0.0f && m[7] == 0.0f && m[11] == 0.0f && m[15] == 1.0f)
        out = q + forward * (point.z - t);
    else
        out = position + v * (point.z / t);
    // An empty rect or a degenerate matrix gives no point.
    return std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z);
}

Rectf RoundedRect(const Rectf& rect)
{
    RectInt r = RoundRectToPixels(rect);
    return {float(r.x), float(r.y), float(r.width), float(r.height)};
}

// Rect intersection as pixel rects use it: the origin raised to the target's, the size cut at
// its far side and never negative; NaN becomes 0.
Rectf ClampToTarget(const Rectf& r, const Rectf& t)
{
    auto clean = [](float v) { return std::isnan(v) ? 0.0f : v; };
    float x0 = clean(std::max(r.x, t.x)), y0 = clean(std::max(r.y, t.y));
    float x1 = clean(std::min(r.x + r.width, t.x + t.width)), y1 = clean(std::min(r.y + r.height, t.y + t.height));
    // A rect wholly beyond the target has its far edge before its near one; the negative size
    // becomes 0. A rect from 400 to 1200 on a target 800 wide keeps 400 to 800.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
} // namespace

// Colours are stored in gamma space and converted just before they reach the device, when the
// active colour space is 1. Alpha is left as it is in either case.
ColorRGBAf GammaToActiveColorSpace(const ColorRGBAf& color)
{
    if (GetActiveColorSpace() != 1)
        return color;
    return {GammaToLinearChannel(color.r), GammaToLinearChannel(color.g), GammaToLinearChannel(color.b), color.a};
}

namespace
{
// Makes and destroys the render manager from the graphics settings' class hooks.
class RenderManagerModule final : public IRenderManagerModule
{
public:
    // The leading :: matters: without it the method would call itself instead of the free
    // function.
    void InitializeRenderManager() override { ::InitializeRenderManager(); }
    void CleanupRenderManager() override { ::CleanupRenderManager(); }
};
RenderManagerModule gRenderManagerModule;
} // namespace

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(Camera, &Camera::InitializeClass, nullptr, &Camera::CleanupClass)

void Camera::InitializeClass()
{
    // Data that names the field "is ortho graphic" is read into the one Transfer calls
    // "orthographic".
    RegisterFieldNameConversion("Camera", "is ortho graphic", "orthographic");
    // Without this message a moved camera would keep its old view matrix, since
    // GetWorldToCameraMatrix rebuilds only when flagged.
    RegisterMessageMethod<&Camera::TransformChanged>(kOnTransformChanged);
    SetRenderManagerModule(&gRenderManagerModule);
    InstallRenderTextureTargets();
    InstallCameraPassContext();
    InstallImageFilterRegistry();
}

void Camera::CleanupClass()
{
    // Class clean-ups run in class order, before the graphics settings' own: the manager goes
    // here, with the slot.
    if (GetRenderManagerModule() == &gRenderManagerModule)
    {
        ::CleanupRenderManager();
        SetRenderManagerModule(nullptr);
    }
    RemoveRenderTextureTargets();
    RemoveCameraPassContext();
    RemoveImageFilterRegistry();
}

// The sequence of calls is the stored layout, so fields can't be reordered or renamed freely. Each
// Align follows a run of bools and brings the next value back to an aligned position.
template<class TransferFunction>
void Camera::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // A remapping pass only has to visit object references, and the target texture is the one this
    // class adds to its base.
    if constexpr (TransferFunction::IsRemapping())
    {
        transfer.Transfer(m_TargetTexture, "m_TargetTexture");
        return;
    }
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(2);
    transfer.Transfer(m_ClearFlags, "m_ClearFlags", 0x800);
    transfer.Transfer(m_BackGroundColor, "m_BackGroundColor", 0x800);
    transfer.Transfer(m_NormalizedViewPortRect, "m_NormalizedViewPortRect");
    transfer.Transfer(m_NearClip, "near clip plane");
    transfer.Transfer(m_FarClip, "far clip plane");
    transfer.Transfer(m_FieldOfView, "field of view", 0x800);
    transfer.Transfer(m_Orthographic, "orthographic");
    transfer.Align();
    transfer.Transfer(m_OrthographicSize, "orthographic size");
    transfer.Transfer(m_Depth, "m_Depth");
    transfer.Transfer(m_CullingMask, "m_CullingMask");
    transfer.Transfer(m_RenderingPath, "m_RenderingPath");
    transfer.Transfer(m_TargetTexture, "m_TargetTexture");
    transfer.Transfer(m_TargetDisplay, "m_TargetDisplay");
    transfer.Transfer(m_HDR, "m_HDR");
    transfer.Transfer(m_OcclusionCulling, "m_OcclusionCulling");
    transfer.Align();
    transfer.Transfer(m_StereoConvergence, "m_StereoConvergence");
    transfer.Transfer(m_StereoSeparation, "m_StereoSeparation");
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(Camera)

Camera::Camera(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_ClearFlags(kCameraClearSkybox), m_BackGroundColor(kDefaultBackground), m_NormalizedViewPortRect{0, 0, 1, 1},
      m_NearClip(0.3f), m_FarClip(1000.0f), m_FieldOfView(60.0f), m_Orthographic(false), m_OrthographicSize(5.0f), m_Depth(0.0f),
      m_CullingMask{0xFFFFFFFFu}, m_RenderingPath(kRenderPathUsePlayerSettings), m_TargetDisplay(0), m_HDR(false), m_OcclusionCulling(true),
      m_StereoConvergence(10.0f), m_StereoSeparation(0.022f)
{
    // Identity is just a starting value; the getters compute the real matrices on first use.
    m_WorldToCameraMatrix.SetIdentity();
    m_ProjectionMatrix.SetIdentity();
    m_WorldToClipMatrix.SetIdentity();
    m_NonObliqueProjectionMatrix.SetIdentity();
    // A camera made without a graphics device keeps its surfaces as the header sets them, until a
    // target is assigned.
    if (GfxDevice* device = GetGfxDeviceUnchecked())
    {
        m_TargetColorBuffers[0] = device->GetBackBufferColorSurface();
        m_TargetDepthBuffer = device->GetBackBufferDepthSurface();
    }
}

Camera::~Camera()
{
    DeleteRenderLoop(m_RenderLoop);
    // Compared by instance ID, so that a different current camera stays current when this one goes
    // away.
    if (RenderManager* manager = GetRenderManagerPtr())
        if (manager->IsCurrentCamera(GetInstanceID()))
            manager->SetCurrentCamera(nullptr);
}

void Camera::Reset()
{
    Super::Reset();
    m_ClearFlags = kCameraClearSkybox;
    m_BackGroundColor = kDefaultBackground;
    m_NormalizedViewPortRect = {0, 0, 1, 1};
    m_Depth = 0.0f;
    m_NearClip = 0.3f;
    m_FarClip = 1000.0f;
    m_RenderingPath = kRenderPathUsePlayerSettings;
    m_Aspect = 1.0f;
    m_Orthographic = false;
    m_HDR = false;
    m_TransparencySortMode = 0;
    m_OrthographicSize = 5.0f;
    m_FieldOfView = 60.0f;
    m_TargetDisplay = 0;
    // The fields above were assigned directly, past the setters, so the flags must be raised by
    // hand.
    m_DirtyWorldToCameraMatrix = m_DirtyProjectionMatrix = m_DirtyWorldToClipMatrix = true;
}

void Camera::CheckConsistency()
{
    Super::CheckConsistency();
    m_RenderingPath = std::clamp(m_RenderingPath, -1, 2);
    if (!m_Orthographic && m_NearClip < 0.01f)
        m_NearClip = 0.01f;
    if (m_FarClip < m_NearClip + 0.01f)
        m_FarClip = m_NearClip + 0.01f;
}

void Camera::OnLoadedOrCreated(int awakeMode)
{
    Super::OnLoadedOrCreated(awakeMode);
    // ReRegister is left out when the lowest bit of the mode is set; otherwise a camera already
    // listed is filed again with its newly loaded depth and target.
    if ((awakeMode & 1) == 0)
        ReRegister();
    m_DirtyWorldToCameraMatrix = m_DirtyProjectionMatrix = m_DirtyWorldToClipMatrix = true;
    if (m_ImplicitAspect)
        ResetAspect();
    // These checks only warn; m_HDR keeps its value, and GetUsesHDR decides anew at each query.
    if (m_HDR)
    {
        const QualitySettings* quality = GetQualitySettingsPtr();
        const int antiAliasing = quality != nullptr ? quality->GetCurrent().antiAliasing : 0;
        if (antiAliasing > 0 && GetRenderingPath() == kRenderPathForward)
            WarningStringObject("HDR and MultisampleAntiAliasing (in Forward Rendering Path) is not supported. This camera will render without "
                                "HDR buffers. Disable Antialiasing in the Quality settings if you want to use HDR.",
                                GetInstanceID());
        int format = GetGfxDeviceUnchecked() != nullptr ? GetGfxDevice().GetDefaultHDRRTFormat() : 0;
        if (format <= 0 || format >= GraphicsCaps::kRenderTextureFormatCount || !gGraphicsCaps.supportsRenderTextureFormat[format])
            WarningStringObject("HDR RenderTexture format is not supported on this platform. This camera will render without HDR buffers.",
                                GetInstanceID());
    }
}

void Camera::AddToManager()
{
    // Without a render manager (the camera module not started) the camera joins no list.
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->AddCamera(this);
    if (m_ImplicitAspect)
        ResetAspect();
    // Starting from the present position with zero velocity keeps a move made while the camera was
    // unlisted from counting as speed.
    m_LastPosition = GetPosition();
    m_Velocity = {0.0f, 0.0f, 0.0f};
    // With a single display, any camera aimed at display 1 or higher switches itself off when it
    // is added.
    if (int(m_TargetDisplay) >= kDisplayCount)
        SetEnabled(false);
}

void Camera::RemoveFromManager()
{
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RemoveCamera(this);
}

// Takes the camera out of the manager and adds it again, so that it is filed by its current depth
// and target. Callers must change those fields first. A camera that isn't listed stays unlisted.
void Camera::ReRegister()
{
    RenderManager* manager = GetRenderManagerPtr();
    if (!IsAddedToManager() || manager == nullptr)
        return;
    manager->RemoveCamera(this);
    manager->AddCamera(this);
}

// Moving changes the view and therefore the clip matrix, while the projection stays valid.
void Camera::TransformChanged(int)
{
    m_DirtyWorldToCameraMatrix = true;
    m_DirtyWorldToClipMatrix = true;
}

void Camera::SetNormalizedViewportRect(const Rectf& rect)
{
    m_NormalizedViewPortRect = rect;
    // The automatic aspect comes from the pixel rect, which has just changed with the viewport. An
    // aspect set by SetAspect is left alone.
    if (m_ImplicitAspect)
        ResetAspect();
}

void Camera::SetNear(float value)
{
    m_NearClip = value;
    MarkMatricesDirty();
}

void Camera::SetFar(float value)
{
    m_FarClip = value;
    MarkMatricesDirty();
}

void Camera::SetFov(float value)
{
    m_FieldOfView = value;
    MarkMatricesDirty();
}

void Camera::SetOrthographic(bool value)
{
    m_Orthographic = value;
    MarkMatricesDirty();
}

void Camera::SetOrthographicSize(float value)
{
    m_OrthographicSize = value;
    MarkMatricesDirty();
}

void Camera::SetDepth(float depth)
{
    m_Depth = depth;
    if (GetEnabled() && IsActiveInHierarchy())
        ReRegister();
}

// Fixes the aspect: from here on, viewport changes, loading and adding to the manager no longer
// recompute it, until ResetAspect turns the automatic mode back on.
void Camera::SetAspect(float aspect)
{
    m_Aspect = aspect;
    m_ImplicitAspect = false;
    MarkMatricesDirty();
}

void Camera::ResetAspect()
{
    m_ImplicitAspect = true;
    Rectf r = GetPixelRect(true);
    // A target of 800 by 600 under a full viewport gives 1.333; an empty rect gives 1 rather than
    // a division by zero.
    m_Aspect = r.height != 0.0f ? r.width / r.height : 1.0f;
    MarkMatricesDirty();
}

void Camera::SetLayerCullDistances(const float distances[32])
{
    // The array parameter is really a pointer, so the compiler won't check its length: the caller
    // must supply 32 floats.
    std::memcpy(m_LayerCullDistances, distances, sizeof(m_LayerCullDistances));
}

void Camera::SetReplacementShader(PPtr<Shader> shader, const std::string& tag)
{
    m_ReplacementShader = shader;
    m_ReplacementTag = tag;
}

Vector3f Camera::GetPosition() const
{
    Transform* transform = const_cast<Camera*>(this)->GetComponent<Transform>();
    return transform != nullptr ? transform->GetPosition() : Vector3f{0.0f, 0.0f, 0.0f};
}

// Rebuilds the cached view matrix when it is both automatic and stale. A matrix set by a script is
// returned untouched, whatever the dirty flag says. The caches are changed from const methods, so
// reading a matrix can write to the camera.
const Matrix4x4f& Camera::GetWorldToCameraMatrix() const
{
    if (m_ImplicitWorldToCameraMatrix && m_DirtyWorldToCameraMatrix)
    {
        Matrix4x4f flip;
        // The transform looks along +z, camera space along -z. A point 5 units ahead is at z = 5
        // in local space and at z = -5 after the flip.
        flip.MakeScale({1.0f, 1.0f, -1.0f});
        Transform* transform = const_cast<Camera*>(this)->GetComponent<Transform>();
        Matrix4x4f worldToLocal;
        if (transform != nullptr)
            worldToLocal = transform->GetWorldToLocalMatrixNoScale();
        else
            worldToLocal.SetIdentity();
        m_WorldToCameraMatrix = flip;
        m_WorldToCameraMatrix.MultiplyInPlace(worldToLocal);
        m_DirtyWorldToCameraMatrix = false;
    }
    return m_WorldToCameraMatrix;
}

// Inverts the view matrix on each call instead of using the transform, so that it also fits a
// matrix set by a script. Nothing is cached; keep the result when it is needed repeatedly.
Matrix4x4f Camera::GetCameraToWorldMatrix() const
{
    Matrix4x4f inverse;
    InvertMatrix4x4Full(GetWorldToCameraMatrix(), inverse);
    return inverse;
}

// The orthographic size is half the visible height: size 5 with aspect 2 spans -5 to 5 vertically
// and -10 to 10 horizontally. The planes are parameters so that the skybox can ask for a near
// plane of its own.
Matrix4x4f Camera::CalculateProjectionMatrix(float nearClip, float farClip) const
{
    Matrix4x4f m;
    if (m_Orthographic)
        m.MakeOrthographic(-m_OrthographicSize * m_Aspect, m_OrthographicSize * m_Aspect, -m_OrthographicSize, m_OrthographicSize, nearClip,
                           farClip);
    else
        m.MakePerspective(m_FieldOfView, m_Aspect, nearClip, farClip);
    return m;
}

const Matrix4x4f& Camera::GetProjectionMatrix() const
{
    if (m_ImplicitProjectionMatrix && m_DirtyProjectionMatrix)
    {
        m_ProjectionMatrix = CalculateProjectionMatrix(m_NearClip, m_FarClip);
        m_DirtyProjectionMatrix = false;
    }
    return m_ProjectionMatrix;
}

// World-to-clip is projection times view, rebuilt when any input is stale. Its own flag is needed
// besides the other two: a plain call of GetProjectionMatrix clears the projection's flag, and
// without a separate one the product would stay old unnoticed.
const Matrix4x4f& Camera::GetCullingMatrix() const
{
    if (m_DirtyWorldToClipMatrix || (m_ImplicitProjectionMatrix && m_DirtyProjectionMatrix) ||
        (m_ImplicitWorldToCameraMatrix && m_DirtyWorldToCameraMatrix))
    {
        m_WorldToClipMatrix = GetProjectionMatrix();
        m_WorldToClipMatrix.MultiplyInPlace(GetWorldToCameraMatrix());
        m_DirtyWorldToClipMatrix = false;
    }
    return m_WorldToClipMatrix;
}

void Camera::SetWorldToCameraMatrix(const Matrix4x4f& matrix)
{
    m_ImplicitWorldToCameraMatrix = false;
    m_WorldToCameraMatrix = matrix;
    m_DirtyWorldToClipMatrix = true;
}

void Camera::ResetWorldToCameraMatrix()
{
    m_ImplicitWorldToCameraMatrix = true;
    m_DirtyWorldToCameraMatrix = true;
    m_DirtyWorldToClipMatrix = true;
}

// Turns off the automatic projection; later changes of field of view or clip planes do not alter
// the matrix until ResetProjectionMatrix is called.
void Camera::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_ImplicitProjectionMatrix = false;
    m_ProjectionMatrix = matrix;
    m_DirtyWorldToClipMatrix = true;
    // Zeros here mean that clip depth doesn't depend on x or y, so the near plane isn't tilted.
    // Such a matrix is remembered for the skybox; a tilted one leaves the remembered matrix as it
    // was.
    if (matrix.Get(2, 0) == 0.0f && matrix.Get(2, 1) == 0.0f)
    {
        m_NonObliqueProjectionMatrix = matrix;
        m_ImplicitNonObliqueProjection = false;
    }
}

void Camera::ResetProjectionMatrix()
{
    m_ImplicitProjectionMatrix = true;
    m_DirtyProjectionMatrix = true;
    m_DirtyWorldToClipMatrix = true;
    m_ImplicitNonObliqueProjection = true;
}

// Reads the near distance back out of a projection set by a script, by taking the near plane as
// the sum of the depth row and the w row. With m[10] = -2, m[11] = -1, m[14] = -3 and m[15] = 0
// the result is 3 / 3 = 1. Automatic projections, and those with any of the tested elements set,
// answer with the stored setting.
float Camera::GetProjectionNear() const
{
    const Matrix4x4f& p = GetProjectionMatrix();
    bool offDiagonal = p.Get(0, 1) != 0 || p.Get(0, 2) != 0 || p.Get(1, 0) != 0 || p.Get(1, 2) != 0 || p.Get(2, 0) != 0 || p.Get(2, 1) != 0;
    if (m_ImplicitProjectionMatrix || offDiagonal)
        return m_NearClip;
    const float* m = p.m_Data;
    Vector3f n = {m[2] + m[3], m[6] + m[7], m[10] + m[11]};
    return -(m[14] + m[15]) / Magnitude(n);
}

// The counterpart of GetProjectionNear, with the far plane as the w row minus the depth row. The
// same numbers, m[10] = -2, m[11] = -1, m[14] = -3 and m[15] = 0, give 3 / 1 = 3.
float Camera::GetProjectionFar() const
{
    const Matrix4x4f& p = GetProjectionMatrix();
    bool offDiagonal = p.Get(0, 1) != 0 || p.Get(0, 2) != 0 || p.Get(1, 0) != 0 || p.Get(1, 2) != 0 || p.Get(2, 0) != 0 || p.Get(2, 1) != 0;
    if (m_ImplicitProjectionMatrix || offDiagonal)
        return m_FarClip;
    const float* m = p.m_Data;
    Vector3f n = {m[3] - m[2], m[7] - m[6], m[11] - m[10]};
    return (m[15] - m[14]) / Magnitude(n);
}

// Builds a projection with the camera's field of view but the given near plane and no tilt. For a
// projection set by a script, the frustum edges are recovered from the last untilted matrix, or
// from the current one when there is none.
Matrix4x4f Camera::GetSkyboxProjectionMatrix(float nearClip) const
{
    if (m_ImplicitProjectionMatrix && m_ImplicitNonObliqueProjection)
        return CalculateProjectionMatrix(nearClip, m_FarClip);
    const Matrix4x4f& p = m_ImplicitNonObliqueProjection ? GetProjectionMatrix() : m_NonObliqueProjectionMatrix;
    float scale = nearClip / m_NearClip;
    float d = 2.0f * m_NearClip;
    float x = scale * (d / p[0]);
    float y = scale * (d / p[5]);
    // x is the full width at the new near plane and p[8] shifts it sideways: 0 gives -x/2 to x/2,
    // 0.5 gives -0.25x to 0.75x.
    float left = x * ((p[8] + 1.0f) * 0.5f - 1.0f), right = x * ((p[8] + 1.0f) * 0.5f);
    float bottom = y * ((p[9] + 1.0f) * 0.5f - 1.0f), top = y * ((p[9] + 1.0f) * 0.5f);
    Matrix4x4f m;
    m.MakeFrustum(left, right, top, bottom, nearClip, m_FarClip);
    return m;
}

// Looks for a size in order: the target texture, the first colour buffer if it isn't the back
// buffer, then the window, and 128 by 128 without a render manager. Only the window can have an
// origin other than zero, so `zeroOrigin` matters for that case alone.
Rectf Camera::GetCameraTargetRect(bool zeroOrigin) const
{
    CameraTargetInfo info;
    if (GetCameraTargetInfo(m_TargetTexture.GetInstanceID(), info))
        return {0.0f, 0.0f, float(info.width), float(info.height)};
    RenderSurfaceHandle color = m_TargetColorBuffers[0];
    if (color != nullptr && !color->backBuffer)
        return {0.0f, 0.0f, float(color->width), float(color->height)};
    // Displays other than the main one report no size on this platform.
    Rectf window = GetRenderManagerPtr() != nullptr ? GetRenderManager().GetWindowRect() : Rectf{0.0f, 0.0f, 128.0f, 128.0f};
    if (zeroOrigin)
        window.x = window.y = 0.0f;
    return window;
}

// Scales the normalized viewport to the target and cuts off what sticks out. On a target 800 wide,
// a viewport with x 0.5 and width 1 yields 400 to 1200, cut to 400 to 800.
Rectf Camera::GetPixelRect(bool zeroOrigin) const
{
    Rectf t = GetCameraTargetRect(zeroOrigin);
    const Rectf& v = m_NormalizedViewPortRect;
    Rectf r = {v.x * t.width + t.x, v.y * t.height + t.y, v.width * t.width, v.height * t.height};
    return ClampToTarget(r, t);
}

void Camera::SetPixelRect(const Rectf& rect)
{
    // Pixel rects carry the target's origin (GetPixelRect(false)).
    Rectf t = GetCameraTargetRect(false);
    // Dividing by an empty target isn't possible; the empty viewport stored instead makes
    // IsValidToRender refuse the camera.
    if (t.width > 0.0f && t.height > 0.0f)
        SetNormalizedViewportRect({(rect.x - t.x) / t.width, (rect.y - t.y) / t.height, rect.width / t.width, rect.height / t.height});
    else
        SetNormalizedViewportRect({0.0f, 0.0f, 0.0f, 0.0f});
}

bool Camera::IsValidToRender() const
{
    const Rectf& v = m_NormalizedViewPortRect;
    // The tests are written as negated comparisons because a NaN fails any comparison and is
    // thereby rejected too.
    if (!(v.width > 0.00001f && v.height > 0.00001f))
        return false;
    if (!(v.x < 1.0f && v.x + v.width > 0.0f && v.y < 1.0f && v.y + v.height > 0.0f))
        return false;
    if (!(m_FarClip > m_NearClip))
        return false;
    // Settings that are no numbers or infinite (scripts store them as given) make a projection
    // of no numbers: nothing is drawn with it.
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.width) || !std::isfinite(v.height) || !std::isfinite(m_NearClip) ||
        !std::isfinite(m_FarClip) || !std::isfinite(m_Aspect))
        return false;
    // Each projection needs its own size setting to be non-zero; a near plane above zero is
    // required for perspective only.
    if (m_Orthographic)
        return std::isfinite(m_OrthographicSize) && std::fabs(m_OrthographicSize) >= 0.000001f;
    return m_NearClip > 0.0f && std::isfinite(m_FieldOfView) && std::fabs(m_FieldOfView) >= 0.000001f;
}

// Lowers the wanted path step by step to what the hardware can do. The order of the checks
// matters: an orthographic camera asking for the pre-pass falls to forward, and then on to vertex
// if the shader level is below 20.
int Camera::GetRenderingPath() const
{
    int path = m_RenderingPath;
    if (path == kRenderPathUsePlayerSettings)
    {
        const PlayerSettings* settings = GetPlayerSettingsPtr();
        path = settings != nullptr ? settings->GetMobileRenderingPath() : kRenderPathForward;
    }
    if (path == kRenderPathPrePass && !(gGraphicsCaps.hasLightPrePass && !m_Orthographic && gGraphicsCaps.hasRenderToTexture))
        path = kRenderPathForward;
    if (path == kRenderPathForward && gGraphicsCaps.shaderLevel < 20)
        path = kRenderPathVertex;
    return path;
}

bool Camera::GetUsesHDR() const
{
    if (!m_HDR || GetGfxDeviceUnchecked() == nullptr)
        return false;
    int format = GetGfxDevice().GetDefaultHDRRTFormat();
    // The range test comes before the table lookup and keeps the index inside the array.
    if (format <= 0 || format >= GraphicsCaps::kRenderTextureFormatCount || !gGraphicsCaps.supportsRenderTextureFormat[format])
        return false;
    const QualitySettings* quality = GetQualitySettingsPtr();
    const int antiAliasing = quality != nullptr ? quality->GetCurrent().antiAliasing : 0;
    // With antialiasing on, only the pre-pass path keeps HDR. GetRenderingPath gives the path
    // after fallbacks, not the one asked for.
    return antiAliasing == 0 || GetRenderingPath() == kRenderPathPrePass;
}

void Camera::SetTargetTexture(PPtr<RenderTexture> texture)
{
    CameraTargetInfo info;
    RenderSurfaceHandle color = nullptr, depth = nullptr;
    if (GetCameraTargetInfo(texture.GetInstanceID(), info))
    {
        color = info.color;
        depth = info.depth;
    }
    else if (GfxDevice* device = GetGfxDeviceUnchecked())
    {
        color = device->GetBackBufferColorSurface();
        depth = device->GetBackBufferDepthSurface();
    }
    SetTargetBuffersImpl(texture, 1, &color, depth, 0);
}

// The common end of SetTargetTexture and SetTargetBuffers: skips a change that changes nothing,
// stores the target and files the camera again. `buffersOwner` is the instance ID of the texture
// that explicit buffers belong to, or 0.
void Camera::SetTargetBuffersImpl(PPtr<RenderTexture> texture, int colorCount, const RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                  int buffersOwner)
{
    colorCount = std::clamp(colorCount, 0, 4);
    if (texture == m_TargetTexture)
    {
        // A texture ID of 0 is shared by the screen and explicit buffers, so only the surfaces can
        // tell whether anything differs.
        if (texture.GetInstanceID() != 0)
            return;
        bool same = colorCount == m_TargetColorBufferCount && depth == m_TargetDepthBuffer;
        for (int i = 0; same && i < colorCount; ++i)
            same = colors[i] == m_TargetColorBuffers[i];
        if (same)
            return;
    }
    RenderManager* manager = GetRenderManagerPtr();
    const bool wasCurrent = manager != nullptr && manager->GetCurrentCamera() == this;
    // Has to be read before the fields are overwritten below; afterwards the old target is lost.
    const bool wasOnScreen = m_TargetTexture.GetInstanceID() == 0 && m_TargetBuffersOriginatedFrom == 0;

    m_TargetTexture = texture;
    for (int i = 0; i < 4; ++i)
        m_TargetColorBuffers[i] = i < colorCount ? colors[i] : nullptr;
    m_TargetColorBufferCount = colorCount;
    m_TargetDepthBuffer = depth;
    m_TargetBuffersOriginatedFrom = buffersOwner;

    ReRegister();
    // A current camera that leaves the screen for a texture is announced to the manager again.
    // `manager` can't be null here, as wasCurrent is true only with one.
    if (wasCurrent && wasOnScreen && (texture.GetInstanceID() != 0 || buffersOwner != 0))
        manager->SetCurrentCamera(this);
}

// Checks the whole set before storing any of it, so a return of false leaves the camera's target
// as it was. Colour and depth buffers must all come from render textures or all from the screen,
// and their sizes must match. A count outside 1 to 4 is refused without a log message.
bool Camera::SetTargetBuffers(const TargetBuffer* colors, int colorCount, const TargetBuffer& depth)
{
    if (colorCount < 1 || colorCount > 4)
        return false;
    GfxDevice* device = GetGfxDeviceUnchecked();
    RenderSurfaceHandle backColor = device != nullptr ? device->GetBackBufferColorSurface() : nullptr;
    RenderSurfaceHandle backDepth = device != nullptr ? device->GetBackBufferDepthSurface() : nullptr;
    RenderSurfaceHandle surfaces[4];
    const bool firstFromTexture = colors[0].renderTextureInstanceID != 0;
    for (int i = 0; i < colorCount; ++i)
    {
        if ((colors[i].renderTextureInstanceID != 0) != firstFromTexture)
        {
            ErrorStringObject("You're trying to mix color buffers from RenderTexture and from screen.", GetInstanceID());
            return false;
        }
        // A buffer without a surface stands for the back buffer.
        surfaces[i] = colors[i].surface != nullptr ? colors[i].surface : backColor;
    }
    if ((depth.renderTextureInstanceID != 0) != firstFromTexture)
    {
        ErrorStringObject("You're trying to mix color and depth buffers from RenderTexture and from screen.", GetInstanceID());
        return false;
    }
    RenderSurfaceHandle depthSurface = depth.surface != nullptr ? depth.surface : backDepth;
    auto sameSize = [](RenderSurfaceHandle a, RenderSurfaceHandle b) {
        // A missing surface, as there is without a device, counts as matching, because it has no
        // size to compare.
        return a == nullptr || b == nullptr || (a->width == b->width && a->height == b->height);
    };
    for (int i = 1; i < colorCount; ++i)
        if (!sameSize(surfaces[0], surfaces[i]))
        {
            ErrorStringObject("Camera.SetTargetBuffers can only accept RenderBuffers with same size.", GetInstanceID());
            return false;
        }
    if (!sameSize(surfaces[0], depthSurface))
    {
        ErrorStringObject("Camera.SetTargetBuffers can only accept RenderBuffers with same size.", GetInstanceID());
        return false;
    }
    // The texture is passed as none, and the ID from the first colour buffer records where the set
    // came from.
    SetTargetBuffersImpl(PPtr<RenderTexture>(), colorCount, surfaces, depthSurface, colors[0].renderTextureInstanceID);
    return true;
}

Vector3f Camera::WorldToScreenPoint(const Vector3f& point, bool* outVisible) const
{
    // Pixel edges are rounded to whole numbers here and in the way back, ScreenToWorldPoint, so
    // that a round trip uses the same rect.
    return ProjectPointToScreen(point, GetCameraToWorldMatrix(), GetCullingMatrix(), RoundedRect(GetPixelRect(true)), outVisible);
}

Vector3f Camera::WorldToViewportPoint(const Vector3f& point) const
{
    return ScreenToViewportPoint(WorldToScreenPoint(point));
}

Vector3f Camera::ScreenToViewportPoint(const Vector3f& point) const
{
    Rectf r = GetPixelRect(true);
    return {(point.x - r.x) / r.width, (point.y - r.y) / r.height, point.z};
}

Vector3f Camera::ViewportToScreenPoint(const Vector3f& point) const
{
    Rectf r = GetPixelRect(true);
    return {r.x + point.x * r.width, r.y + point.y * r.height, point.z};
}

// z is the distance in front of the camera, as WorldToScreenPoint returns it. A point that can't
// be unprojected gives the world origin, which a caller can't tell from a real result.
Vector3f Camera::ScreenToWorldPoint(const Vector3f& point) const
{
    Matrix4x4f inverse;
    InvertMatrix4x4Full(GetCullingMatrix(), inverse);
    Vector3f out;
    if (!UnprojectScreenPoint(point, GetCameraToWorldMatrix(), inverse, RoundedRect(GetPixelRect(true)), out))
        return {0.0f, 0.0f, 0.0f};
    return out;
}

Vector3f Camera::ViewportToWorldPoint(const Vector3f& point) const
{
    return ScreenToWorldPoint(ViewportToScreenPoint(point));
}

Ray Camera::ScreenPointToRay(const Vector2f& point) const
{
    Matrix4x4f inverse;
    InvertMatrix4x4Full(GetCullingMatrix(), inverse);
    Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    Rectf rect = RoundedRect(GetPixelRect(true));
    Vector3f a, b;
    // Two points under the pixel, one unit of depth apart, fix the ray. This suits both
    // projections, since orthographic rays do not pass through the camera position. The ray starts
    // on the near plane; if either point fails, it starts at the camera and runs along world +z.
    if (!UnprojectScreenPoint({point.x, point.y, m_NearClip}, cameraToWorld, inverse, rect, a) ||
        !UnprojectScreenPoint({point.x, point.y, m_NearClip + 1.0f}, cameraToWorld, inverse, rect, b))
        return {cameraToWorld.GetPosition(), {0.0f, 0.0f, 1.0f}};
    return {a, NormalizeSafe(b - a, {0.0f, 0.0f, 1.0f})};
}

Ray Camera::ViewportPointToRay(const Vector2f& point) const
{
    // The depth of 0 is a filler: the ray uses x and y only.
    Vector3f screen = ViewportToScreenPoint({point.x, point.y, 0.0f});
    return ScreenPointToRay({screen.x, screen.y});
}

// Measures between the two lower corners of the pixel rect at far depth. If neither can be
// unprojected, both come back as the origin and the width is 0.
float Camera::GetFarPlaneWidth() const
{
    Rectf r = GetPixelRect(true);
    Vector3f a = ScreenToWorldPoint({r.x, r.y, m_FarClip});
    Vector3f b = ScreenToWorldPoint({r.x + r.width, r.y, m_FarClip});
    return Magnitude(b - a);
}

// Works from the projection alone, so the camera's place and rotation have no influence. The
// returned z is the positive depth passed in, although camera space itself looks down -z.
Vector3f Camera::ViewportToCameraPoint(const Vector3f& point) const
{
    Matrix4x4f inverse;
    InvertMatrix4x4Full(GetProjectionMatrix(), inverse);
    Vector3f ndc = {point.x * 2.0f - 1.0f, point.y * 2.0f - 1.0f, 0.95f};
    Vector3f q;
    if (!Unproject(inverse, ndc, q))
        return {0.0f, 0.0f, point.z};
    // Scale along the ray through the camera so that the view depth is the given one (the
    // camera looks down -z in camera space).
    if (std::fabs(q.z) < 0.0000001f)
        return {0.0f, 0.0f, point.z};
    // Orthographic x and y are the same at any depth and need no scaling.
    if (m_Orthographic)
        return {q.x, q.y, point.z};
    // q.z is negative ahead of the camera, hence the sign. For q = (1, 0.5, -2) and a depth of 10,
    // s is 5 and the result (5, 2.5, 10).
    float s = point.z / -q.z;
    return {q.x * s, q.y * s, point.z};
}

Rectf Camera::GetRenderRectangle() const
{
    // An intermediate texture (the filters' scene textures) is covered whole.
    CameraTargetInfo info;
    if (m_RendersIntoIntermediate && GetCameraTargetInfo(m_CurrentTargetTexture, info))
        return {0.0f, 0.0f, float(info.width), float(info.height)};
    // An intermediate target without size information is taken to be as large as the camera's own
    // target.
    if (m_RendersIntoIntermediate)
        return GetCameraTargetRect(true);
    return GetPixelRect(true);
}

namespace
{
// Clears the planes over the rect of the bound target, through the scissor rect.
void ClearRenderTargetRect(GfxDevice& device, uint32_t flags, const Rectf& rect, const ColorRGBAf& color)
{
    if (flags == 0)
        return;
    // Rects are kept in screen orientation and flipped here if the device needs it.
    RectInt r = FlipScreenRectIfNeeded(RoundRectToPixels(rect), device);
    uint64_t start = GetTicks();
    device.SetScissorRect(r.x, r.y, r.width, r.height);
    device.Clear(flags, color, 1.0f, 0);
    device.GetFrameStats().clearTime += GetTicks() - start;
    // The scissor must not stay on, or later drawing would be cut to this rect.
    device.DisableScissor();
}

uint32_t ClearPlanesOf(uint32_t clearFlags)
{
    switch (clearFlags)
    {
    case kCameraClearDepth:
        return kGfxClearDepth | kGfxClearStencil;
    case kCameraClearNothing:
        return 0;
    // Skybox clearing also ends here, so a camera without a skybox material falls back to its
    // background colour.
    default:
        return kGfxClearAll;
    }
}
} // namespace

// Clears by the flags alone and, unlike DoClear, draws no skybox. With `colorOnly`, a camera that
// clears only depth clears nothing at all, because no plane is left after masking.
void Camera::Clear(bool colorOnly)
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device == nullptr)
        return;
    uint32_t flags = ClearPlanesOf(m_ClearFlags);
    if (colorOnly)
        flags &= kGfxClearColor;
    ClearRenderTargetRect(*device, flags, GetRenderRectangle(), GammaToActiveColorSpace(m_BackGroundColor));
}

void Camera::DoClear()
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device == nullptr)
        return;
    const ColorRGBAf color = GammaToActiveColorSpace(m_BackGroundColor);
    if (m_ClearFlags == kCameraClearSkybox && GetSkyboxMaterial() != nullptr)
    {
        // Colour is left out because the skybox drawn next supplies it; depth has to be cleared
        // before that.
        ClearRenderTargetRect(*device, kGfxClearDepth | kGfxClearStencil, GetRenderRectangle(), color);
        RenderSkybox();
        return;
    }
    ClearRenderTargetRect(*device, ClearPlanesOf(m_ClearFlags), GetRenderRectangle(), color);
}

// Takes over the other camera's pose, layer and settings by plain assignment. A null source is
// logged and changes nothing.
void Camera::CopyFrom(const Camera* other)
{
    if (other == nullptr)
    {
        ErrorStringObject("Camera to copy from must not be null", GetInstanceID());
        return;
    }
    Transform* mine = GetComponent<Transform>();
    Transform* theirs = const_cast<Camera*>(other)->GetComponent<Transform>();
    if (mine != nullptr && theirs != nullptr)
    {
        // Position and rotation are copied in world space and the scale in local space, so the two
        // objects may have different parents.
        mine->SetPosition(theirs->GetPosition());
        mine->SetRotation(Normalize(theirs->GetRotation()));
        mine->SetLocalScale(theirs->GetLocalScale());
    }
    GameObject* gameObject = GetGameObjectPtr();
    GameObject* otherObject = const_cast<Camera*>(other)->GetGameObjectPtr();
    if (gameObject != nullptr && otherObject != nullptr)
        gameObject->SetLayer(otherObject->GetLayer());

    m_ClearFlags = other->m_ClearFlags;
    m_BackGroundColor = other->m_BackGroundColor;
    m_NormalizedViewPortRect = other->m_NormalizedViewPortRect;
    m_CullingMask = other->m_CullingMask;
    m_EventMask = other->m_EventMask;
    m_Depth = other->m_Depth;
    m_Velocity = other->m_Velocity;
    m_LastPosition = other->m_LastPosition;
    m_OrthographicSize = other->m_OrthographicSize;
    m_FieldOfView = other->m_FieldOfView;
    m_NearClip = other->m_NearClip;
    m_FarClip = other->m_FarClip;
    m_Aspect = other->m_Aspect;
    // Cached matrices and their dirty flags have to travel together; a copied flag without its
    // matrix would mark an old matrix as current.
    m_WorldToCameraMatrix = other->m_WorldToCameraMatrix;
    m_ProjectionMatrix = other->m_ProjectionMatrix;
    m_WorldToClipMatrix = other->m_WorldToClipMatrix;
    m_DirtyWorldToCameraMatrix = other->m_DirtyWorldToCameraMatrix;
    m_DirtyProjectionMatrix = other->m_DirtyProjectionMatrix;
    m_DirtyWorldToClipMatrix = other->m_DirtyWorldToClipMatrix;
    m_ImplicitWorldToCameraMatrix = other->m_ImplicitWorldToCameraMatrix;
    m_ImplicitAspect = other->m_ImplicitAspect;
    m_Orthographic = other->m_Orthographic;
    m_TargetTexture = other->m_TargetTexture;
    m_CurrentTargetTexture = other->m_CurrentTargetTexture;
    std::copy(std::begin(other->m_TargetColorBuffers), std::end(other->m_TargetColorBuffers), std::begin(m_TargetColorBuffers));
    m_TargetColorBufferCount = other->m_TargetColorBufferCount;
    m_TargetDepthBuffer = other->m_TargetDepthBuffer;
    m_TargetBuffersOriginatedFrom = other->m_TargetBuffersOriginatedFrom;
    m_ReplacementShader = other->m_ReplacementShader;
    m_ReplacementTag = other->m_ReplacementTag;
    m_DepthTextureMode = other->m_DepthTextureMode;
    m_ClearStencilAfterLightingPass = other->m_ClearStencilAfterLightingPass;
    m_StereoSeparation = other->m_StereoSeparation;
    m_StereoConvergence = other->m_StereoConvergence;
    m_TargetDisplay = other->m_TargetDisplay;
    m_RenderingPath = other->m_RenderingPath;
    std::memcpy(m_LayerCullDistances, other->m_LayerCullDistances, sizeof(m_LayerCullDistances));
    m_TransparencySortMode = other->m_TransparencySortMode;
    m_LayerCullSpherical = other->m_LayerCullSpherical;
    m_OcclusionCulling = other->m_OcclusionCulling;
    m_ImplicitProjectionMatrix = other->m_ImplicitProjectionMatrix;
}

// Gives the camera's pixel rect or, without a camera, the window moved to a zero origin, so both
// cases start from the same corner. Without a render manager the rect is empty.
Rectf GetCameraOrWindowRect(const Camera* camera)
{
    if (camera != nullptr)
        return camera->GetPixelRect(true);
    const RenderManager* manager = GetRenderManagerPtr();
    if (manager == nullptr)
        return {0.0f, 0.0f, 0.0f, 0.0f};
    const Rectf& window = manager->GetWindowRect();
    return {0.0f, 0.0f, window.width, window.height};
}

Material* Camera::GetSkyboxMaterial() const
{
    Skybox* skybox = const_cast<Camera*>(this)->GetComponent<Skybox>();
    // A disabled skybox component, or one without a material, counts as none.
    if (skybox != nullptr && skybox->GetEnabled())
        if (Material* material = skybox->GetMaterial())
            return material;
    // The scene's own skybox material comes with the render settings.
    return nullptr;
}

void Camera::RenderSkybox()
{
    ::RenderSkybox(GetSkyboxMaterial(), *this);
}

// Draws the camera's skybox outside of DoClear, and does nothing without a camera, a material or a
// device. Colour is never cleared here; `clearDepth` covers depth and stencil.
void ClearWithSkybox(bool clearDepth, const Camera* camera)
{
    if (camera == nullptr)
        return;
    Material* material = camera->GetSkyboxMaterial();
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (material == nullptr || device == nullptr)
        return;
    // The skybox projection replaces the normal one so that a tilted near plane can't cut into the
    // sky. This function doesn't put the device's earlier matrices back, so a caller that needs
    // them must set them again.
    device->SetProjectionMatrix(camera->GetSkyboxProjectionMatrix(camera->GetNear()));
    device->SetViewMatrix(camera->GetWorldToCameraMatrix());
    SetClippingPlaneShaderProps(*device);
    if (clearDepth)
        device->Clear(kGfxClearDepth | kGfxClearStencil, {0, 0, 0, 0}, 1.0f, 0);
    ::RenderSkybox(material, *camera);
}
