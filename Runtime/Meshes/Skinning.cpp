// CPU deformation of skinned meshes: blend shapes, then 1, 2 or 4 bones per vertex.
#include "Meshes/Skinning.h"

#include "Meshes/BlendShapes.h"

#include "GfxDevice/DeviceBatching.h"

#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/SkinningKernels.h"
#include "Foundation/Memory/Allocation.h"

#include <cstring>

// Turns source vertices into deformed ones, using scratch memory for bone matrices and shape
// weights that is held by the same record as the inputs. DeformSkinnedVertices chooses between a
// plain copy, blend shapes alone, bones alone, or shapes into a temporary buffer followed by
// bones. The bone step prefers a vectorised kernel when the vertex layout is dense and otherwise
// runs a portable loop. Callers allocate the scratch, fill it, deform, and then release it; the
// same deform and release steps are also offered as a routine table and, for deforming, a job
// function.
bool SkinMeshInfo::Allocate()
{
    Release();
    // One block serves both arrays: 10 bones and 3 shapes take 10 * 64 + 3 * 4 = 652 bytes.
    // Negative counts are treated as zero.
    const size_t bytes = size_t(boneCount > 0 ? boneCount : 0) * sizeof(Matrix4x4f) +
                         size_t(activeBlendShapeCount > 0 ? activeBlendShapeCount : 0) * sizeof(float);
    // Having nothing to allocate counts as success, with all three pointers left null by Release.
    if (bytes == 0)
        return true;
    scratch = ORBEL_MALLOC_ALIGNED(kMemTempAlloc, bytes, 64);
    if (!scratch)
        return false;
    skinMatrices = boneCount > 0 ? static_cast<Matrix4x4f*>(scratch) : nullptr;
    // The weights start right after the matrices, at byte 640 for 10 bones. Putting the matrices
    // first gives them the block's 64-byte alignment.
    blendWeights = activeBlendShapeCount > 0 ? reinterpret_cast<float*>(static_cast<uint8_t*>(scratch) + size_t(boneCount > 0 ? boneCount : 0) * sizeof(Matrix4x4f))
                                             : nullptr;
    return true;
}

// Both array pointers lie inside the scratch block, so they are cleared with it and never freed on
// their own. A second call finds null and frees nothing.
void SkinMeshInfo::Release()
{
    if (scratch)
        ORBEL_FREE(kMemTempAlloc, scratch);
    scratch = nullptr;
    skinMatrices = nullptr;
    blendWeights = nullptr;
}

