// The per-frame skinning pass of 64 skinned mesh renderers (2,000 vertices each, four bones per
// vertex, normals and tangents) on the ES 3.0 device, the deformation running on the job
// scheduler's workers, beside the landed four-bone kernel skinning the same 64 meshes in a
// plain loop on one thread; and the two in turn in every iteration, so that their ratio holds on a
// busy machine.
#include "BenchmarkInTurn.h"
#include "HeadlessGfxDevice.h"

#include "GfxDevice/GraphicsCaps.h"
#include "Meshes/Mesh.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "Renderers/SkinnedMeshRenderer.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/MessageHandler.h"
#include "Scene/Transform.h"

#include "Foundation/Math/Quaternion.h"
#include "Foundation/Math/SkinningKernels.h"
#include "Foundation/Math/Vector4.h"
#include "Foundation/Threads/JobScheduler.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
const int kRenderers = 64;
const int kVertices = 2000;
const int kBones = 4;

struct SkinningScene
{
    std::vector<SkinnedMeshRenderer*> renderers;
    std::vector<Mesh*> meshes;
    std::vector<Matrix4x4f> skinMatrices;   // the bones' pose, for the plain loop

    bool Make()
    {
        if (!renderers.empty())
            return true;
        if (!EnsureHeadlessGfxDevice(64, 64))
            return false;
        InitObjectRuntime();
        RegisterClass_EditorExtension();
        RegisterClass_GameObject();
        RegisterClass_Component();
        RegisterClass_Transform();
        RegisterClass_Mesh();
        RegisterClass_Renderer();
        RegisterClass_SkinnedMeshRenderer();
        RunClassRegistrations();
        CreateMessageHandler();
        RunClassInitCallbacks();
        RunClassPostInitCallbacks();
        BuildMessageTable();
        InitManagerContext();
        CreateJobScheduler();
        // At ES 3.0 the pass would hand these bone-only renderers to the GPU; what is measured
        // here is the CPU deformation on the workers.
        gGraphicsCaps.hasTransformFeedbackSkinning = false;

        const char* boneComponents[] = {"Transform", nullptr};
        SkinnedMeshRenderer::BoneArray bones;
        for (int b = 0; b < kBones; ++b)
        {
            Transform* bone = static_cast<Transform*>(CreateGameObject("Bone", boneComponents).GetTransformPtr());
            bone->SetLocalPosition(Vector3f{float(b), 0.5f, 0});
            const float angle = 0.2f * float(b + 1);
            bone->SetLocalRotation(Quaternionf{0, std::sin(angle * 0.5f), 0, std::cos(angle * 0.5f)});
            bones.push_back(PPtr<Transform>(bone));
            skinMatrices.push_back(bone->GetLocalToWorldMatrix());
        }
        std::mt19937 random(2000);
        std::uniform_real_distribution<float> value(-1, 1), weight(0, 1);
        const char* components[] = {"Transform", "SkinnedMeshRenderer", nullptr};
        for (int r = 0; r < kRenderers; ++r)
        {
            Mesh* mesh = CreateObjectFromCode<Mesh>(kDidCopyOrCreate);
            std::vector<Vector3f> positions(kVertices), normals(kVertices);
            std::vector<Vector4f> tangents(kVertices);
            std::vector<BoneInfluence> skin(kVertices);
            std::vector<int32_t> triangles;
            for (int v = 0; v < kVertices; ++v)
            {
                positions[size_t(v)] = Vector3f{value(random), value(random), value(random)};
                normals[size_t(v)] = Vector3f{0, 0, 1};
                tangents[size_t(v)] = Vector4f{1, 0, 0, 1};
                float w[4] = {weight(random), weight(random), weight(random), weight(random)};
                const float sum = w[0] + w[1] + w[2] + w[3];
                skin[size_t(v)] = {{w[0] / sum, w[1] / sum, w[2] / sum, w[3] / sum}, {0, 1, 2, 3}};
                if (v + 2 < kVertices)
                    triangles.insert(triangles.end(), {v, v + 1, v + 2});
            }
            mesh->SetVertices(positions.data(), kVertices);
            mesh->SetNormals(normals.data(), kVertices);
            mesh->SetTangents(tangents.data(), kVertices);
            mesh->SetIndicesFromScript(triangles.data(), uint32_t(triangles.size()), 0, kTopologyTriangles);
            Matrix4x4f poses[kBones];
            for (Matrix4x4f& pose : poses)
                pose.SetIdentity();
            mesh->SetBindPoses(poses, kBones);
            mesh->SetBoneWeights(skin.data(), kVertices);
            meshes.push_back(mesh);

            SkinnedMeshRenderer* renderer = CreateGameObject("Skinned", components).GetComponent<SkinnedMeshRenderer>();
            renderer->SetQuality(4);
            renderer->SetBones(bones);
            renderer->SetMesh(PPtr<Mesh>(mesh));
            renderer->NotifyBecameVisible();
            renderers.push_back(renderer);
        }
        // The first pass makes every renderer's own vertex buffer.
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1, nullptr);
        return true;
    }
};

SkinningScene& Scene()
{
    static SkinningScene s_Scene;
    return s_Scene;
}

void BM_SkinningPass64x2000_Workers_EngineVsEngine(benchmark::State& state)
{
    if (!Scene().Make())
    {
        state.SkipWithError("no headless device");
        return;
    }
    state.counters["workers"] = GetJobScheduler().GetWorkerCount();
    for (auto _ : state)
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1, nullptr);
    state.SetItemsProcessed(state.iterations() * kRenderers * kVertices);
}

// The landed kernel over the scene's meshes, into one output buffer.
void SkinWithKernel(SkinningScene& scene, std::vector<float>& out)
{
    for (Mesh* mesh : scene.meshes)
    {
        const VertexData& data = mesh->GetVertexData();
        const uint8_t* source = data.GetDataPtr() + data.GetStream(0).offset;
        SkinVerticesNEON::Bones4PositionNormalTangent(scene.skinMatrices.data(), source, source + size_t(kVertices) * 40, mesh->GetBoneWeights(4),
                                                     out.data());
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
}

void BM_SkinningKernel64x2000_OneThread(benchmark::State& state)
{
    if (!Scene().Make())
    {
        state.SkipWithError("no headless device");
        return;
    }
    std::vector<float> out(size_t(kVertices) * 10);
    for (auto _ : state)
        SkinWithKernel(Scene(), out);
    state.SetItemsProcessed(state.iterations() * kRenderers * kVertices);
}

// The pass on the workers and the kernel on one thread in turn, on the wall clock.
void BM_SkinningPassOnWorkersAndKernelOnOneThreadInTurn_EngineVsEngine(benchmark::State& state)
{
    if (!Scene().Make())
        return state.SkipWithError("no headless device");
    std::vector<float> out(size_t(kVertices) * 10);
    InTurnTimes times(&SteadyMilliseconds);
    for (auto _ : state)
        times.Run([] { SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1, nullptr); }, [&] { SkinWithKernel(Scene(), out); });
    times.Report(state);
    state.counters["workers"] = GetJobScheduler().GetWorkerCount();
}
} // namespace

BENCHMARK(BM_SkinningPass64x2000_Workers_EngineVsEngine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SkinningKernel64x2000_OneThread)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SkinningPassOnWorkersAndKernelOnOneThreadInTurn_EngineVsEngine)->Unit(benchmark::kMicrosecond);
