/*
 * Deforms packed vertices by blended bone matrices, with one compiled loop for each pairing of
 * influence count and vertex layout. Select maps the run-time choice to one of these functions,
 * and each forwards to the Skin template. For every vertex, Skin has Influence build a single
 * matrix from the bone record, then applies it to the position and to the normal and tangent if
 * present. Source, influence records and destination advance in step, and no state outlives a
 * call.
 */
#include "Foundation/Math/SkinningKernels.h"

#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/SimdFloat4.h"

#include <cstring>

namespace
{
// These values are also the Floats argument of Skin, so they set both the vertex stride and the
// channels processed.
enum Channels
{
    kPosition = 3,                 // floats per vertex
    kPositionNormal = 6,
    kPositionNormalTangent = 10,
};

// Left undefined on purpose: only the counts specialised below compile. Each specialisation
// supplies Blend and kSize, the byte step from one record to the next.
template <int Bones>
struct Influence;

template <>
struct Influence<1>
{
    static Columns4 Blend(const Matrix4x4f* bones, const unsigned char* record)
    {
        // Copying the index out of the byte stream avoids any alignment demand on the record.
        // There is no weight, so the bone applies in full.
        int index;
        std::memcpy(&index, record, sizeof(index));
        return LoadColumns(bones[index].m_Data);
    }
    static constexpr int kSize = 4;
};

template <>
struct Influence<2>
{
    static Columns4 Blend(const Matrix4x4f* bones, const unsigned char* record)
    {
        BoneInfluence2 in;
        std::memcpy(&in, record, sizeof(in));
        Columns4 a = LoadColumns(bones[in.boneIndex[0]].m_Data);
        Columns4 b = LoadColumns(bones[in.boneIndex[1]].m_Data);
        Float4 w0 = Splat(in.weight[0]), w1 = Splat(in.weight[1]);
        // Summing the weighted matrices first means each vertex is transformed once, however many
        // bones it has.
        return {a.c0 * w0 + b.c0 * w1, a.c1 * w0 + b.c1 * w1, a.c2 * w0 + b.c2 * w1, a.c3 * w0 + b.c3 * w1};
    }
    static constexpr int kSize = sizeof(BoneInfluence2);
};

template <>
struct Influence<4>
{
    static Columns4 Blend(const Matrix4x4f* bones, const unsigned char* record)
    {
        BoneInfluence in;
        std::memcpy(&in, record, sizeof(in));
        const float* m0 = bones[in.boneIndex[0]].m_Data;
        const float* m1 = bones[in.boneIndex[1]].m_Data;
        const float* m2 = bones[in.boneIndex[2]].m_Data;
        const float* m3 = bones[in.boneIndex[3]].m_Data;
        Float4 w0 = Splat(in.weight[0]), w1 = Splat(in.weight[1]);
        Float4 w2 = Splat(in.weight[2]), w3 = Splat(in.weight[3]);
        // Each column is summed from bone 0 to bone 3. Regrouping the additions could change the
        // rounding of the result.
        Float4 c[4];
        for (int i = 0; i < 4; ++i)
            c[i] = ((Load4(m0 + 4 * i) * w0 + Load4(m1 + 4 * i) * w1) + Load4(m2 + 4 * i) * w2) + Load4(m3 + 4 * i) * w3;
        return {c[0], c[1], c[2], c[3]};
    }
    static constexpr int kSize = sizeof(BoneInfluence);
};

template <int Bones, int Floats>
void Skin(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd, const void* influences, void* destination)
{
    const float* src = static_cast<const float*>(sourceBegin);
    const float* end = static_cast<const float*>(sourceEnd);
    const unsigned char* record = static_cast<const unsigned char*>(influences);
    float* dst = static_cast<float*>(destination);
    // Only the source range ends the loop, so it must hold whole vertices, and the influences and
    // destination must cover as many.
    for (; src < end; src += Floats, dst += Floats, record += Influence<Bones>::kSize)
    {
        Columns4 m = Influence<Bones>::Blend(bones, record);
        // Storing three lanes matters: a fourth would spill into the next channel or vertex, and
        // past the end of the buffer on the last one.
        Store3(dst, MulPoint(m, src));
        // Directions leave out the translation column. The layout test is settled at compile time,
        // so the loop carries no branch for it.
        if constexpr (Floats >= kPositionNormal)
            Store3(dst + 3, MulDirection(m, src + 3));
        if constexpr (Floats == kPositionNormalTangent)
        {
            Store3(dst + 6, MulDirection(m, src + 6));
            dst[9] = src[9];
        }
    }
}
}

namespace SkinVerticesNEON
{
// Wraps each instantiation in an ordinary named function whose signature matches
// SkinVerticesFunction, so it can go in the table in Select.
#define ORBEL_SKIN_MEMBER(name, bones, floats)                                                                \
    void name(const Matrix4x4f* b, const void* s, const void* e, const void* i, void* d) { Skin<bones, floats>(b, s, e, i, d); }

ORBEL_SKIN_MEMBER(Bones1Position, 1, kPosition)
ORBEL_SKIN_MEMBER(Bones1PositionNormal, 1, kPositionNormal)
ORBEL_SKIN_MEMBER(Bones1PositionNormalTangent, 1, kPositionNormalTangent)
ORBEL_SKIN_MEMBER(Bones2Position, 2, kPosition)
ORBEL_SKIN_MEMBER(Bones2PositionNormal, 2, kPositionNormal)
ORBEL_SKIN_MEMBER(Bones2PositionNormalTangent, 2, kPositionNormalTangent)
ORBEL_SKIN_MEMBER(Bones4Position, 4, kPosition)
ORBEL_SKIN_MEMBER(Bones4PositionNormal, 4, kPositionNormal)
ORBEL_SKIN_MEMBER(Bones4PositionNormalTangent, 4, kPositionNormalTangent)
#undef ORBEL_SKIN_MEMBER

SkinVerticesFunction Select(int bonesPerVertex, bool normals, bool tangents)
{
    // Must come before set is chosen: tangents alone would otherwise pick the layout with normals
    // and step 10 floats per vertex.
    if (tangents && !normals)
        return nullptr;
    int set = tangents ? 2 : normals ? 1 : 0;
    // Rows follow the influence count and columns the channel set. Four bones with normals but no
    // tangents give set 1 and table[2][1], Bones4PositionNormal.
    static const SkinVerticesFunction table[3][3] = {
        {Bones1Position, Bones1PositionNormal, Bones1PositionNormalTangent},
        {Bones2Position, Bones2PositionNormal, Bones2PositionNormalTangent},
        {Bones4Position, Bones4PositionNormal, Bones4PositionNormalTangent}};
    switch (bonesPerVertex)
    {
    case 1: return table[0][set];
    case 2: return table[1][set];
    case 4: return table[2][set];
    default: return nullptr;
    }
}
}
