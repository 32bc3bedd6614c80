#pragma once

struct Matrix4x4f;

// Two bone influences of one vertex (16 bytes).
struct BoneInfluence2
{
    float weight[2];
    int boneIndex[2];
};

// Four bone influences of one vertex (32 bytes), as meshes store their skin.
struct BoneInfluence
{
    float weight[4];
    int boneIndex[4];

    static const char* GetTypeString() { return "BoneInfluence"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};
using BoneInfluence4 = BoneInfluence;

// Skins the dense vertex range [sourceBegin, sourceEnd) (at least one vertex) into
// destination, which has the same layout. Vertices hold position (3 floats), then
// normal (3 floats) and tangent (4 floats, w copied unchanged) when present.
// influences is one 32-bit bone index, one BoneInfluence2 or one BoneInfluence per
// vertex. Weights are used as stored; normals are not renormalised. Exactly the
// range's bytes are written. Bone indices are trusted: the caller validates them.
typedef void (*SkinVerticesFunction)(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd,
                                     const void* influences, void* destination);

namespace SkinVerticesNEON
{
void Bones1Position(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd, const void* influences, void* destination);
void Bones1PositionNormal(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd, const void* influences, void* destination);
void Bones1PositionNormalTangent(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd, const void* influences, void* destination);
void Bones2Position(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd, const void* influences, void* destination);
void Bones2PositionNormal(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd, const void* influences, void* destination);
void Bones2PositionNormalTangent(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd, const void* influences, void* destination);
void Bones4Position(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd, const void* influences, void* destination);
void Bones4PositionNormal(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd, const void* influences, void* destination);
void Bones4PositionNormalTangent(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd, const void* influences, void* destination);

// The member for 1, 2 or 4 influences and the wanted channels; null for other
// influence counts and for tangents without normals (the caller then skins with
// its generic code).
SkinVerticesFunction Select(int bonesPerVertex, bool normals, bool tangents);
}
