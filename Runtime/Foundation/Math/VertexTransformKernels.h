#pragma once

#include <cstdint>

struct Matrix4x4f;

// Transforms an interleaved vertex stream by one matrix into dense destination
// vertices: position (12 bytes), normal (12) when transformed, the copied 32-bit
// words verbatim, tangent (16, w copied) when transformed. The three source
// pointers (position, first copied word, tangent) advance by stride together;
// the normal follows the position in the source. At least one vertex; exactly
// the destination vertices' bytes are written.
typedef void (*TransformVerticesStridedFunction)(const void* positionBegin, const void* positionEnd, const void* copyBegin,
                                                 const Matrix4x4f& matrix, void* destination, int stride, const void* tangentBegin);

// Entry = set * 6 + copied words (0-5); sets: 0 position only, 1 position and
// normal, 2 position, normal and tangent.
enum
{
    kVertexTransformKernelCount = 18,
    kVertexTransformSetPosition = 0,
    kVertexTransformSetPositionNormal = 1,
    kVertexTransformSetPositionNormalTangent = 2,
};
extern const TransformVerticesStridedFunction VertexTransformKernelTable[kVertexTransformKernelCount];
// Scalar twin of the table above: same arguments, arithmetic order and results.
extern const TransformVerticesStridedFunction TransformVerticesStridedVFP[kVertexTransformKernelCount];

// Sprite vertices: 20-byte dense source (position, uv). Destinations:
// position, colour, uv (24 bytes); position, normal, colour, uv (36);
// position, normal, colour, uv, tangent (52). Normal and tangent are the same
// for every vertex: -column 2 and (column 0, -1).
typedef void (*TransformSpriteVerticesFunction)(const void* sourceBegin, const void* sourceEnd, const Matrix4x4f& matrix,
                                                void* destination, uint32_t color);
namespace TransformSpriteVerticesNEON
{
void ColorUV(const void* sourceBegin, const void* sourceEnd, const Matrix4x4f& matrix, void* destination, uint32_t color);
void NormalColorUV(const void* sourceBegin, const void* sourceEnd, const Matrix4x4f& matrix, void* destination, uint32_t color);
void NormalColorUVTangent(const void* sourceBegin, const void* sourceEnd, const Matrix4x4f& matrix, void* destination, uint32_t color);
}

// Scalar sprite routine over strided positions and a separate strided 8-byte
// channel; writes position, colour, the 8 bytes (24 bytes per vertex).
void TransformSpriteVerticesVFP(const void* positionBegin, const void* positionEnd, const void* channel8, const Matrix4x4f& matrix,
                                void* destination, int stride, uint32_t color);
