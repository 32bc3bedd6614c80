/*
 * Helpers for camera math and device state: frustum planes, pixel and full-screen projections,
 * viewport rectangles, named built-in shader values, and saving and restoring matrices. Most write
 * straight to the given device, so the order of calls matters: the clipping plane values are
 * computed from the matrices the device holds at that moment and must be refreshed after these
 * change.
 */
#include "Camera/CameraUtility.h"

#include "Camera/Camera.h"

#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/RenderSurface.h"
#include "ObjectModel/PPtr.h"
#include "Shaders/Material.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/Shader.h"

#include <algorithm>
#include <cmath>

namespace
{
Plane NormalizedPlane(const Vector3f& n, float d)
{
    float length = Magnitude(n);
    // Written as a negated test so that a NaN length is caught along with zero; such a plane is
    // returned as it is, without dividing.
    if (!(length > 0.0f))
        return {n, d};
    float inv = 1.0f / length;
    return {n * inv, d * inv};
}

// Row r of a column-major matrix.
void Row(const Matrix4x4f& m, int r, float out[4])
{
    for (int c = 0; c < 4; ++c)
        out[c] = m.Get(r, c);
}

// Rounds to nearest with halves up: floor(v + 0.5).
int RoundToPixel(float v)
{
    return int(std::floor(v + 0.5f));
}
} // namespace

// A point is inside when -w <= x <= w, and likewise for y and z, so each plane is the matrix's
// last row plus or minus one axis row. The order is left, right, bottom, top, near, far. Normals
// point inward, and a positive distance means inside.
void ExtractProjectionPlanes(const Matrix4x4f& m, Plane outPlanes[6])
{
    float r3[4];
    Row(m, 3, r3);
    for (int axis = 0; axis < 3; ++axis)
    {
        float r[4];
        Row(m, axis, r);
        outPlanes[axis * 2] = NormalizedPlane({r3[0] + r[0], r3[1] + r[1], r3[2] + r[2]}, r3[3] + r[3]);
        outPlanes[axis * 2 + 1] = NormalizedPlane({r3[0] - r[0], r3[1] - r[1], r3[2] - r[2]}, r3[3] - r[3]);
    }
}

void ExtractProjectionNearPlane(const Matrix4x4f& m, Plane& outPlane)
{
    float r2[4], r3[4];
    Row(m, 2, r2);
    Row(m, 3, r3);
    // The same sum as outPlanes[4] above, without the cost of the other five.
    outPlane = NormalizedPlane({r3[0] + r2[0], r3[1] + r2[1], r3[2] + r2[2]}, r3[3] + r2[3]);
}

Matrix4x4f CalculatePixelMatrix(const Rectf& rect)
{
    Matrix4x4f m;
    m.MakeOrthographic(rect.x, rect.x + rect.width, rect.y, rect.y + rect.height, -1.0f, 100.0f);
    return m;
}

void LoadPixelMatrix(const Rectf& rect, GfxDevice& device, bool setViewMatrix, bool flipForRenderTexture)
{
    Matrix4x4f m = CalculatePixelMatrix(rect);
    // An empty rectangle is left out here, as the shift divides by its size. For a width of 200
    // the shift is 0.005.
    if (device.UsesHalfTexelOffset() && rect.width > 0.0f && rect.height > 0.0f)
    {
        // Half a pixel of the rect in clip units: 2 / size per pixel.
        float dx = 1.0f / rect.width;
        float dy = 1.0f / rect.height;
        m.Get(0, 3) -= dx;
        m.Get(1, 3) += flipForRenderTexture ? -dy : dy;
    }
    device.SetProjectionMatrix(m);
    if (setViewMatrix)
    {
        Matrix4x4f identity;
        identity.SetIdentity();
        device.SetViewMatrix(identity);
    }
}

void LoadFullScreenOrthoMatrix(float nearPlane, float farPlane, GfxDevice& device)
{
    float s = 0.0f, t = 0.0f;
    if (device.UsesHalfTexelOffset())
    {
        int viewport[4];
        device.GetViewport(viewport);
        // The projection spans 0 to 1, so half a pixel is 0.5 / size: 0.005 for a viewport 100
        // wide. An empty viewport gets no shift.
        if (viewport[2] > 0 && viewport[3] > 0)
        {
            s = 0.5f / float(viewport[2]);
            t = 0.5f / float(viewport[3]);
            if (IsBackBufferBound(device))
                t = -t;
        }
    }
    Matrix4x4f m;
    m.MakeOrthographic(s, 1.0f + s, t, 1.0f + t, nearPlane, farPlane);
    device.SetProjectionMatrix(m);
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetViewMatrix(identity);
}

RectInt RoundRectToPixels(const Rectf& rect)
{
    RectInt r;
    r.x = RoundToPixel(rect.x);
    r.y = RoundToPixel(rect.y);
    // The far edge is rounded and the near one subtracted, so neighboring rectangles meet without
    // gap or overlap. With x = 10.4 and width 10.3, x becomes 10, the far edge 21 and the width
    // 11; a neighbor starting at 20.7 also starts at 21.
    r.width = int(rect.x + rect.width + 0.5f) - r.x;
    r.height = int(rect.y + rect.height + 0.5f) - r.y;
    return r;
}

bool IsBackBufferBound(GfxDevice& device)
{
    RenderSurfaceHandle color = device.GetActiveRenderColorSurface(0);
    return color == nullptr || color->backBuffer;
}