namespace
{
// The blended upper three rows of one vertex's matrix, in column-major order, with the
// weighted sums taken in influence order.
template <int Bones>
void BlendSkinMatrix(const Matrix4x4f* bones, const uint8_t* record, float m[16]);

// A one-bone record is a bare index with no weight, so the matrix is taken whole. Copying the
// record out with memcpy avoids any demand on its alignment.
template <>
void BlendSkinMatrix<1>(const Matrix4x4f* bones, const uint8_t* record, float m[16])
{
    int32_t index;
    std::memcpy(&index, record, sizeof(index));
    std::memcpy(m, bones[index].m_Data, sizeof(float) * 16);
}

template <>
void BlendSkinMatrix<2>(const Matrix4x4f* bones, const uint8_t* record, float m[16])
{
    BoneInfluence2 in;
    std::memcpy(&in, record, sizeof(in));
    const float* a = bones[in.boneIndex[0]].m_Data;
    const float* b = bones[in.boneIndex[1]].m_Data;
    for (int e = 0; e < 16; ++e)
        m[e] = a[e] * in.weight[0] + b[e] * in.weight[1];
}

template <>
void BlendSkinMatrix<4>(const Matrix4x4f* bones, const uint8_t* record, float m[16])
{
    BoneInfluence in;
    std::memcpy(&in, record, sizeof(in));
    const float* a = bones[in.boneIndex[0]].m_Data;
    const float* b = bones[in.boneIndex[1]].m_Data;
    const float* c = bones[in.boneIndex[2]].m_Data;
    const float* d = bones[in.boneIndex[3]].m_Data;
    // The brackets fix the order of the additions, since floating-point sums can differ in the
    // last bits when regrouped. Weights are used as given and not rescaled to add up to 1.
    for (int e = 0; e < 16; ++e)
        m[e] = ((a[e] * in.weight[0] + b[e] * in.weight[1]) + c[e] * in.weight[2]) + d[e] * in.weight[3];
}

template <int Bones>
constexpr size_t InfluenceSize()
{
    // Has to match the record type that the BlendSkinMatrix of the same bone count reads, as it is
    // the step from one vertex's influences to the next.
    return Bones == 1 ? sizeof(int32_t) : Bones == 2 ? sizeof(BoneInfluence2) : sizeof(BoneInfluence);
}

// Uses only the 3x3 part, so the translation in m[12] to m[14] does not affect directions. The
// result is not normalised: a matrix that scales by 2 doubles the length.
void SkinTransformDirection(const float m[16], const uint8_t* source, uint8_t* destination)
{
    float s[3], d[3];
    std::memcpy(s, source, sizeof(s));
    for (int r = 0; r < 3; ++r)
        d[r] = (m[r] * s[0] + m[4 + r] * s[1]) + m[8 + r] * s[2];
    std::memcpy(destination, d, sizeof(d));
}

// The portable kernel: any stride and channel offsets, and tangents with or without normals
// (tangent w copied).
template <int Bones>
void SkinPortable(const SkinMeshInfo& info, const void* sourceVertices, void* destination)
{
    const uint8_t* src = static_cast<const uint8_t*>(sourceVertices);
    uint8_t* dst = static_cast<uint8_t*>(destination);
    const uint8_t* record = static_cast<const uint8_t*>(info.influences);
    const Matrix4x4f* bones = info.skinMatrices;
    for (int v = 0; v < info.vertexCount; ++v)
    {
        float m[16];
        BlendSkinMatrix<Bones>(bones, record, m);
        float p[3], out[3];
        std::memcpy(p, src, sizeof(p));
        // Row r of the column-major matrix is m[r], m[4 + r], m[8 + r] and m[12 + r], the last
        // being the translation. The position is read from offset 0 of each vertex.
        for (int r = 0; r < 3; ++r)
            out[r] = ((m[r] * p[0] + m[4 + r] * p[1]) + m[8 + r] * p[2]) + m[12 + r];
        std::memcpy(dst, out, sizeof(out));
        if (info.hasNormals)
            SkinTransformDirection(m, src + info.normalOffset, dst + info.normalOffset);
        if (info.hasTangents)
        {
            SkinTransformDirection(m, src + info.tangentOffset, dst + info.tangentOffset);
            // The fourth tangent component sits 12 bytes in, after the three floats transformed
            // above.
            std::memcpy(dst + info.tangentOffset + 12, src + info.tangentOffset + 12, sizeof(float));
        }
        src += info.sourceStride;
        dst += info.destinationStride;
        record += InfluenceSize<Bones>();
    }
}

// The vectorised kernels take dense vertices: position, then normal, then tangent.
SkinVerticesFunction SelectDenseKernel(const SkinMeshInfo& info)
{
    SkinVerticesFunction kernel = SkinVerticesNEON::Select(info.bonesPerVertex, info.hasNormals, info.hasTangents);
    if (!kernel)
        return nullptr;
    // A vertex is 3 floats of position, plus 3 of normal, plus 4 of tangent, giving strides of 12,
    // 24 or 40 bytes. Position and normal in a 32-byte stride therefore go to the portable loop.
    const int floats = info.hasTangents ? 10 : info.hasNormals ? 6 : 3;
    const bool dense = info.sourceStride == floats * 4 && info.destinationStride == info.sourceStride &&
                       (!info.hasNormals || info.normalOffset == 12) && (!info.hasTangents || info.tangentOffset == 24);
    return dense ? kernel : nullptr;
}

void SkinRecordVertices(const SkinMeshInfo& info, const void* source, void* destination)
{
    // Without matrices or influences the destination is left unwritten.
    if (info.vertexCount <= 0 || !info.skinMatrices || !info.influences)
        return;
    if (SkinVerticesFunction kernel = SelectDenseKernel(info))
    {
        const uint8_t* begin = static_cast<const uint8_t*>(source);
        // The kernel takes an end pointer instead of a vertex count, so the end is computed in
        // size_t from stride times count.
        kernel(info.skinMatrices, begin, begin + size_t(info.sourceStride) * size_t(info.vertexCount), info.influences, destination);
        return;
    }
    switch (info.bonesPerVertex)
    {
        case 1: SkinPortable<1>(info, source, destination); break;
        case 2: SkinPortable<2>(info, source, destination); break;
        case 4: SkinPortable<4>(info, source, destination); break;
        default: break;
    }
}

void SkinMeshRoutine(const SkinMeshInfo& info, void* output) { DeformSkinnedVertices(info, output); }
// The routine signature passes the record as const, but Release clears its pointers, so the record
// behind the reference must be a modifiable object.
void ReleaseSkinScratchRoutine(const SkinMeshInfo& info) { const_cast<SkinMeshInfo&>(info).Release(); }
const SkinningRoutines kMeshSkinningRoutines = {SkinMeshRoutine, ReleaseSkinScratchRoutine};
}

