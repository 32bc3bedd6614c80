/*
 * Turns a polyline into a triangle strip that faces the camera. BuildLineStripVertices moves the
 * points into camera space one by one, pushes two vertices apart at right angles to the view ray,
 * and blends width and colour by point index, not by distance along the line. The parameters carry
 * both the settings and the destination pointers, so a caller fills in the pointers and the camera
 * matrix before the call.
 */
#include "Sprites/LineBuilder.h"

#include "ObjectModel/ObjectSerialize.h"

#include <algorithm>
#include <cmath>

namespace
{
// Column-major storage, with the translation in m[12] to m[14]. There is no division by w, so the
// matrix has to be affine.
Vector3f LineTransformPoint(const Matrix4x4f& m, const Vector3f& p)
{
    return Vector3f{m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                    m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

uint8_t LineChannelToByte(float value)
{
    // Written so that a channel that is not a number (a script's 0 / 0) gives 0.
    const float clamped = value > 0.0f ? std::min(value, 1.0f) : 0.0f;
    // Adding 0.5 rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5,
    // which truncates to 255.
    return uint8_t(clamped * 255.0f + 0.5f);
}

// Two channels at a time: bytes 0 and 2 in one word, 1 and 3 in another, each in a 16-bit half;
// the weighted difference is floored (arithmetic shift) also when it is negative.
uint32_t LineLerpKeys(uint32_t from, uint32_t to, uint32_t weight)
{
    uint32_t result = 0;
    for (int pair = 0; pair < 2; ++pair)
    {
        const int shift = pair * 8;
        const uint32_t a = (from >> shift) & 0x00FF00FFu, b = (to >> shift) & 0x00FF00FFu;
        for (int half = 0; half < 2; ++half)
        {
            const int lo = half * 16;
            const int32_t x = int32_t((a >> lo) & 0xFF), y = int32_t((b >> lo) & 0xFF);
            // From 200 to 100 at weight 128 this is 200 + (-12800 >> 8) = 150. Weights run from 0
            // to 255, so the result stops just short of the second key: 0 to 255 at weight 255
            // gives 254.
            const int32_t value = x + ((y - x) * int32_t(weight) >> 8);
            result |= uint32_t(value & 0xFF) << (lo + shift);
        }
    }
    return result;
}
} // namespace

// The pointers, colour table and camera matrix belong to a single draw and are left out.
template<class TransferFunction> void LineParameters::Transfer(TransferFunction& transfer)
{
    TRANSFER(startWidth);
    TRANSFER(endWidth);
    TRANSFER(m_StartColor);
    TRANSFER(m_EndColor);
}

// The template's body is visible only here, so each transfer type used elsewhere needs its
// instantiation in this list to link.
template void LineParameters::Transfer(BinaryWriteTransfer&);
template void LineParameters::Transfer(BinaryReadTransfer&);
template void LineParameters::Transfer(ReferenceRemapTransfer&);
template void LineParameters::Transfer(TypeTreeBuilder&);

ColorRGBA32 LineColorToBytes(const ColorRGBAf& c)
{
    return ColorRGBA32{LineChannelToByte(c.r), LineChannelToByte(c.g), LineChannelToByte(c.b), LineChannelToByte(c.a)};
}

void BuildLineStripVertices(const LineParameters& params, const Vector3f* points, int count)
{
    if (count < 2 || !points || !params.m_VertexOut)
        return;
    const Matrix4x4f& m = params.m_CameraMatrix;
    LineStripVertex* out = params.m_VertexOut;
    float* box = params.m_BoundsOut;
    Vector3f direction{0, 0, 0};
    Vector3f next = LineTransformPoint(m, points[0]);
    for (int i = 0; i < count; ++i)
    {
        const float t = float(i) / float(count - 1);
        const Vector3f p = next;
        // The last point has no following segment and keeps the direction of the one before it.
        if (i < count - 1)
        {
            next = LineTransformPoint(m, points[i + 1]);
            direction = Vector3f{p.x - next.x, p.y - next.y, p.z - next.z};
        }
        // The camera sits at the origin, so p is also the view ray. Its cross product with the
        // segment is perpendicular to both, and only x and y are used, which keeps both vertices
        // at the point's depth.
        const float sx = p.y * direction.z - p.z * direction.y;
        const float sy = p.z * direction.x - p.x * direction.z;
        const float lengthSq = sx * sx + sy * sy;
        // Repeated points, or a segment aimed straight at the camera, give a zero length; both
        // vertices then fall on the point instead of dividing by zero.
        const float k = lengthSq == 0.0f ? 0.0f : 1.0f / std::sqrt(lengthSq);
        const float h = 0.5f * ((1.0f - t) * params.startWidth + t * params.endWidth);
        const float ox = h * k * sx, oy = h * k * sy;

        ColorRGBA32 color;
        if (params.m_ColorTable)
        {
            // 262143 is 4 * 65536 - 1, so bits 16 and 17 select the segment and the next eight are
            // the weight. At t = 1 this gives segment 3 and weight 255, which keeps segment + 1
            // within the five keys.
            const uint32_t v = uint32_t(t * 262143.0f);
            const uint32_t segment = std::min<uint32_t>(v / 65536, 3);
            const uint32_t weight = (v / 256) % 256;
            color = ColorRGBA32::FromUInt32(LineLerpKeys(params.m_ColorTable[segment].GetUInt32(), params.m_ColorTable[segment + 1].GetUInt32(), weight));
        }
        else
        {
            const ColorRGBA32& s = params.m_StartColor;
            const ColorRGBA32& e = params.m_EndColor;
            auto mix = [t](uint8_t a, uint8_t b) { return (1.0f - t) * (float(a) / 255.0f) + t * (float(b) / 255.0f); };
            color = LineColorToBytes(ColorRGBAf{mix(s.r, e.r), mix(s.g, e.g), mix(s.b, e.b), mix(s.a, e.a)});
        }
        out[2 * i] = LineStripVertex{Vector3f{p.x - ox, p.y - oy, p.z}, color, Vector2f{t, 1.0f}};
        out[2 * i + 1] = LineStripVertex{Vector3f{p.x + ox, p.y + oy, p.z}, color, Vector2f{t, 0.0f}};
        if (box)
        {
            // The box takes the points as passed in, before the camera transform and without the
            // width. It is only ever widened, so the caller sets its starting values.
            const Vector3f& q = points[i];
            for (int a = 0; a < 3; ++a)
            {
                box[a] = std::min(box[a], q[a]);
                box[3 + a] = std::max(box[3 + a], q[a]);
            }
        }
    }
}