RectInt FlipScreenRectIfNeeded(const RectInt& rect, GfxDevice& device)
{
    // Rows count from the bottom on the GL back buffer as in render textures: only a device
    // that inverts its projections has a back buffer with rows from the top.
    if (!IsBackBufferBound(device) || !device.GetInvertProjectionMatrix())
        return rect;
    RenderSurfaceHandle back = device.GetBackBufferColorSurface();
    if (back == nullptr)
        return rect;
    RectInt r = rect;
    // With a back buffer 600 high, y = 100 and height 200 give 300. With y = 500 the result is
    // -100, so the part beyond the edge is cut off: y becomes 0 and the height 100.
    r.y = back->height - rect.y - rect.height;
    if (r.y < 0)
    {
        r.height += r.y;
        r.y = 0;
    }
    return r;
}

void SetDeviceViewportFromRect(const Rectf& rect, GfxDevice& device)
{
    RectInt r;
    r.x = RoundToPixel(rect.x);
    r.y = RoundToPixel(rect.y);
    // The size is rounded by itself here, not from the far edge as in RoundRectToPixels, so the
    // two can differ by a pixel: a width of 10.3 is 10 here wherever the rectangle starts.
    r.width = int(rect.width + 0.5f);
    r.height = int(rect.height + 0.5f);
    r = FlipScreenRectIfNeeded(r, device);
    device.SetViewport(r.x, r.y, r.width, r.height);
}

void SetClippingPlaneShaderProps(GfxDevice& device)
{
    // -2 means not looked up yet, -1 means the name was not found, and anything else is the index
    // of the first of six vectors in a row. The lookup by name thus happens once.
    static int s_FirstPlane = -2;
    if (s_FirstPlane == -2)
    {
        int index = -1;
        s_FirstPlane = FindBuiltinVector("orbel_CameraWorldClipPlanes0", index) ? index : -1;
    }
    if (s_FirstPlane < 0)
        return;
    Matrix4x4f view, projection, viewProjection;
    device.GetViewMatrix(view);
    device.GetProjectionMatrix(projection);
    // Projection times view takes world positions to clip space, so the planes extracted from it
    // are in world space.
    viewProjection = projection;
    viewProjection.MultiplyInPlace(view);
    Plane planes[6];
    ExtractProjectionPlanes(viewProjection, planes);
    BuiltinShaderValues& values = device.GetBuiltinValues();
    for (int i = 0; i < 6; ++i)
    {
        float* v = values.GetVector(s_FirstPlane + i);
        v[0] = planes[i].m_Normal.x;
        v[1] = planes[i].m_Normal.y;
        v[2] = planes[i].m_Normal.z;
        v[3] = planes[i].m_Distance;
    }
}

void SetBuiltinVector(GfxDevice& device, const char* name, float x, float y, float z, float w)
{
    const float value[4] = {x, y, z, w};
    SetBuiltinVector(device, name, value);
}

void SetBuiltinVector(GfxDevice& device, const char* name, const float value[4])
{
    int index = -1;
    // A name that is not a built-in value is passed over silently, so a misspelled name shows only
    // as a value that never changes. The matrix version does the same.
    if (FindBuiltinVector(name, index))
        std::copy(value, value + 4, device.GetBuiltinValues().GetVector(index));
}

void SetBuiltinMatrix(GfxDevice& device, const char* name, const Matrix4x4f& matrix)
{
    int index = -1;
    if (FindBuiltinMatrix(name, index))
        std::copy(matrix.m_Data, matrix.m_Data + 16, device.GetBuiltinValues().GetMatrix(index));
}

Vector3f MultiplyPointProjective(const Matrix4x4f& matrix, const Vector3f& p)
{
    const float* m = matrix.m_Data;
    const float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    const float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    const float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    // A point with w near 0 has no finite projection; the origin is returned, which callers cannot
    // tell from a real result.
    if (std::fabs(w) > 1e-7f)
        return {x / w, y / w, z / w};
    return {0, 0, 0};
}

// Saving happens here, but restoring needs an explicit call to Restore. The world matrix is saved
// and put back only when includeWorld is true.
SavedDeviceMatrices::SavedDeviceMatrices(GfxDevice& device, bool includeWorld) : m_Device(device), m_IncludeWorld(includeWorld)
{
    if (includeWorld)
        device.GetWorldMatrix(m_World);
    device.GetViewMatrix(m_View);
    device.GetProjectionMatrix(m_Projection);
}

void SavedDeviceMatrices::Restore()
{
    m_Device.SetViewMatrix(m_View);
    if (m_IncludeWorld)
        m_Device.SetWorldMatrix(m_World);
    m_Device.SetProjectionMatrix(m_Projection);
    SetClippingPlaneShaderProps(m_Device);
}

Material* GetHiddenShaderMaterial(PPtr<Material>& cache, const char* shaderName)
{
    const ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper ? mapper->FindShader(shaderName) : nullptr;
    // Without a mapper or the shader the result is null and the cache is left as it was, so a
    // later call can still succeed.
    if (shader == nullptr)
        return nullptr;
    // The kept reference outlives an engine restart, after which instance IDs are handed out
    // again: it counts only while it still names a material of this shader.
    Material* material = cache.Resolve();
    if (material != nullptr && material->GetShader() == shader)
        return material;
    // Hide and do not save.
    material = Material::CreateMaterial(shader, 13);
    // Storing the new material lets the next call with the same cache return it instead of
    // creating another.
    cache = PPtr<Material>(material);
    return material;
}