// An explicit destination takes priority over the one stored in the record. With neither, or with
// no source or vertices, nothing is written.
void DeformSkinnedVertices(const SkinMeshInfo& info, void* destination)
{
    if (!destination)
        destination = info.destination;
    if (!destination || !info.source || info.vertexCount <= 0)
        return;
    const size_t bytes = size_t(info.sourceStride) * size_t(info.vertexCount);
    const bool bones = info.boneCount > 0;
    // All three must hold; shapes that lack weights or shape data are treated as absent and the
    // other paths still run.
    const bool shapes = info.activeBlendShapeCount > 0 && info.blendShapes && info.blendWeights;
    if (!bones && !shapes)
    {
        // Whole vertices are copied at the source stride, so the destination needs room for that
        // many bytes.
        std::memcpy(destination, info.source, bytes);
        return;
    }
    if (!shapes)
    {
        SkinRecordVertices(info, info.source, destination);
        return;
    }
    BlendShapeVertexInput input;
    input.source = info.source;
    input.stride = info.sourceStride;
    input.normalOffset = info.normalOffset;
    input.tangentOffset = info.tangentOffset;
    input.updateNormals = info.hasNormals;
    input.updateTangents = info.hasTangents;
    input.vertexCount = uint32_t(info.vertexCount);
    input.weights = info.blendWeights;
    input.weightCount = info.activeBlendShapeCount;
    input.shapes = info.blendShapes;
    if (!bones)
    {
        ApplyBlendShapes(input, destination);
        return;
    }
    // The temporary keeps the source's stride and offsets, so the bone step can read it with the
    // same record. If the allocation fails, the destination stays as it was.
    void* blended = ORBEL_MALLOC_ALIGNED(kMemTempAlloc, bytes, 16);
    if (!blended)
        return;
    ApplyBlendShapes(input, blended);
    SkinRecordVertices(info, blended, destination);
    ORBEL_FREE(kMemTempAlloc, blended);
}

// The record and the buffers it points to must outlive the job. The return value is 0 whether or
// not any vertices were written.
int DeformSkinnedVerticesJob(void* data)
{
    DeformSkinnedVertices(*static_cast<const SkinMeshInfo*>(data));
    return 0;
}

// Passes the address of a table with static lifetime, so the pointer stays valid after this call.
void InstallSkinningRoutines() { SetSkinningRoutines(&kMeshSkinningRoutines); }
