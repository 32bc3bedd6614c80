#pragma once

// Plain scalar forms of the bulk math kernels, written straight from their
// definitions with the same operation order. Tests and benchmarks compare the
// engine's kernels against them bit for bit.

#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/SkinningKernels.h"

namespace MathReference
{
// out = a * b, column j as ((a.c0 b0j + a.c1 b1j) + a.c2 b2j) + a.c3 b3j.
inline void MultiplyMatrices4x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out)
{
    Matrix4x4f r;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            r.Get(i, j) = ((a.Get(i, 0) * b.Get(0, j) + a.Get(i, 1) * b.Get(1, j)) + a.Get(i, 2) * b.Get(2, j)) +
                          a.Get(i, 3) * b.Get(3, j);
    out = r;
}

// Skins count vertices of floatsPerVertex (3, 6 or 10) floats with 1, 2 or 4
// bones per vertex; influences as the kernels take them.
inline void SkinVertices(const Matrix4x4f* bones, const float* src, int count, int floatsPerVertex, int bonesPerVertex,
                         const void* influences, float* dst)
{
    const unsigned char* rec = static_cast<const unsigned char*>(influences);
    for (int v = 0; v < count; ++v)
    {
        float m[16];
        if (bonesPerVertex == 1)
        {
            const int* index = reinterpret_cast<const int*>(rec) + v;
            for (int e = 0; e < 16; ++e)
                m[e] = bones[*index].m_Data[e];
        }
        else if (bonesPerVertex == 2)
        {
            const BoneInfluence2& in = reinterpret_cast<const BoneInfluence2*>(rec)[v];
            for (int e = 0; e < 16; ++e)
                m[e] = bones[in.boneIndex[0]].m_Data[e] * in.weight[0] + bones[in.boneIndex[1]].m_Data[e] * in.weight[1];
        }
        else
        {
            const BoneInfluence& in = reinterpret_cast<const BoneInfluence*>(rec)[v];
            for (int e = 0; e < 16; ++e)
                m[e] = ((bones[in.boneIndex[0]].m_Data[e] * in.weight[0] + bones[in.boneIndex[1]].m_Data[e] * in.weight[1]) +
                        bones[in.boneIndex[2]].m_Data[e] * in.weight[2]) +
                       bones[in.boneIndex[3]].m_Data[e] * in.weight[3];
        }
        const float* s = src + v * floatsPerVertex;
        float* d = dst + v * floatsPerVertex;
        for (int r = 0; r < 3; ++r)
            d[r] = ((m[r] * s[0] + m[4 + r] * s[1]) + m[8 + r] * s[2]) + m[12 + r];
        for (int channel = 3; channel + 3 <= floatsPerVertex; channel += 3)
            for (int r = 0; r < 3; ++r)
                d[channel + r] = (m[r] * s[channel] + m[4 + r] * s[channel + 1]) + m[8 + r] * s[channel + 2];
        if (floatsPerVertex == 10)
            d[9] = s[9];
    }
}
}
