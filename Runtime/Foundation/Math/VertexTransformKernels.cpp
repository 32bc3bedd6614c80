/*
 * Transforms vertex streams into tightly packed output, in a vector form and a scalar form.
 * Template arguments fix the vertex layout at compile time, and the two tables expose the strided
 * kernels by index. Source fields are read through memcpy from byte offsets, so they need no
 * alignment. The sprite routines have fixed layouts and add one colour to each vertex, taking
 * normal and tangent from the matrix instead of the source.
 */
#include "Foundation/Math/VertexTransformKernels.h"

#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/SimdFloat4.h"

#include <cstring>

namespace
{
// ((c3 + c0 x) + c1 y) + c2 z: the translation is added first in these kernels.
inline Float4 MulPointTranslationFirst(const Columns4& m, const float* p)
{
    // Float addition is not associative, so this order decides the last bits of the result.
    // ScalarPoint adds in the same order; change both together.
    return ((m.c3 + m.c0 * Splat(p[0])) + m.c1 * Splat(p[1])) + m.c2 * Splat(p[2]);
}

template <int Set, int Words>
void TransformStrided(const void* positionBegin, const void* positionEnd, const void* copyBegin, const Matrix4x4f& matrix,
                      void* destination, int stride, const void* tangentBegin)
{
    Columns4 m = LoadColumns(matrix.m_Data);
    const unsigned char* pos = static_cast<const unsigned char*>(positionBegin);
    const unsigned char* end = static_cast<const unsigned char*>(positionEnd);
    const unsigned char* copy = static_cast<const unsigned char*>(copyBegin);
    const unsigned char* tangent = static_cast<const unsigned char*>(tangentBegin);
    float* dst = static_cast<float*>(destination);
    // Offsets rather than moving pointers: the unused pointers may be null.
    size_t bytes = size_t(end - pos);
    // One offset drives all three source pointers. stride must be positive or the loop cannot
    // advance through the stream. A partial last stride still counts as a vertex: 40 bytes at
    // stride 24 give offsets 0 and 24.
    for (size_t offset = 0; offset < bytes; offset += size_t(stride))
    {
        float p[6];
        // Position and normal come in with one 24-byte read, so the normal must directly follow
        // the position.
        std::memcpy(p, pos + offset, (Set >= 1 ? 6 : 3) * sizeof(float));
        Store3(dst, MulPointTranslationFirst(m, p));
        dst += 3;
        if constexpr (Set >= 1)
        {
            Store3(dst, MulDirection(m, p + 3));
            dst += 3;
        }
        if constexpr (Words > 0)
        {
            // Copied as raw bytes, so the words need not hold floats.
            std::memcpy(dst, copy + offset, Words * 4);
            dst += Words;
        }
        if constexpr (Set == 2)
        {
            float t[4];
            std::memcpy(t, tangent + offset, sizeof(t));
            Store3(dst, MulDirection(m, t));
            // The matrix acts on xyz only; w passes through unchanged.
            dst[3] = t[3];
            dst += 4;
        }
    }
}

// Scalar form of the same arithmetic, element by element.
inline void ScalarPoint(const float* m, const float* p, float* out)
{
    // The matrix is stored column by column: row 0 reads m[0], m[4], m[8] and the translation
    // m[12].
    for (int r = 0; r < 3; ++r)
        out[r] = ((m[12 + r] + m[r] * p[0]) + m[4 + r] * p[1]) + m[8 + r] * p[2];
}

inline void ScalarDirection(const float* m, const float* d, float* out)
{
    // The translation column is left out, and the result is not normalised, so any scale in the
    // matrix carries over into normals and tangents.
    for (int r = 0; r < 3; ++r)
        out[r] = (m[r] * d[0] + m[4 + r] * d[1]) + m[8 + r] * d[2];
}

// Writes the same layout as TransformStrided, but through a byte pointer and local buffers. A
// vertex takes 12 bytes, 12 more with a normal, 4 per copied word and 16 with a tangent: set 2
// with 3 words gives 52.
template <int Set, int Words>
void TransformStridedScalar(const void* positionBegin, const void* positionEnd, const void* copyBegin, const Matrix4x4f& matrix,
                            void* destination, int stride, const void* tangentBegin)
{
    const float* m = matrix.m_Data;
    const unsigned char* pos = static_cast<const unsigned char*>(positionBegin);
    const unsigned char* end = static_cast<const unsigned char*>(positionEnd);
    const unsigned char* copy = static_cast<const unsigned char*>(copyBegin);
    const unsigned char* tangent = static_cast<const unsigned char*>(tangentBegin);
    unsigned char* dst = static_cast<unsigned char*>(destination);
    // Offsets rather than moving pointers: the unused pointers may be null.
    size_t bytes = size_t(end - pos);
    for (size_t offset = 0; offset < bytes; offset += size_t(stride))
    {
        float v[4];
        float in[4];
        std::memcpy(in, pos + offset, 12);
        ScalarPoint(m, in, v);
        std::memcpy(dst, v, 12);
        dst += 12;
        if (Set >= 1)
        {
            std::memcpy(in, pos + offset + 12, 12);
            ScalarDirection(m, in, v);
            std::memcpy(dst, v, 12);
            dst += 12;
        }
        // With no words to copy, copy may be null and must not reach memcpy.
        if (Words > 0)
            std::memcpy(dst, copy + offset, Words * 4);
        dst += Words * 4;
        if (Set == 2)
        {
            std::memcpy(in, tangent + offset, 16);
            ScalarDirection(m, in, v);
            v[3] = in[3];
            std::memcpy(dst, v, 16);
            dst += 16;
        }
    }
}

template <int Normal, int Tangent>
void TransformSprite(const void* sourceBegin, const void* sourceEnd, const Matrix4x4f& matrix, void* destination, uint32_t color)
{
    Columns4 m = LoadColumns(matrix.m_Data);
    const float* mm = matrix.m_Data;
    // Computed once, as they are the same for all vertices. The identity matrix gives normal (0,
    // 0, -1) and tangent (1, 0, 0, -1). Neither is normalised.
    const float normal[3] = {-mm[8], -mm[9], -mm[10]};
    const float tangent[4] = {mm[0], mm[1], mm[2], -1.0F};
    const unsigned char* src = static_cast<const unsigned char*>(sourceBegin);
    const unsigned char* end = static_cast<const unsigned char*>(sourceEnd);
    unsigned char* dst = static_cast<unsigned char*>(destination);
    // The source length must be a multiple of 20, since each pass reads a full 20 bytes.
    for (; src < end; src += 20)
    {
        float p[5];
        std::memcpy(p, src, sizeof(p));
        // The terms are summed in pairs here, unlike in MulPointTranslationFirst, so the two can
        // differ in the last bits for the same point.
        Float4 position = (m.c3 + m.c0 * Splat(p[0])) + (m.c1 * Splat(p[1]) + m.c2 * Splat(p[2]));
        Store3(reinterpret_cast<float*>(dst), position);
        dst += 12;
        if constexpr (Normal)
        {
            std::memcpy(dst, normal, 12);
            dst += 12;
        }
        std::memcpy(dst, &color, 4);
        std::memcpy(dst + 4, p + 3, 8);
        dst += 12;
        if constexpr (Tangent)
        {
            std::memcpy(dst, tangent, 16);
            dst += 16;
        }
    }
}

// Expands to the kernels for 0 to 5 copied words, in that order. Listing sets 0, 1 and 2 in turn
// puts each kernel at set * 6 + words: set 2 with 3 words is entry 15.
#define ORBEL_KERNEL_SET(K, set) K<set, 0>, K<set, 1>, K<set, 2>, K<set, 3>, K<set, 4>, K<set, 5>
}

