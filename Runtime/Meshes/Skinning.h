#pragma once

#include <cstdint>

struct BlendShapeData;
class GPUSkinningInfo;
struct Matrix4x4f;

// One mesh to deform: what the skinned mesh renderer prepares and the device's skinning batch
// hands to DeformSkinnedVertices on a worker. All zero when made. Influences are one int32
// bone index, one BoneInfluence2 or one BoneInfluence per vertex for 1, 2 or 4 bones per vertex.
struct SkinMeshInfo
{
    int bonesPerVertex = 0;
    const void* influences = nullptr;
    int boneCount = 0;
    const void* source = nullptr;
    void* destination = nullptr;
    int sourceStride = 0;
    int destinationStride = 0;
    int normalOffset = 0;
    int tangentOffset = 0;
    bool hasNormals = false;
    bool hasTangents = false;
    int vertexCount = 0;
    // One 64-byte aligned block from the temporary allocator: the skin matrices, then the
    // blend weights.
    void* scratch = nullptr;
    Matrix4x4f* skinMatrices = nullptr;
    float* blendWeights = nullptr;
    int activeBlendShapeCount = 0;
    const BlendShapeData* blendShapes = nullptr;
    bool gpu = false;
    GPUSkinningInfo* gpuSkin = nullptr;

    SkinMeshInfo() = default;
    SkinMeshInfo(const SkinMeshInfo&) = delete;
    SkinMeshInfo& operator=(const SkinMeshInfo&) = delete;
    ~SkinMeshInfo() { Release(); }

    // Allocates the scratch block for boneCount matrices and activeBlendShapeCount weights
    // (nothing when both are 0) and points the matrices and weights into it.
    bool Allocate();
    void Release();
};

// Blend shapes first, then linear blend skinning into destination (the record's own when
// null). Bones per vertex other than 1, 2 and 4 deform nothing. Bone indices are trusted:
// the renderer checks the skin against its bone count before it prepares a record.
void DeformSkinnedVertices(const SkinMeshInfo& info, void* destination = nullptr);
// The job entry (data is a SkinMeshInfo); answers 0.
int DeformSkinnedVerticesJob(void* data);
// Makes DeformSkinnedVertices the device's CPU skinning (installed while the runtime runs).
void InstallSkinningRoutines();
