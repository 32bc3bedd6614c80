// Rendering a camera into the six faces of a cubemap, and into the two eyes of a stereo screen.
#include "Camera/Camera.h"

#include "Camera/CullResults.h"
#include "Camera/RenderManager.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/MathConstants.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GraphicsCaps.h"
#include "GfxDevice/ScreenManager.h"
#include "Images/TextureFormat.h"
#include "Textures/Cubemap.h"
#include "Textures/RenderTexture.h"
#include "Textures/TemporaryRenderTexturePool.h"

#include <cmath>

namespace
{
// The rows of the rotation of each face's view: +X, -X, +Y, -Y, +Z, -Z.
const float kCubeFaceRows[6][3][3] = {
    {{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}}, {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}},   {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},   {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}, {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
};

// The camera settings a cubemap render changes, given back afterwards.
struct CubemapRenderSettings
{
    // These values are read before the camera is changed and written back after the last face, so
    // a cubemap render leaves them as it found them.
    PPtr<RenderTexture> target;
    int renderingPath;
    // An implicit aspect goes back through ResetAspect. Writing the saved number back instead
    // would leave the camera with a fixed aspect.
    bool implicitAspect;
    float fov;
    float aspect;
};

// Builds a column-major world-to-camera matrix: the face's rows form the rotation, and elements 12
// to 14 hold the position turned by those rows and negated. For face 0 and position (2, 3, 5) the
// translation is (5, 3, 2), so the world point (3, 3, 5), one unit toward +X, lands at (0, 0, -1),
// straight ahead of a camera that looks along -Z.
Matrix4x4f GetCubemapFaceViewMatrix(int face, const Vector3f& position)
{
    Matrix4x4f view;
    view.SetIdentity();
    const float (*rows)[3] = kCubeFaceRows[face];
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
            view.m_Data[column * 4 + row] = rows[row][column];
        view.m_Data[12 + row] = -(rows[row][0] * position.x + rows[row][1] * position.y + rows[row][2] * position.z);
    }
    return view;
}
} // namespace

// Replaces the camera's view with that of one face. The view stays in force until
// ResetWorldToCameraMatrix, which RenderCubeFaces calls after its loop.
void Camera::SetupCubemapFace(int face)
{
    m_CubemapFace = face;
    SetWorldToCameraMatrix(GetCubemapFaceViewMatrix(face, GetPosition()));
}

namespace
{
// Renders the faces of the mask with the camera pointed at each; `afterFace` runs after each
// face's render. The camera's settings and the device state are restored afterwards.
template<class AfterFace>
bool RenderCubeFaces(Camera& camera, RenderTexture& target, int faceMask, bool bindEachFace, AfterFace afterFace)
{
    // Renderers made since the last frame take part, as in an explicit render.
    SyncPreRenderJobs();
    // The device state has to be saved before the current camera and the render target change,
    // since Restore brings back what was captured here.
    SavedDeviceRenderState saved;
    saved.Save();
    GetRenderManager().SetCurrentCamera(&camera);
    CubemapRenderSettings settings{camera.GetTargetTexture(), camera.GetStoredRenderingPath(), camera.IsAspectImplicit(), camera.GetFov(),
                                   camera.GetAspect()};
    camera.SetTargetTexture(PPtr<RenderTexture>(&target));
    camera.SetFov(90.0f);
    camera.SetAspect(1.0f);
    // Cube faces are not drawn with the pre-pass path; forward takes its place. The stored path
    // was saved above, so the camera's own choice comes back unchanged.
    if (camera.GetRenderingPath() == kRenderPathPrePass)
        camera.SetRenderingPath(kRenderPathForward);

    GfxDevice& device = GetGfxDevice();
    // Only a frame begun here is ended here. A call made in the middle of a frame leaves that
    // frame open for its owner.
    const bool beganFrame = !device.IsInsideFrame();
    if (beganFrame)
        device.BeginFrame();
    // An invalid device state skips the faces but still reaches the restoring code below, and
    // false is returned. A mask without any face bit draws nothing and still returns true if the
    // device is valid.
    bool valid = device.IsValidState();
    if (valid && !bindEachFace)
        RenderTexture::SetActive(&target);
    for (int face = 0; valid && face < 6; ++face)
    {
        // Bit n selects face n: a mask of 5 (binary 101) renders faces 0 and 2, which are +X and
        // +Y.
        if ((faceMask & (1 << face)) == 0)
            continue;
        // The view must be set before culling, which takes its planes from the camera's matrices.
        // Each face also gets fresh cull results, because culling appends visible nodes.
        camera.SetupCubemapFace(face);
        if (bindEachFace)
            RenderTexture::SetActive(&target, 0, face);
        CullResults cullResults;
        CustomCullWithReplacement(camera, nullptr, "", cullResults);
        // The faces look at the world mirrored: their winding turns around.
        device.SetRevertBackfacing(true);
        camera.RenderCulled(cullResults, kRenderFlagExplicit);
        device.SetRevertBackfacing(false);
        afterFace(face);
    }

    camera.ResetWorldToCameraMatrix();
    camera.SetRenderingPath(settings.renderingPath);
    camera.SetFov(settings.fov);
    if (settings.implicitAspect)
        camera.ResetAspect();
    else
        camera.SetAspect(settings.aspect);
    camera.SetTargetTexture(settings.target);
    saved.Restore();
    if (beganFrame)
        device.EndFrame();
    return valid;
}
} // namespace

