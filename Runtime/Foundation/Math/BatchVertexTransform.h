#pragma once

#include <cstdint>

struct Matrix4x4f;

// One vertex channel of the first vertex to copy, and the byte stride between vertices; a null
// pointer means the channel is absent. Position, normal, UVs and tangent are floats (3, 3, 2, 2
// and 4 of them), the colour one 32-bit word.
struct StridedChannel
{
    const void* pointer;
    int stride;
};

// Writes vertexCount vertices transformed by matrix, tightly packed in the order position (3
// floats), normal (3 floats), colour (32 bits), UV0 (2 floats), UV1 (2 floats), tangent (4 floats),
// each part only when its channel is present. Interleaved single-stream input (multiStream false)
// goes through the vector kernels, which turn normals and tangents by the matrix's upper 3x3 as it
// stands; everything else through TransformVerticesGeneric. Exactly the output vertices' bytes are
// written.
void TransformVerticesForBatch(StridedChannel position, StridedChannel normal, StridedChannel color, StridedChannel uv0,
                               StridedChannel uv1, StridedChannel tangent, void* destination, const Matrix4x4f& matrix,
                               int vertexCount, bool multiStream);

// The per-vertex routine: positions by the whole matrix; normals and the xyz of tangents by the
// upper 3x3 divided by the length of the matrix's first column (by 1 when that is 1e-6 or less),
// not renormalised; colour and UVs copied; each pointer advancing by its own stride.
void TransformVerticesGeneric(StridedChannel position, StridedChannel normal, StridedChannel color, StridedChannel uv0,
                              StridedChannel uv1, StridedChannel tangent, void* destination, const Matrix4x4f& matrix,
                              int vertexCount);

// Sprite vertices (20 bytes each: position, UV) of sourceBytes / 20 vertices into position, then
// the normal (the negated third matrix column) when asked, the colour, the UV, then the tangent
// (first matrix column with w = -1) when both normal and tangent are asked.
void TransformSpriteVertices(void* destination, const Matrix4x4f& matrix, int sourceBytes, const void* source,
                             uint32_t color, bool normal, bool tangent);
