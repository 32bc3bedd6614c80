/*
 * Carries the GL calls of scripts to the current graphics device and the camera helpers. The
 * device is fetched anew in each call that needs it; when there is none, drawing and setting do
 * nothing and the getters return false or an identity matrix. Vector and two-component variants
 * unpack their arguments and end in one function per kind of call, so a change there reaches them
 * all. Vertices, colours and coordinates are passed on at once and nothing is stored here, so
 * their order is the script's own.
 */
#include "GraphicsBindings.h"

#include "Camera/Camera.h"
#include "Camera/CameraUtility.h"
#include "Camera/RenderManager.h"
#include "Foundation/Math/Color.h"
#include "Foundation/Math/Rect.h"
#include "Foundation/Math/Vector3.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/MatrixStack.h"
#include "Mono/ScriptingExceptions.h"
#include "Textures/PassState.h"

namespace
{
GfxDevice* Device()
{
    // May be null, so callers test the result before using it.
    return GetGfxDeviceUnchecked();
}
} // namespace

// ---- GL: immediate primitives

void ScriptGL_Vertex3(float x, float y, float z)
{
    if (GfxDevice* device = Device())
        device->ImmediateVertex(x, y, z);
}

void ScriptGL_Vertex(const Vector3f* vertex)
{
    ScriptGL_Vertex3(vertex->x, vertex->y, vertex->z);
}

void ScriptGL_Color(const ColorRGBAf* color)
{
    if (GfxDevice* device = Device())
        device->ImmediateColor(color->r, color->g, color->b, color->a);
}

void ScriptGL_TexCoord(float x, float y, float z)
{
    if (GfxDevice* device = Device())
        device->ImmediateTexCoordAll(x, y, z);
}

void ScriptGL_TexCoord(const Vector3f* coord)
{
    ScriptGL_TexCoord(coord->x, coord->y, coord->z);
}

void ScriptGL_TexCoord2(float x, float y)
{
    // The missing third coordinate is sent as 0.
    ScriptGL_TexCoord(x, y, 0.0f);
}

void ScriptGL_MultiTexCoord(int unit, float x, float y, float z)
{
    if (GfxDevice* device = Device())
        device->ImmediateTexCoord(unit, x, y, z);
}

void ScriptGL_MultiTexCoord2(int unit, float x, float y)
{
    ScriptGL_MultiTexCoord(unit, x, y, 0.0f);
}

void ScriptGL_MultiTexCoordVector(int unit, const Vector3f* coord)
{
    ScriptGL_MultiTexCoord(unit, coord->x, coord->y, coord->z);
}

int ScriptGLModeToImmediateKind(int mode)
{
    // Accepts 1, 4, 5 and 7 only: 5 gives a triangle strip, while 2 gives -1. The -1 is how
    // ScriptGL_Begin knows a bad mode.
    switch (mode)
    {
    case 1: return kPrimitiveLines;
    case 4: return kPrimitiveTriangles;
    case 5: return kPrimitiveTriangleStrip;
    case 7: return kPrimitiveQuads;
    default: return -1;
    }
}

void ScriptGL_Begin(int mode)
{
    // The mode is checked before the device, so a script with a wrong mode gets the exception even
    // when there is no device.
    const int kind = ScriptGLModeToImmediateKind(mode);
    if (kind < 0)
    {
        RaiseOrbelException("Invalid mode for GL.Begin");
        return;
    }
    if (GfxDevice* device = Device())
        device->ImmediateBegin(kind);
}

void ScriptGL_End()
{
    if (GfxDevice* device = Device())
        device->ImmediateEnd();
}

// ---- GL: matrices and viewport

void ScriptGL_LoadOrtho()
{
    if (GfxDevice* device = Device())
        LoadFullScreenOrthoMatrix(-1.0f, 100.0f, *device);
}

void ScriptGL_LoadPixelMatrix()
{
    GfxDevice* device = Device();
    if (device == nullptr)
        return;
    // With no current camera there is no pixel rectangle to use, and the matrices stay as they
    // are.
    if (Camera* camera = GetRenderManager().GetCurrentCamera())
        LoadPixelMatrix(camera->GetPixelRect(), *device, true, false);
}

