#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "BenchmarkInTurn.h"
#include "TestSupport/AnimatorBindingTestSupport.h"
#include "TestSupport/MotivoTestHuman.h"
#include "TestSupport/SceneRuntime.h"

#include "Animation/AnimationClip.h"
#include "Animation/Motion.h"
#include "Animator/Animator.h"
#include "Animator/AnimatorController.h"
#include "Animator/AnimatorManager.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Threads/CurrentThread.h"
#include "Foundation/Threads/JobScheduler.h"
#include "Motivo/BlendTree/BlendTree.h"
#include "Motivo/Clip/ClipMuscle.h"
#include "Motivo/Controller/HumanAvatarSteps.h"
#include "Motivo/Human/HumanPose.h"
#include "Motivo/Controller/ControllerConstant.h"
#include "Motivo/Controller/ControllerRuntime.h"
#include "Motivo/Memory/ChainedAllocator.h"
#include "Motivo/StateMachine/StateMachine.h"
#include "Motivo/Values/ValueArray.h"
#include "ObjectModel/ClassRegistry.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"

using namespace animator_test;

namespace
{
const int kAnimators = 500;
const int kBones = 8;          // each animator's hierarchy: a root and a chain of eight bones
const float kStep = 1.0f / 60.0f;

std::string BonePath(int bone)
{
    std::string path;
    for (int b = 0; b <= bone; ++b)
        path += (b ? "/Bone" : "Bone") + std::to_string(b);
    return path;
}

// Layer 0 plays clip 0 (every bone's position and rotation); layer 1 overrides at half weight
// with clip 1 (the same curves, other values). Each layer's one state loops its clip.
motivo::ControllerConstant* BuildTwoLayerConstant(motivo::memory::Allocator& allocator)
{
    const uint32_t kind = motivo::kFloatType;
    motivo::ValueArrayConstant* values = motivo::BuildValueArrayConstant(&kind, 1, allocator);
    values->m_ValueArray[0].m_ID = Crc("Speed");
    motivo::ValueArray* defaults = motivo::BuildValueArray(*values, allocator);
    motivo::StateMachineConstant* machines[2];
    motivo::LayerConstant* layers[2];
    for (uint32_t l = 0; l < 2; ++l)
    {
        const motivo::BlendTreeConstant* tree = motivo::CreateSingleClipBlendTree(l, allocator);
        const std::string name = l ? "Wave" : "Idle";
        const motivo::StateConstant* state = motivo::CreateStateConstant(nullptr, 0, Crc(name.c_str()), Crc(("Layer." + name).c_str()), 0, 1.0f,
                                                                         0.0f, true, true, false, &tree, 1, allocator);
        machines[l] = motivo::CreateStateMachineConstant(&state, 1, 0, nullptr, 0, 1, allocator);
        layers[l] = motivo::BuildLayerConstant(l, 0, allocator);
        layers[l]->m_DefaultWeight = l == 0 ? 1.0f : 0.5f;
        layers[l]->m_Binding = Crc(l ? "Top" : "Base");
    }
    return motivo::BuildControllerConstant(2, layers, 2, machines, values, defaults, allocator);
}

ClipSpec BoneClip(float offset)
{
    ClipSpec spec;
    for (int b = 0; b < kBones; ++b)
        spec.bindings.push_back(TransformCurve(Crc(BonePath(b).c_str()), 1));
    for (int b = 0; b < kBones; ++b)
        spec.bindings.push_back(TransformCurve(Crc(BonePath(b).c_str()), 2));
    for (int b = 0; b < kBones; ++b)
        spec.constants.insert(spec.constants.end(), {offset, 1.0f, 0.0f});
    for (int b = 0; b < kBones; ++b)
    {
        const float angle = 0.1f * float(b) + offset;
        spec.constants.insert(spec.constants.end(), {0.0f, std::sin(angle), 0.0f, std::cos(angle)});
    }
    return spec;
}

struct Scene
{
    explicit Scene(int count = kAnimators)
    {
        // The heaps the player routes its allocations to, rather than the start-up fallback heap.
        SetCurrentThreadAsMainThread();
        MemoryThreadInitialize();
        StartSceneRuntime({&RegisterClass_Transform, &RegisterClass_Behaviour, &RegisterClass_Motion, &RegisterClass_AnimationClip,
                           &RegisterClass_RuntimeAnimatorController, &RegisterClass_AnimatorController, &RegisterClass_Animator});
        const std::string path = "/tmp/animator-benchmark-" + std::to_string(getpid());
        controller = LoadController(ControllerData("Rig", BuildTwoLayerConstant(constants), {{Crc("Base"), "Base"}, {Crc("Top"), "Top"}}, {2, 3}),
                                    {BoneClip(0.0f), BoneClip(1.0f)}, path);
        unlink(path.c_str());
        for (int a = 0; a < count; ++a)
        {
            Transform* root = MakeTransform(("Rig" + std::to_string(a)).c_str(), nullptr);
            Transform* parent = root;
            for (int b = 0; b < kBones; ++b)
                parent = MakeTransform(("Bone" + std::to_string(b)).c_str(), parent);
            const char* names[] = {"Animator", nullptr};
            AddComponentsByName(root->GetGameObject(), names);
            Animator* animator = root->GetComponent<Animator>();
            animator->SetController(controller);
            animators.push_back(animator);
        }
    }
    ~Scene()
    {
        if (HasJobScheduler())
            DestroyJobScheduler();
        StopSceneRuntime();
    }
    // Every animator bound and written: the benchmark measures passes, not binding.
    bool Ready()
    {
        UpdateAnimators(animators.data(), uint32_t(animators.size()), kStep, true, true, 0.0f);
        for (Animator* animator : animators)
            if (!animator->IsBound())
                return false;
        return controller != nullptr;
    }
    motivo::memory::ChainedAllocator constants{1 << 16};
    AnimatorController* controller = nullptr;
    std::vector<Animator*> animators;
};

// In turn, wall time of each side: the passes with the process's scheduler as the player makes it
// (a worker per processor the process may run on beyond the caller's; its start and stop between
// the sides, untimed), then the same passes with no scheduler, so every animator's
// jobs run one after the other on the calling thread.
void BM_FiveHundredAnimatorsJobThreadsAndOneThread_EngineVsEngine(benchmark::State& state)
{
    Scene scene;
    if (!scene.Ready())
    {
        state.SkipWithError("the animators did not bind");
        return;
    }
    const auto passes = [&] {
        UpdateAnimators(scene.animators.data(), uint32_t(scene.animators.size()), kStep, true, true, 0.0f);
        benchmark::ClobberMemory();
    };
    InTurnTimes times(&SteadyMilliseconds);
    for (auto _ : state)
    {
        CreateJobScheduler();
        times.Run(passes, [] {});
        DestroyJobScheduler();
        times.Run([] {}, passes);
    }
    times.Report(state);
    state.SetItemsProcessed(int64_t(state.iterations()) * kAnimators * 2);
}
BENCHMARK(BM_FiveHundredAnimatorsJobThreadsAndOneThread_EngineVsEngine)->UseRealTime();

const int kRecordedFrames = 1000;

// The scene's one animator, bound and recording into a ring of 1,000 frames.
Animator* StartRecording(benchmark::State& state, Scene& scene)
{
    if (!scene.Ready())
    {
        state.SkipWithError("the animator did not bind");
        return nullptr;
    }
    scene.animators[0]->StartRecording(kRecordedFrames);
    return scene.animators[0];
}

// One animator of the two-layer controller recording 1,000 frames into a ring of 1,000: each
// frame its whole memory written as one image into an allocation of its own (the oldest given
// back).
void BM_RecordingAThousandFrames(benchmark::State& state)
{
    Scene scene(1);
    Animator* recording = StartRecording(state, scene);
    if (recording == nullptr)
        return;
    Animator& animator = *recording;
    for (auto _ : state)
    {
        for (int f = 0; f < kRecordedFrames; ++f)
            animator.RecordFrame(kStep);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRecordedFrames);
    state.counters["image bytes"] = double(animator.GetMemoryBlobSize());
}
BENCHMARK(BM_RecordingAThousandFrames);

// Baseline: the same 1,000 images copied with memcpy into buffers allocated beforehand.
void BM_CopyingAThousandImages(benchmark::State& state)
{
    Scene scene(1);
    Animator* recording = StartRecording(state, scene);
    if (recording == nullptr)
        return;
    Animator& animator = *recording;
    const size_t size = animator.GetMemoryBlobSize();
    std::vector<unsigned char> frames(size * kRecordedFrames);
    for (auto _ : state)
    {
        for (int f = 0; f < kRecordedFrames; ++f)
            std::memcpy(frames.data() + size * size_t(f), animator.GetAvatarMemory(), size);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRecordedFrames);
}
BENCHMARK(BM_CopyingAThousandImages);
// ---- The human write pass: 100 humanoids over one shared avatar, each retargeted (muscles to
// bones, feet stabilised), its goals applied (both feet held, the right hand on a goal) and its
// human skeleton written into its avatar pose: one job per humanoid and step, as the animator
// manager's write pass runs them.
const int kHumanoids = 100;

struct Humanoid
{
    motivo::AvatarInput* input;
    motivo::AvatarMemory* memory;
    motivo::AvatarWorkspace* workspace;
    motivo::AvatarOutput* output;
};

struct Humanoids
{
    Humanoids()
    {
        SetCurrentThreadAsMainThread();
        MemoryThreadInitialize();
        avatar = figure.MakeAvatar();
        controller.m_LayerCount = 1;
        motivo::HumanPoseInit(pose);
        const std::pair<int, float> cheer[] = {{1, 0.2f}, {9, 0.3f}, {21, 0.2f}, {29, 0.25f}, {45, 0.9f}, {46, 0.3f}, {48, 0.5f}, {50, 0.6f}};
        for (const auto& [muscle, value] : cheer)
            pose.m_DoFArray[muscle] = value;
        pose.m_RootX.t = {0.0f, 1.0f, 0.0f, 0.0f};
        pose.m_GoalArray[3].m_X.t = {-0.5f, 1.6f, 0.3f, 0.0f};
        pose.m_GoalArray[3].m_WeightT = 1.0f;
        motivo::memory::Allocator& allocator = *figure.allocator;
        for (int h = 0; h < kHumanoids; ++h)
        {
            Humanoid one{motivo::BuildAvatarInput(allocator), motivo::BuildAvatarMemory(allocator), motivo::BuildAvatarWorkspace(*avatar, allocator),
                         motivo::BuildAvatarOutput(*avatar, false, allocator)};
            one.input->m_DeltaTime = kStep;
            one.input->m_StabilizeFeet = true;
            one.memory->m_FirstEval = false;
            one.memory->m_AvatarX.t = {float(h % 10), 0.0f, float(h / 10), 0.0f};
            one.workspace->m_FootIKRequested = true;
            humanoids.push_back(one);
        }
    }
    ~Humanoids()
    {
        if (HasJobScheduler())
            DestroyJobScheduler();
    }