// Draws straight into the faces of a cube render texture, binding each face in turn, so nothing
// has to be copied afterwards.
bool Camera::RenderToCubemap(RenderTexture* texture, int faceMask)
{
    if (texture == nullptr || texture->GetDimension() != kTexDimCUBE)
    {
        ErrorStringObject("Render texture must be a cubemap", GetInstanceID());
        return false;
    }
    if (!gGraphicsCaps.hasRenderToTexture || !gGraphicsCaps.hasRenderToCubemap)
        return false;
    return RenderCubeFaces(*this, *texture, faceMask, true, [](int) {});
}

// Fills a readable cubemap by drawing each face into one temporary square render texture and
// reading the pixels back before the next face overwrites them.
bool Camera::RenderToCubemapTexture(Cubemap* cubemap, int faceMask)
{
    if (cubemap == nullptr)
    {
        ErrorStringObject("Cubemap is null", GetInstanceID());
        return false;
    }
    const int format = cubemap->GetTextureFormat();
    if (format != kTexFormatARGB32 && format != kTexFormatRGB24)
    {
        ErrorStringObject("Unsupported cubemap format - needs to be ARGB32 or RGB24", GetInstanceID());
        return false;
    }
    if (!gGraphicsCaps.hasRenderToTexture)
        return false;
    const int size = cubemap->GetDataWidth();
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePoolPtr();
    RenderTexture* texture = pool != nullptr ? pool->Get(size, size, RenderTexture::kDepthFormat24, 0, 0,
                                                         TemporaryRenderTexturePool::kReadWriteDefault, 1)
                                             : nullptr;
    if (texture == nullptr)
    {
        ErrorStringObject("Error while rendering to cubemap - failed to get temporary render texture", GetInstanceID());
        return false;
    }
    GfxDevice& device = GetGfxDevice();
    // The target is bound again before reading, so ReadPixels takes this face whatever the render
    // left active. The same binding then serves the next face.
    const bool done = RenderCubeFaces(*this, *texture, faceMask, false, [&](int face) {
        RenderTexture::SetActive(texture);
        cubemap->ReadPixels(face, 0, 0, size, size, 0, 0, device.GetInvertProjectionMatrix(), false);
    });
    pool->Release(texture);
    cubemap->SetStoredColorSpaceNoApply(1);
    cubemap->UploadTexture(false);
    return done;
}

// A camera with a target texture is never stereo. The test looks at the reference's instance ID
// and does not resolve the texture.
bool Camera::GetStereoEnabled() const
{
    ScreenManager* screen = GetScreenManagerUnchecked();
    return m_TargetTexture.GetInstanceID() == 0 && screen != nullptr && screen->IsStereoscopic();
}

// Culls both eyes first and then draws them, each from its own matrices and cull results, and
// finally puts the camera's matrices back.
void Camera::StereoRender(int renderFlags)
{
    const Matrix4x4f view = GetWorldToCameraMatrix();
    const Matrix4x4f projection = GetProjectionMatrix();
    const bool implicitView = m_ImplicitWorldToCameraMatrix;
    const bool implicitProjection = m_ImplicitProjectionMatrix;
    const float halfSeparation = m_StereoSeparation * 0.5f;
    // Dividing by 360 halves the angle and converts it to radians in one step: 90 degrees gives
    // tan(45 degrees), which is 1.
    const float tanHalfFov = std::tan(m_FieldOfView * kPI / 360.0f);
    Matrix4x4f eyeViews[2], eyeProjections[2];
    CullResults eyeResults[2];
    for (int eye = 0; eye < 2; ++eye)
    {
        const float k = eye == 0 ? -1.0f : 1.0f;
        eyeViews[eye] = view;
        eyeViews[eye].m_Data[12] += k * halfSeparation;
        eyeProjections[eye] = projection;
        eyeProjections[eye].m_Data[8] += -k * halfSeparation / (m_StereoConvergence * m_Aspect * tanHalfFov);
        SetWorldToCameraMatrix(eyeViews[eye]);
        SetProjectionMatrix(eyeProjections[eye]);
        CustomCullWithReplacement(*this, nullptr, "", eyeResults[eye]);
    }
    // Tested after culling, because the pre-cull messages run scripts that may have disabled the
    // camera.
    if (GetEnabled())
    {
        GfxDevice& device = GetGfxDevice();
        for (int eye = 0; eye < 2; ++eye)
        {
            device.SetStereoTarget(eye + 1);
            SetWorldToCameraMatrix(eyeViews[eye]);
            SetProjectionMatrix(eyeProjections[eye]);
            // The second eye was culled before the first is drawn, and its results may point at
            // the same intermediate renderers, so the first pass must keep them alive.
            RenderCulled(eyeResults[eye], eye == 0 ? renderFlags | kRenderFlagKeepIntermediates : renderFlags);
        }
        device.SetStereoTarget(0);
    }
    // Setting a matrix makes it explicit. Matrices that were implicit are therefore reset
    // afterwards, so that they follow the camera again.
    SetWorldToCameraMatrix(view);
    SetProjectionMatrix(projection);
    if (implicitView)
        ResetWorldToCameraMatrix();
    if (implicitProjection)
        ResetProjectionMatrix();
}
