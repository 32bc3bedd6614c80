#include <benchmark/benchmark.h>

#include "BenchmarkInTurn.h"

#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "Motivo/AnimationSet/AnimationSet.h"
#include "Motivo/Avatar/AvatarConstant.h"
#include "Motivo/BlendTree/BlendTree.h"
#include "Motivo/Clip/ClipEvaluation.h"
#include "Motivo/Clip/ClipMuscle.h"
#include "Motivo/Controller/ControllerConstant.h"
#include "Motivo/Controller/ControllerEvaluation.h"
#include "Motivo/Controller/ControllerRuntime.h"
#include "Motivo/Memory/ChainedAllocator.h"
#include "Motivo/StateMachine/StateMachine.h"
#include "Motivo/Values/ValueArray.h"
#include "TestSupport/MotivoTestClips.h"

using namespace motivo;
using namespace motivo_test;

namespace
{
const int kClips = 8;         // four per layer
const int kCurves = 30;       // float curves, every clip animates all of them
const int kFrames = 31;       // one second at 30 frames a second
const float kSampleRate = 30.0f;
const int kSteps = 1000;      // evaluations of 1/60 s each
const float kStep = 1.0f / 60.0f;
const float kBlend = 1.25f;   // the blend parameter: leaves 1 and 2 of each layer at 0.75 and 0.25
const float kLayerWeight = 0.5f;
const uint32_t kBlendParameter = 7;

float Sample(int clip, int curve, int frame)
{
    return std::sin(0.21f * float(frame) + 0.37f * float(curve) + 1.3f * float(clip));
}

// A two-layer controller (layer 1 overrides at half weight), each layer's only state a 1D
// blend over four clips, with its animator's records.
struct Fixture
{
    Fixture()
    {
        const std::vector<uint32_t> kinds(kCurves, kFloatType);
        values = BuildValueArrayConstant(kinds.data(), kCurves, constants);
        for (uint32_t i = 0; i < uint32_t(kCurves); ++i)
            values->m_ValueArray[i].m_ID = 100 + i;
        defaults = BuildValueArray(*values, constants);
        const uint32_t parameterKind = kFloatType;
        parameters = BuildValueArrayConstant(&parameterKind, 1, constants);
        parameters->m_ValueArray[0].m_ID = kBlendParameter;
        parameterDefaults = BuildValueArray(*parameters, constants);
        parameterDefaults->m_FloatValues[0] = kBlend;

        set.m_ClipCount = kClips;
        set.m_ClipArray = CreateAnimationSetClips(constants, kClips, 8);
        set.m_MaxBlendCount = 4;
        set.m_LayerCount = 2;
        set.m_ValueConstant = values;
        set.m_IntValueStride = 4;
        int16_t* map = static_cast<int16_t*>(constants.Allocate(2 * kCurves, 2));
        for (int c = 0; c < kCurves; ++c)
            map[c] = int16_t(c);
        for (int k = 0; k < kClips; ++k)
        {
            DenseSpec dense;
            dense.frameCount = kFrames;
            dense.curveCount = kCurves;
            dense.sampleRate = kSampleRate;
            for (int f = 0; f < kFrames; ++f)
                for (int c = 0; c < kCurves; ++c)
                    dense.samples.push_back(Sample(k, c, f));
            clips.emplace_back(new TestClip({}, 0, dense, {}));
            ClipMuscleConstant* muscle = CreateClipMuscleConstant(constants);
            muscle->m_Clip.Set(&clips.back()->Get());
            muscle->m_StopTime = float(kFrames - 1) / kSampleRate;
            muscle->m_LoopTime = true;
            set.m_ClipArray[k].m_Clip = muscle;
            set.m_ClipArray[k].m_ClipIndex = k;
            set.m_ClipArray[k].m_FloatIndexArray = map;
        }
        for (int l = 0; l < 2; ++l)
        {
            ValueMask* mask = BuildValueMask(*values, constants);
            FillValueMask(*mask, true);
            masks[l] = mask;
            const BlendTreeConstant* tree = BlendOverFour(uint32_t(4 * l));
            const StateConstant* state = CreateStateConstant(nullptr, 0, 10 + l, 20 + l, 0, 1.0f, 0.0f, false, true, false, &tree, 1, constants);
            machines[l] = CreateStateMachineConstant(&state, 1, 0, nullptr, 0, 1, constants);
            layers[l] = BuildLayerConstant(uint32_t(l), 0, constants);
            layers[l]->m_DefaultWeight = l == 0 ? 1.0f : kLayerWeight;
        }
        set.m_LayerMasks = masks;
        controller = BuildControllerConstant(2, layers, 2, machines, parameters, parameterDefaults, constants);
        setMemory = CreateAnimationSetMemory(set, false, constants);

        bindings.m_ValueConstant = values;
        bindings.m_DefaultValues = defaults;
        bindings.m_AvatarConstant = &avatar;
        bindings.m_ControllerConstant = controller;
        bindings.m_AnimationSet = &set;
        input = BuildAvatarInput(constants);
        memory = BuildAvatarMemory(constants);
        workspace = BuildAvatarWorkspace(avatar, constants);
        output = BuildAvatarOutput(avatar, true, constants);
        output->m_DynamicValues = BuildValueArray(*values, constants);
        memory->m_ControllerMemory.Set(BuildControllerMemory(*controller, avatar, *values, constants));
        workspace->m_ControllerWorkspace = BuildControllerWorkspace(*controller, avatar, set, *values, constants);
        input->m_DeltaTime = kStep;
    }
    template<class T> T* New() { return new (constants.Allocate(sizeof(T), 4)) T(); }
    BlendTreeConstant* BlendOverFour(uint32_t firstClipID)
    {
        BlendTreeNodeConstant* root = New<BlendTreeNodeConstant>();
        root->m_BlendEventID = kBlendParameter;
        Blend1dData* data = New<Blend1dData>();
        float* thresholds = static_cast<float*>(constants.Allocate(16, 4));
        uint32_t* children = static_cast<uint32_t*>(constants.Allocate(16, 4));
        for (uint32_t i = 0; i < 4; ++i)
            thresholds[i] = float(i), children[i] = i + 1;
        data->m_ChildThresholdCount = 4;
        data->m_ChildThresholdArray.Set(thresholds);
        root->m_Blend1dData.Set(data);
        root->m_ChildCount = 4;
        root->m_ChildIndices.Set(children);
        OffsetPtr<BlendTreeNodeConstant>* links = static_cast<OffsetPtr<BlendTreeNodeConstant>*>(constants.Allocate(8 * 5, 4));
        new (&links[0]) OffsetPtr<BlendTreeNodeConstant>(), links[0].Set(root);
        for (uint32_t i = 0; i < 4; ++i)
        {
            BlendTreeNodeConstant* leaf = New<BlendTreeNodeConstant>();
            leaf->m_ClipID = firstClipID + i + 1;
            leaf->m_Duration = 1.0f;
            new (&links[i + 1]) OffsetPtr<BlendTreeNodeConstant>(), links[i + 1].Set(leaf);
        }
        BlendTreeConstant* tree = New<BlendTreeConstant>();
        tree->m_NodeCount = 5;
        tree->m_NodeArray.Set(links);
        return tree;
    }

