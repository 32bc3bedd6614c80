/*
 * Turns strided vertex channels into tightly packed, transformed vertices. One entry point picks
 * either a table of vector kernels or a per-vertex loop that accepts each channel at its own
 * stride, and both have to give the same packed layout because the caller is not told which one
 * ran. Sprite vertices have a fixed 20-byte source layout and go to kernels of their own. Nothing
 * is kept between calls, and no routine receives the capacity of the destination, so the caller
 * must size it beforehand.
 */
#include "Foundation/Math/BatchVertexTransform.h"

#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/VertexTransformKernels.h"

#include <cmath>
#include <cstring>

namespace
{
inline const uint8_t* Bytes(const void* p) { return static_cast<const uint8_t*>(p); }
}

void TransformVerticesForBatch(StridedChannel position, StridedChannel normal, StridedChannel color, StridedChannel uv0,
                               StridedChannel uv1, StridedChannel tangent, void* destination, const Matrix4x4f& matrix,
                               int vertexCount, bool multiStream)
{
    if (vertexCount <= 0 || !position.pointer || !destination)
        return;
    // The vector kernels copy colour and UVs as one block after the position (and normal), so a
    // colour and UV1 without the UV0 between them, a tangent without a normal, or channels spread
    // over streams take the per-vertex routine.
    const bool gap = color.pointer && uv1.pointer && !uv0.pointer;
    const bool vectorPath = !gap && !multiStream && (!tangent.pointer || normal.pointer);
    if (!vectorPath)
    {
        TransformVerticesGeneric(position, normal, color, uv0, uv1, tangent, destination, matrix, vertexCount);
        return;
    }
    // Only the presence of a normal reaches the kernel, through set; its pointer is not passed, so
    // the normal has to sit right after the position in the vertex.
    const int set = tangent.pointer ? kVertexTransformSetPositionNormalTangent
                    : normal.pointer ? kVertexTransformSetPositionNormal
                                     : kVertexTransformSetPosition;
    // The size of the copied block in 32-bit words picks the kernel within its set: colour and UV0
    // give 1 + 2 = 3, all three give 5, hence six entries per set.
    const int words = (color.pointer ? 1 : 0) + (uv0.pointer ? 2 : 0) + (uv1.pointer ? 2 : 0);
    const void* copy = color.pointer ? color.pointer : uv0.pointer ? uv0.pointer : uv1.pointer;
    const uint8_t* begin = Bytes(position.pointer);
    // The product is formed in 64 bits so that a large count times the stride cannot overflow int.
    const uint8_t* end = begin + int64_t(vertexCount) * position.stride;
    VertexTransformKernelTable[set * 6 + words](begin, end, copy, matrix, destination, position.stride, tangent.pointer);
}

void TransformVerticesGeneric(StridedChannel position, StridedChannel normal, StridedChannel color, StridedChannel uv0,
                              StridedChannel uv1, StridedChannel tangent, void* destination, const Matrix4x4f& matrix,
                              int vertexCount)
{
    if (vertexCount <= 0 || !position.pointer || !destination)
        return;
    const float* m = matrix.m_Data;
    // Dividing by this length takes out a uniform scale: at scale 2 the column is 2 long, n is
    // halved, and a unit normal stays unit.
    const float length = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
    const float scale = length > 1e-6f ? 1.0f / length : 1.0f;
    float n[9];
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            n[c * 3 + r] = m[c * 4 + r] * scale;

    const uint8_t* p = Bytes(position.pointer);
    const uint8_t* nrm = Bytes(normal.pointer);
    const uint8_t* col = Bytes(color.pointer);
    const uint8_t* t0 = Bytes(uv0.pointer);
    const uint8_t* t1 = Bytes(uv1.pointer);
    const uint8_t* tan = Bytes(tangent.pointer);
    uint8_t* out = static_cast<uint8_t*>(destination);
    // d and o must be different arrays, as o[0] is written before d[0] is read for the next row.
    auto direction = [&n](const float* d, float* o) {
        for (int r = 0; r < 3; ++r)
            o[r] = (n[r] * d[0] + n[3 + r] * d[1]) + n[6 + r] * d[2];
    };
    // Colour and UVs go out as they are.
    auto copy = [&out](const uint8_t*& from, int stride, size_t bytes) {
        // An absent channel writes nothing, so the parts after it move up in the packed vertex.
        if (!from)
            return;
        std::memcpy(out, from, bytes);
        out += bytes;
        from += stride;
    };
    for (int i = 0; i < vertexCount; ++i)
    {
        float v[4], o[4];
        // Copying through memcpy lets source and destination floats lie at any byte alignment.
        std::memcpy(v, p, 12);
        for (int r = 0; r < 3; ++r)
            o[r] = ((m[r] * v[0] + m[4 + r] * v[1]) + m[8 + r] * v[2]) + m[12 + r];
        std::memcpy(out, o, 12);
        out += 12;
        p += position.stride;
        if (nrm)
        {
            std::memcpy(v, nrm, 12);
            direction(v, o);
            std::memcpy(out, o, 12);
            out += 12;
            nrm += normal.stride;
        }
        copy(col, color.stride, 4);
        copy(t0, uv0.stride, 8);
        copy(t1, uv1.stride, 8);
        if (tan)
        {
            std::memcpy(v, tan, 16);
            direction(v, o);
            // direction fills three floats only, so w is carried over unchanged.
            o[3] = v[3];
            std::memcpy(out, o, 16);
            out += 16;
            tan += tangent.stride;
        }
    }
}

void TransformSpriteVertices(void* destination, const Matrix4x4f& matrix, int sourceBytes, const void* source,
                             uint32_t color, bool normal, bool tangent)
{
    if (sourceBytes < 20 || !source || !destination)
        return;
    const uint8_t* begin = Bytes(source);
    // A trailing partial vertex is dropped: 50 bytes give 40, two vertices.
    const uint8_t* end = begin + (sourceBytes / 20) * 20;
    if (normal && tangent)
        TransformSpriteVerticesNEON::NormalColorUVTangent(begin, end, matrix, destination, color);
    else if (normal)
        TransformSpriteVerticesNEON::NormalColorUV(begin, end, matrix, destination, color);
    else
        TransformSpriteVerticesNEON::ColorUV(begin, end, matrix, destination, color);
}
