#pragma once

#include "Foundation/Math/Color.h"
#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Vector2.h"
#include "Foundation/Math/Vector3.h"

// A vertex of a camera-facing strip in the streaming buffer's position, colour, first texture
// coordinate layout.
struct LineStripVertex
{
    Vector3f position;
    ColorRGBA32 color;
    Vector2f uv;
};
static_assert(sizeof(LineStripVertex) == 24, "strip vertices are 24 bytes");

// The strip builder's parameters: the stored widths and colours of a line, and the working
// fields of one draw (where vertices go, the box the points widen, the colour keys, the
// world-to-camera matrix).
struct LineParameters
{
    LineStripVertex* m_VertexOut = nullptr;
    float* m_BoundsOut = nullptr;   // minimum x, y, z, then maximum x, y, z
    const ColorRGBA32* m_ColorTable = nullptr;   // five evenly spaced keys, or null
    ColorRGBA32 m_StartColor{0, 0, 0, 0};
    ColorRGBA32 m_EndColor{0, 0, 0, 0};
    Matrix4x4f m_CameraMatrix;
    float startWidth = 1.0f;
    float endWidth = 1.0f;

    LineParameters() { m_CameraMatrix.SetIdentity(); }

    static const char* GetTypeString() { return "LineParameters"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

// Writes 2 x count vertices of a triangle strip facing the camera through the points (count at
// least 2), in camera space, and widens the box by every input point.
void BuildLineStripVertices(const LineParameters& params, const Vector3f* points, int count);

// A float colour as bytes: each channel clamped to [0, 1], times 255, plus 0.5, truncated.
ColorRGBA32 LineColorToBytes(const ColorRGBAf& color);