    motivo_test::HumanFigure figure;
    motivo::AvatarConstant* avatar = nullptr;
    motivo::ControllerConstant controller;
    motivo::HumanPose pose;
    std::vector<Humanoid> humanoids;
    std::vector<void*> jobData;
};

Humanoids* gHumanoids = nullptr;

int RetargetHumanoid(void* data)
{
    Humanoid& h = *static_cast<Humanoid*>(data);
    *h.output->m_MassCenterPose = gHumanoids->pose;
    *h.output->m_BlendedPose = gHumanoids->pose;
    h.workspace->m_NewAvatarX = h.memory->m_AvatarX;
    motivo::EvaluateAvatarIK(*gHumanoids->avatar, *h.input, *h.output, *h.memory, *h.workspace, &gHumanoids->controller);
    return 0;
}

int SolveAndWriteHumanoid(void* data)
{
    Humanoid& h = *static_cast<Humanoid*>(data);
    h.output->m_BlendedPose->m_GoalArray[3] = gHumanoids->pose.m_GoalArray[3];
    motivo::ApplyHumanGoals(*gHumanoids->avatar, *h.input, *h.output, *h.memory, *h.workspace, &gHumanoids->controller);
    motivo::WriteHumanSkeletonPose(*gHumanoids->avatar, *h.input, *h.output, *h.memory, *h.workspace);
    return 0;
}

// One step's humanoids in as many contiguous slices as there are threads (the workers and the
// caller, which runs the slices left when it finishes the group): a job is a slice's worth, not
// one humanoid's, so the hand-off is paid once per thread.
struct HumanoidSlice
{
    Humanoid* first;
    size_t count;
    JobScheduler::JobFunction job;
};

int RunHumanoidSlice(void* data)
{
    const HumanoidSlice& slice = *static_cast<const HumanoidSlice*>(data);
    for (size_t i = 0; i < slice.count; ++i)
        slice.job(slice.first + i);
    return 0;
}

void RunHumanoidStep(std::vector<Humanoid>& humanoids, JobScheduler::JobFunction job)
{
    const int threads = HasJobScheduler() ? GetJobScheduler().GetWorkerCount() + 1 : 1;
    const int group = threads > 1 ? GetJobScheduler().ReserveGroup(threads) : -1;
    if (group < 0)
    {
        for (Humanoid& h : humanoids)
            job(&h);
        return;
    }
    std::vector<HumanoidSlice> slices(static_cast<size_t>(threads));
    for (int t = 0; t < threads; ++t)
    {
        const size_t begin = humanoids.size() * size_t(t) / size_t(threads), end = humanoids.size() * size_t(t + 1) / size_t(threads);
        slices[size_t(t)] = HumanoidSlice{humanoids.data() + begin, end - begin, job};
        GetJobScheduler().AddJobToGroup(group, &RunHumanoidSlice, &slices[size_t(t)], nullptr);
    }
    GetJobScheduler().FinishGroup(group);
}

void RunHumanWritePass(benchmark::State& state, bool jobThreads)
{
    Humanoids humanoids;
    gHumanoids = &humanoids;
    if (jobThreads)
        CreateJobScheduler();
    for (auto _ : state)
    {
        RunHumanoidStep(humanoids.humanoids, &RetargetHumanoid);
        RunHumanoidStep(humanoids.humanoids, &SolveAndWriteHumanoid);
        benchmark::ClobberMemory();
    }
    gHumanoids = nullptr;
    state.SetItemsProcessed(int64_t(state.iterations()) * kHumanoids);
}

void BM_HundredHumanoidsWritePassOnJobThreads_EngineVsEngine(benchmark::State& state)
{
    RunHumanWritePass(state, true);
}
BENCHMARK(BM_HundredHumanoidsWritePassOnJobThreads_EngineVsEngine)->UseRealTime();

// Baseline: the same steps one humanoid after the other on the calling thread.
void BM_HundredHumanoidsWritePassInOneThread(benchmark::State& state)
{
    RunHumanWritePass(state, false);
}
BENCHMARK(BM_HundredHumanoidsWritePassInOneThread)->UseRealTime();
} // namespace