const TransformVerticesStridedFunction VertexTransformKernelTable[kVertexTransformKernelCount] = {
    ORBEL_KERNEL_SET(TransformStrided, 0), ORBEL_KERNEL_SET(TransformStrided, 1), ORBEL_KERNEL_SET(TransformStrided, 2)};

const TransformVerticesStridedFunction TransformVerticesStridedVFP[kVertexTransformKernelCount] = {
    ORBEL_KERNEL_SET(TransformStridedScalar, 0), ORBEL_KERNEL_SET(TransformStridedScalar, 1),
    ORBEL_KERNEL_SET(TransformStridedScalar, 2)};
#undef ORBEL_KERNEL_SET

namespace TransformSpriteVerticesNEON
{
void ColorUV(const void* b, const void* e, const Matrix4x4f& m, void* d, uint32_t c) { TransformSprite<0, 0>(b, e, m, d, c); }
void NormalColorUV(const void* b, const void* e, const Matrix4x4f& m, void* d, uint32_t c) { TransformSprite<1, 0>(b, e, m, d, c); }
void NormalColorUVTangent(const void* b, const void* e, const Matrix4x4f& m, void* d, uint32_t c) { TransformSprite<1, 1>(b, e, m, d, c); }
}

void TransformSpriteVerticesVFP(const void* positionBegin, const void* positionEnd, const void* channel8, const Matrix4x4f& matrix,
                                void* destination, int stride, uint32_t color)
{
    const float* m = matrix.m_Data;
    const unsigned char* pos = static_cast<const unsigned char*>(positionBegin);
    const unsigned char* end = static_cast<const unsigned char*>(positionEnd);
    const unsigned char* extra = static_cast<const unsigned char*>(channel8);
    unsigned char* dst = static_cast<unsigned char*>(destination);
    size_t bytes = size_t(end - pos);
    // Positions and the 8-byte channel share the offset, so both must have the same stride; the
    // output advances by a fixed 24 bytes.
    for (size_t offset = 0; offset < bytes; offset += size_t(stride), dst += 24)
    {
        float p[3], v[3];
        std::memcpy(p, pos + offset, sizeof(p));
        ScalarPoint(m, p, v);
        std::memcpy(dst, v, 12);
        std::memcpy(dst + 12, &color, 4);
        std::memcpy(dst + 16, extra + offset, 8);
    }
}
