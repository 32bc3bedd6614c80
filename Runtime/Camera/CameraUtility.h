#pragma once

// Device operations that cameras, the GUI and image filters share: plane extraction, pixel
// matrices, viewports from rectangles, pixel rounding, back-buffer mirroring and the saved
// device matrices.

#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Plane.h"
#include "Foundation/Math/Rect.h"

class GfxDevice;
class Material;
template<class T> class PPtr;
struct RectInt;

// The six planes of a projection (left, right, bottom, top, near, far), normals inward and unit.
void ExtractProjectionPlanes(const Matrix4x4f& matrix, Plane outPlanes[6]);
// The near plane alone.
void ExtractProjectionNearPlane(const Matrix4x4f& matrix, Plane& outPlane);

// Orthographic (x, x + width, y, y + height, -1, 100), with no half-texel shift.
Matrix4x4f CalculatePixelMatrix(const Rectf& rect);
// The pixel matrix as the device's projection, shifted by half a texel on devices that need it
// (the vertical shift negated when flipping for a render texture); the view becomes identity
// when asked.
void LoadPixelMatrix(const Rectf& rect, GfxDevice& device, bool setViewMatrix, bool flipForRenderTexture);

// Orthographic (0, 1, 0, 1, near, far) as the device's projection, shifted by half a texel of
// the viewport on devices that need it (the vertical shift negated on the back buffer); the view
// becomes identity.
void LoadFullScreenOrthoMatrix(float nearPlane, float farPlane, GfxDevice& device);

RectInt RoundRectToPixels(const Rectf& rect);
// With the back buffer of a device that inverts projections bound: y measured from the top
// instead (rows flip), clamped at 0.
RectInt FlipScreenRectIfNeeded(const RectInt& rect, GfxDevice& device);
// Rounded and mirrored, then set as the device viewport.
void SetDeviceViewportFromRect(const Rectf& rect, GfxDevice& device);
// Whether the device draws into the back buffer now.
bool IsBackBufferBound(GfxDevice& device);

// The six planes of projection x view as the built-in clip-plane vectors of shaders.
void SetClippingPlaneShaderProps(GfxDevice& device);

// The device's built-in vector or matrix of that name; nothing for a name that is not built in.
void SetBuiltinVector(GfxDevice& device, const char* name, float x, float y, float z, float w);
void SetBuiltinVector(GfxDevice& device, const char* name, const float value[4]);
void SetBuiltinMatrix(GfxDevice& device, const char* name, const Matrix4x4f& matrix);

// The point through the matrix with the division by w; the origin when w is 0 (within 1e-7).
Vector3f MultiplyPointProjective(const Matrix4x4f& matrix, const Vector3f& point);

// Saves the device's world, view and projection matrices; Restore loads view, world and
// projection back and refreshes the clip-plane vectors. The view-only form skips the world.
// The material of an engine shader found by name through the script mapper, made on first need
// (hidden and not saved) and kept in `cache`; null while the shader is not found.
Material* GetHiddenShaderMaterial(PPtr<Material>& cache, const char* shaderName);

class SavedDeviceMatrices
{
public:
    explicit SavedDeviceMatrices(GfxDevice& device, bool includeWorld = true);
    void Restore();

private:
    GfxDevice& m_Device;
    Matrix4x4f m_World;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
    bool m_IncludeWorld;
};