    memory::ChainedAllocator constants{1 << 16};
    ValueArrayConstant* values;
    ValueArray* defaults;
    ValueArrayConstant* parameters;
    ValueArray* parameterDefaults;
    std::vector<std::unique_ptr<TestClip>> clips;
    ValueMask* masks[2];
    StateMachineConstant* machines[2];
    LayerConstant* layers[2];
    AvatarConstant avatar;
    AnimationSet set;
    ControllerConstant* controller;
    AnimationSetMemory* setMemory;
    EvaluationBindings bindings;
    AvatarInput* input;
    AvatarMemory* memory;
    AvatarWorkspace* workspace;
    AvatarOutput* output;
};

// The hand-made evaluation at a clip time: the two weighted clips of each layer linearly
// interpolated and blended, layer 1 over layer 0 at its weight.
void HandBlend(const std::vector<float>& frames, float time, std::vector<float>& layer, std::vector<float>& result)
{
    static const int leaves[2] = {1, 2};
    static const float weights[2] = {0.75f, 0.25f};
    const float frame = time * kSampleRate;
    const int whole = int(frame);
    const float fraction = frame - float(whole);
    for (int l = 0; l < 2; ++l)
    {
        for (int c = 0; c < kCurves; ++c)
            layer[size_t(c)] = 0.0f;
        for (int i = 0; i < 2; ++i)
        {
            const float* a = &frames[(size_t(4 * l + leaves[i]) * kFrames + size_t(whole)) * kCurves];
            const float* b = a + kCurves;
            for (int c = 0; c < kCurves; ++c)
                layer[size_t(c)] += weights[i] * (a[c] + fraction * (b[c] - a[c]));
        }
        for (int c = 0; c < kCurves; ++c)
            result[size_t(c)] = l == 0 ? layer[size_t(c)] : result[size_t(c)] + kLayerWeight * (layer[size_t(c)] - result[size_t(c)]);
    }
}

std::vector<float> AllFrames()
{
    std::vector<float> frames(size_t(kClips) * kFrames * kCurves);
    for (int k = 0; k < kClips; ++k)
        for (int f = 0; f < kFrames; ++f)
            for (int c = 0; c < kCurves; ++c)
                frames[(size_t(k) * kFrames + size_t(f)) * kCurves + size_t(c)] = Sample(k, c, f);
    return frames;
}

void Step(Fixture& fixture)
{
    EvaluateStateMachines(&fixture.avatar, *fixture.input, *fixture.output, *fixture.memory, *fixture.workspace, fixture.controller, fixture.set);
    EvaluateController(fixture.bindings, *fixture.input, *fixture.output, *fixture.memory, *fixture.workspace, *fixture.setMemory);
}

// The controller's evaluation and the hand blend of the same clips, step after step in turn.
void BM_ControllerEvaluationAndHandBlend(benchmark::State& state)
{
    const std::vector<float> frames = AllFrames();
    // Both sides compute the same values: ten steps in, the controller's output is the hand blend.
    {
        Fixture check;
        for (int s = 0; s < 10; ++s)
            Step(check);
        std::vector<float> layer(kCurves), result(kCurves);
        HandBlend(frames, 10.0f * kStep, layer, result);
        for (int c = 0; c < kCurves; ++c)
            if (std::fabs(check.output->m_DynamicValues->m_FloatValues[uint32_t(c)] - result[size_t(c)]) > 1e-4f)
            {
                state.SkipWithError("the controller's values differ from the hand blend");
                return;
            }
    }
    Fixture fixture;
    // Raw side: the same frames of the two pairs of clips the blend plays, sampled by linear
    // interpolation, blended by weight within each layer and the layers blended by hand.
    const float length = float(kFrames - 1) / kSampleRate;
    std::vector<float> layer(kCurves), result(kCurves);
    float time = 0.0f;
    InTurnTimes times(&ThreadCpuMilliseconds);
    for (auto _ : state)
        times.Run(
            [&]() {
                for (int s = 0; s < kSteps; ++s)
                {
                    Step(fixture);
                    benchmark::DoNotOptimize(fixture.output->m_DynamicValues->m_FloatValues[kCurves - 1]);
                }
            },
            [&]() {
                for (int s = 0; s < kSteps; ++s)
                {
                    time = std::fmod(time + kStep, length);
                    HandBlend(frames, time, layer, result);
                    benchmark::DoNotOptimize(result[kCurves - 1]);
                }
            });
    times.Report(state);
    state.SetItemsProcessed(int64_t(state.iterations()) * kSteps);
}
BENCHMARK(BM_ControllerEvaluationAndHandBlend);
} // namespace