void ScriptGL_LoadPixelMatrixArgs(float left, float right, float bottom, float top)
{
    // The edges become a corner and a size: left 10, right 110, bottom 20 and top 220 give a
    // rectangle at (10, 20), 100 wide and 200 high.
    if (GfxDevice* device = Device())
        LoadPixelMatrix(Rectf{left, bottom, right - left, top - bottom}, *device, true, false);
}

void ScriptGL_Viewport(const Rectf* pixelRect)
{
    if (GfxDevice* device = Device())
        SetDeviceViewportFromRect(*pixelRect, *device);
}

void ScriptGL_LoadProjectionMatrix(const Matrix4x4f* matrix)
{
    if (GfxDevice* device = Device())
        device->SetProjectionMatrix(*matrix);
}

void ScriptGL_LoadIdentity()
{
    Matrix4x4f identity;
    identity.SetIdentity();
    // Goes through SetModelView, so it is the view matrix that is set; this call passes no world
    // matrix.
    ScriptGL_SetModelView(identity);
}

Matrix4x4f ScriptGL_GetModelView()
{
    Matrix4x4f matrix;
    // Gives the caller a defined result when there is no device to fill it in.
    matrix.SetIdentity();
    if (GfxDevice* device = Device())
        device->GetWorldViewMatrix(matrix);
    return matrix;
}

void ScriptGL_SetModelView(const Matrix4x4f& matrix)
{
    // Sets the view matrix alone, whereas ScriptGL_GetModelView reads world and view combined. The
    // two are therefore not a plain store and load of one value.
    if (GfxDevice* device = Device())
        device->SetViewMatrix(matrix);
}

void ScriptGL_MultMatrix(const Matrix4x4f* matrix)
{
    // The matrix is handed over as the world matrix and no product is formed here, so a second
    // call passes its own matrix and not the two combined.
    if (GfxDevice* device = Device())
        device->SetWorldMatrix(*matrix);
}

void ScriptGL_PushMatrix()
{
    PushDeviceMatrices();
}

void ScriptGL_PopMatrix()
{
    PopDeviceMatrices();
}

Matrix4x4f ScriptGL_GetGPUProjectionMatrix(const Matrix4x4f* projection, bool renderIntoTexture)
{
    GfxDevice* device = Device();
    Matrix4x4f result;
    // Without a device the projection is taken as the OpenGL ES devices take it.
    GetGPUProjectionMatrix(*projection, device == nullptr || device->UsesOpenGLClipSpace(), renderIntoTexture, result);
    return result;
}

// ---- GL: device switches, clears, state and plugins

bool ScriptGL_GetWireframe()
{
    GfxDevice* device = Device();
    return device != nullptr && device->GetWireframe();
}

void ScriptGL_SetWireframe(bool enable)
{
    if (GfxDevice* device = Device())
        device->SetWireframe(enable);
}

bool ScriptGL_GetSRGBWrite()
{
    GfxDevice* device = Device();
    return device != nullptr && device->GetSRGBWrite();
}

void ScriptGL_SetSRGBWrite(bool enable)
{
    if (GfxDevice* device = Device())
        device->SetSRGBWrite(enable);
}

void ScriptGL_SetRevertBackfacing(bool revert)
{
    if (GfxDevice* device = Device())
        device->SetRevertBackfacing(revert);
}

void ScriptGL_Clear(bool clearDepth, bool clearColor, const ColorRGBAf* color, float depth)
{
    if (Device() == nullptr)
        return;
    // clearDepth selects the stencil along with the depth. With both switches off the flags are 0
    // and the call is still made. The colour is read in either case, so its pointer must be valid
    // even when clearColor is false.
    const int flags = (clearColor ? kGfxClearColor : 0) | (clearDepth ? kGfxClearDepth | kGfxClearStencil : 0);
    ClearActiveRenderTarget(flags, *color, depth, 0);
}

void ScriptGL_ClearWithSkybox(bool clearDepth, Camera* camera)
{
    if (Device() != nullptr)
        ClearWithSkybox(clearDepth, camera);
}

void ScriptGL_InvalidateState()
{
    GfxDevice* device = Device();
    if (device == nullptr)
        return;
    // The matrices are saved before the device state is dropped and restored after it, so a script
    // keeps the ones it had set. The early return comes before the push, which keeps push and pop
    // paired.
    PushDeviceMatrices();
    device->InvalidateState();
    PopDeviceMatrices();
}

void ScriptGL_IssuePluginEvent(int eventID)
{
    if (GfxDevice* device = Device())
        device->IssuePluginEvent(eventID);
}
