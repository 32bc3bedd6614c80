// 10,000 vertices (position, normal, tangent) skinned by 4 of 32 bones each: by transform
// feedback on the ES 3.0 device (pose upload, the skinning pass and its completion) beside the
// CPU skinning kernel over the same data.
#include "HeadlessGfxDevice.h"

#include "GfxDevice/GLES30/TransformFeedbackSkinningGLES30.h"
#include "GfxDevice/VBO.h"
#include "VertexData/VertexData.h"

#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Quaternion.h"
#include "Foundation/Math/SkinningKernels.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace
{
const int kSkinVertices = 10000;
const int kSkinBones = 32;
// Position takes 3 floats, normal 3 and tangent 4, so a vertex is 10 floats or 40 bytes, packed in
// that order.
const int kSkinFloats = 10;

struct SkinScene
{
    std::vector<float> source;
    std::vector<BoneInfluence> influences;
    std::vector<Matrix4x4f> bones;

    SkinScene()
    {
        // The fixed seed gives the same bones and vertices on each run, so timings can be compared
        // between runs.
        std::mt19937 random(3);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        for (int b = 0; b < kSkinBones; ++b)
        {
            // Sine and cosine of one angle keep the quaternion at unit length. It turns about y by
            // twice the angle, so by at most 0.6 radians.
            const float angle = 0.3f * unit(random);
            Matrix4x4f m;
            m.MakePositionRotationScale(Vector3f{unit(random), unit(random), unit(random)}, Quaternionf{0, std::sin(angle), 0, std::cos(angle)},
                                        Vector3f{1, 1, 1});
            bones.push_back(m);
        }
        for (int v = 0; v < kSkinVertices; ++v)
        {
            source.insert(source.end(), {unit(random), unit(random), unit(random), 0, 1, 0, 1, 0, 0, 1});
            BoneInfluence influence;
            for (int i = 0; i < 4; ++i)
            {
                // Four weights of 0.25 add up to 1. The bones are drawn independently, so a vertex
                // may name the same bone twice.
                influence.weight[i] = 0.25f;
                influence.boneIndex[i] = int(random() % kSkinBones);
            }
            influences.push_back(influence);
        }
    }
};

SkinScene& Scene()
{
    // Built on the first call and then shared, so both benchmarks skin identical data whichever
    // runs first.
    static SkinScene scene;
    return scene;
}
} // namespace

void BM_Skin10kVertices4Bones_GPU_EngineVsEngine(benchmark::State& state)
{
    if (!EnsureHeadlessGfxDevice(64, 64))
    {
        state.SkipWithError("no headless GL context");
        return;
    }
    GfxDevice& device = GetGfxDevice();
    SkinScene& scene = Scene();
    VBO* target = device.CreateVBO();
    VertexData data;
    data.Resize(kSkinVertices, kVertexChannelMaskPosition | kVertexChannelMaskNormal | kVertexChannelMaskTangent, VertexData::kStreamsLayoutSplit,
                VertexData::kChannelsLayoutFull);
    std::memset(data.GetDataPtr(), 0, data.GetDataSize());
    target->SetVertexData(data);
    GPUSkinningInfo* info = device.CreateGPUSkinningInfo();
    if (!info)
    {
        // Nothing else frees the buffer, so this early exit has to delete it too.
        device.DeleteVBO(target);
        state.SkipWithError("no GPU skinning on this device");
        return;
    }
    info->SetVertexCount(kSkinVertices);
    info->SetChannelMask(kVertexChannelMaskPosition | kVertexChannelMaskNormal | kVertexChannelMaskTangent);
    info->SetStride(kSkinFloats * 4);
    info->SetBonesPerVertex(4);
    info->SetDestVBO(target);
    // Source vertices and influences are handed over once, outside the timed loop; each iteration
    // pays only for the pose, the pass and the wait.
    device.UpdateSkinSourceData(info, scene.source.data(), scene.influences.data(), true);
    // The pose is read as one run of floats through all 32 matrices, which relies on the vector's
    // contiguous storage and on its not being resized while the loop runs.
    const float* pose = scene.bones[0].m_Data;
    for (auto _ : state)
    {
        device.UpdateSkinBonePoses(info, kSkinBones, pose);
        device.SkinOnGPU(info, true);
        // Waits for the GPU to finish; without it the loop would time little more than issuing the
        // commands.
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kSkinVertices);
    device.DeleteGPUSkinningInfo(info);
    device.DeleteVBO(target);
}
BENCHMARK(BM_Skin10kVertices4Bones_GPU_EngineVsEngine)->Unit(benchmark::kMicrosecond);

void BM_Skin10kVertices4Bones_CPUKernel(benchmark::State& state)
{
    SkinScene& scene = Scene();
    std::vector<float> out(scene.source.size());
    for (auto _ : state)
    {
        // The kernel takes the source as a begin and end pointer, here 100,000 floats apart, and
        // the output has room for as many.
        SkinVerticesNEON::Bones4PositionNormalTangent(scene.bones.data(), scene.source.data(), scene.source.data() + scene.source.size(),
                                                      scene.influences.data(), out.data());
        benchmark::DoNotOptimize(out.data());
        // Together with the line before, makes the compiler treat the output as used, so the
        // skinning can't be optimised away.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSkinVertices);
}
BENCHMARK(BM_Skin10kVertices4Bones_CPUKernel)->Unit(benchmark::kMicrosecond);
