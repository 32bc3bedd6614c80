#include "Motivo/AnimationSet/AnimationSet.h"
#include "Motivo/Avatar/AvatarConstant.h"
#include "Motivo/BlendTree/BlendTree.h"
#include "Motivo/Clip/ClipMuscle.h"
#include "Motivo/Controller/ControllerConstant.h"
#include "Motivo/Controller/ControllerEvaluation.h"
#include "Motivo/Controller/ControllerRuntime.h"
#include "Motivo/Math/Kernels.h"
#include "Motivo/Memory/ChainedAllocator.h"
#include "Motivo/Memory/CopyBlob.h"
#include "Motivo/RootMotion/RootMotionRecord.h"
#include "Motivo/Skeleton/Skeleton.h"
#include "Motivo/StateMachine/StateMachine.h"
#include "Motivo/Values/ValueArray.h"

#include "TestSupport/MotivoTestClips.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <utility>
#include <vector>

using namespace motivo;
using namespace motivo_test;

namespace
{
// The animated values of the rigs: one position, two floats, one int; their defaults are
// what the bindings captured from the scene.
const math::float4 kDefaultPosition{9.0f, 9.0f, 9.0f, 0.0f};
constexpr float kDefaultF0 = 50.0f;
constexpr float kDefaultF1 = 60.0f;
constexpr int32_t kDefaultInt = 7;
constexpr uint32_t kBlendParameter = 20; // float parameter 0 of the controller
constexpr uint32_t kDrivenParameter = 21; // float parameter 1, driven by the curve of float value 1

const math::float4 kDefaultRotation{0.70710678f, 0.0f, 0.0f, 0.70710678f}; // a quarter turn about x
const math::float4 kDefaultScale{2.0f, 2.0f, 2.0f, 1.0f};

// A clip of five curves (position x, y, z, float 0, float 1) and an int curve, keyed by a dense
// part at 0, 0.5 and 1 s (linear between), which values it binds chosen per clip. Thirteen
// values a frame add a rotation (curves 6-9) and a scale (curves 10-12), bound on a rig that has them.
struct ClipSpec
{
    std::vector<float> at0, atHalf, at1; // six (or thirteen) values each
    bool position = true, f0 = true, f1 = true, integer = false;
    bool loopTime = false, loopBlend = false;
    // The two float curves stored the other way round (curve 3 holds float 1), bound to match.
    bool swapFloats = false;
};

struct BuiltClip
{
    std::unique_ptr<TestClip> curves;
    std::unique_ptr<ValueDelta[]> deltas;
    ClipMuscleConstant* muscle = nullptr;
    ClipSpec spec;
};

struct Rig
{
    // floatsOnly: the rig animates the two floats alone; rotationAndScale: a rotation and a
    // scale after the int.
    explicit Rig(bool floatsOnly = false, bool rotationAndScale = false)
    {
        const uint32_t allKinds[] = {kPositionType, kFloatType, kFloatType, kIntType, kQuaternionType, kScaleType};
        const uint32_t* kinds = floatsOnly ? allKinds + 1 : allKinds;
        const uint32_t count = floatsOnly ? 2 : (rotationAndScale ? 6 : 4);
        valueConstant = BuildValueArrayConstant(kinds, count, constants);
        for (uint32_t i = 0; i < count; ++i)
            valueConstant->m_ValueArray[i].m_ID = i + 1;
        defaults = BuildValueArray(*valueConstant, constants);
        if (!floatsOnly)
        {
            defaults->m_PositionValues[0] = kDefaultPosition;
            defaults->m_IntValues[0] = kDefaultInt;
        }
        if (rotationAndScale)
        {
            defaults->m_QuaternionValues[0] = kDefaultRotation;
            defaults->m_ScaleValues[0] = kDefaultScale;
        }
        defaults->m_FloatValues[0] = kDefaultF0;
        defaults->m_FloatValues[1] = kDefaultF1;
        const uint32_t parameterKinds[] = {kFloatType, kFloatType};
        parameters = BuildValueArrayConstant(parameterKinds, 2, constants);
        parameters->m_ValueArray[0].m_ID = kBlendParameter;
        parameters->m_ValueArray[1].m_ID = kDrivenParameter;
        parameterDefaults = BuildValueArray(*parameters, constants);
        parameterDefaults->m_FloatValues[1] = -1.0f;
    }
    ~Rig()
    {
        FreeControllerWorkspace(workspace->m_ControllerWorkspace, heap);
        FreeControllerMemory(memory->m_ControllerMemory.Get(), heap);
        FreeAvatarOutput(output, heap);
        FreeAvatarWorkspace(workspace, heap);
        FreeAvatarMemory(memory, heap);
        FreeAvatarInput(input, heap);
        DestroyAnimationSetMemory(setMemory, heap);
        FreeControllerConstant(controller, heap);
    }

    // Clip c of the set, in leaf order.
    uint32_t Clip(const ClipSpec& spec)
    {
        BuiltClip built;
        built.spec = spec;
        DenseSpec dense;
        dense.frameCount = 3;
        const uint32_t curves = uint32_t(spec.at0.size());
        dense.curveCount = curves;
        dense.sampleRate = 2.0f;
        ClipSpec stored = spec;
        if (spec.swapFloats)
            for (std::vector<float>* frame : {&stored.at0, &stored.atHalf, &stored.at1})
                std::swap((*frame)[3], (*frame)[4]);
        for (const std::vector<float>* frame : {&stored.at0, &stored.atHalf, &stored.at1})
            dense.samples.insert(dense.samples.end(), frame->begin(), frame->end());
        built.curves = std::make_unique<TestClip>(std::vector<uint32_t>{}, 0, dense, std::vector<float>{});
        built.deltas.reset(new ValueDelta[curves]);
        for (uint32_t i = 0; i < curves; ++i)
            built.deltas[i].m_Start = stored.at0[i], built.deltas[i].m_Stop = stored.at1[i];
        built.muscle = CreateClipMuscleConstant(constants);
        built.muscle->m_Clip.Set(&built.curves->Get());
        built.muscle->m_StopTime = 1.0f;
        built.muscle->m_LoopTime = spec.loopTime;
        built.muscle->m_LoopBlend = spec.loopBlend;
        built.muscle->m_ValueArrayDeltaCount = curves;
        built.muscle->m_ValueArrayDelta.Set(built.deltas.get());
        clips.push_back(std::move(built));
        return uint32_t(clips.size() - 1);
    }

    // A state of one clip, or of a 1D blend over the blend parameter (thresholds 0, 1, ...).
    StateConstant* State(std::vector<uint32_t> clipIDs, std::vector<TransitionConstant*> transitions = {})
    {
        const BlendTreeConstant* tree = clipIDs.size() == 1 ? CreateSingleClipBlendTree(clipIDs[0], constants) : BlendTree(clipIDs);
        StateConstant* state = CreateStateConstant(const_cast<const TransitionConstant* const*>(transitions.data()), uint32_t(transitions.size()),
                                                   100 + uint32_t(states.size()), 200 + uint32_t(states.size()), 0, 1.0f, 0.0f, true, true, false, &tree,
                                                   1, constants);
        states.push_back(state);
        return state;
    }
    BlendTreeConstant* BlendTree(const std::vector<uint32_t>& clipIDs)
    {
        const uint32_t n = uint32_t(clipIDs.size());
        std::vector<BlendTreeNodeConstant*> nodes;
        BlendTreeNodeConstant* root = New<BlendTreeNodeConstant>();
        root->m_BlendEventID = kBlendParameter;
        Blend1dData* data = New<Blend1dData>();
        float* thresholds = static_cast<float*>(constants.Allocate(4 * n, 4));
        uint32_t* children = static_cast<uint32_t*>(constants.Allocate(4 * n, 4));
        for (uint32_t i = 0; i < n; ++i)
            thresholds[i] = float(i), children[i] = i + 1;
        data->m_ChildThresholdCount = n;
        data->m_ChildThresholdArray.Set(thresholds);
        root->m_Blend1dData.Set(data);
        root->m_ChildCount = n;
        root->m_ChildIndices.Set(children);
        nodes.push_back(root);
        for (uint32_t id : clipIDs)
        {
            BlendTreeNodeConstant* leaf = New<BlendTreeNodeConstant>();
            leaf->m_ClipID = id;
            leaf->m_Duration = 1.0f;
            nodes.push_back(leaf);
        }
        BlendTreeConstant* tree = New<BlendTreeConstant>();
        OffsetPtr<BlendTreeNodeConstant>* links = static_cast<OffsetPtr<BlendTreeNodeConstant>*>(constants.Allocate(8 * nodes.size(), 4));
        for (size_t i = 0; i < nodes.size(); ++i)
            new (&links[i]) OffsetPtr<BlendTreeNodeConstant>(), links[i].Set(nodes[i]);
        tree->m_NodeCount = uint32_t(nodes.size());
        tree->m_NodeArray.Set(links);
        return tree;
    }
    StateMachineConstant* Machine(std::vector<StateConstant*> machineStates, uint32_t motionSets = 1)
    {
        StateMachineConstant* machine = CreateStateMachineConstant(const_cast<const StateConstant* const*>(machineStates.data()),
                                                                   uint32_t(machineStates.size()), 0, nullptr, 0, motionSets, constants);
        machines.push_back(machine);
        return machine;
    }
    LayerConstant* Layer(uint32_t machine, float weight, int32_t mode = 0, uint32_t motionSet = 0)
    {
        LayerConstant* layer = BuildLayerConstant(machine, motionSet, constants);
        layer->m_DefaultWeight = weight;
        layer->m_LayerBlendingMode = mode;
        layers.push_back(layer);
        return layer;
    }
    template<class T> T* New() { return new (constants.Allocate(sizeof(T), 4)) T(); }
    // To `destination` over `duration` while the blend parameter is above `threshold`.
    TransitionConstant* WhenBlendAbove(uint32_t destination, float duration, float threshold)
    {
        ConditionConstant* condition = New<ConditionConstant>();
        condition->m_ConditionMode = 3; // greater
        condition->m_EventID = kBlendParameter;
        condition->m_EventThreshold = threshold;
        OffsetPtr<ConditionConstant>* link = New<OffsetPtr<ConditionConstant>>();
        link->Set(condition);
        TransitionConstant* transition = New<TransitionConstant>();
        transition->m_ConditionConstantCount = 1;
        transition->m_ConditionConstantArray.Set(link);
        transition->m_DestinationState = destination;
        transition->m_TransitionDuration = duration;
        transition->m_Atomic = false;
        return transition;
    }

    // The set over the clips (in leaf order), its masks (every value unless given) and the
    // avatar's records; an avatar without root motion unless one is given.
    void Build(const AvatarConstant* avatarConstant = nullptr, std::vector<std::vector<bool>> layerMasks = {})
    {
        controller = BuildControllerConstant(uint32_t(layers.size()), layers.data(), uint32_t(machines.size()), machines.data(), parameters,
                                             parameterDefaults, heap);
        if (avatarConstant)
            avatar = avatarConstant;
        set.m_MaxBlendCount = 4;
        set.m_LayerCount = uint32_t(layers.size());
        set.m_ClipCount = uint32_t(clips.size());
        set.m_ClipArray = CreateAnimationSetClips(constants, set.m_ClipCount, 8);
        set.m_ValueConstant = valueConstant;
        set.m_IntValueStride = 4;
        for (size_t c = 0; c < clips.size(); ++c)
        {
            AnimationSetClip& entry = set.m_ClipArray[c];
            const ClipSpec& spec = clips[c].spec;
            entry.m_Clip = clips[c].muscle;
            entry.m_ClipIndex = int32_t(c);
            entry.m_PositionIndexArray = Map({spec.position ? 0 : -1});
            const int f0Curve = spec.swapFloats ? 4 : 3, f1Curve = spec.swapFloats ? 3 : 4;
            entry.m_FloatIndexArray = Map({spec.f0 ? f0Curve : -1, spec.f1 ? f1Curve : -1});
            entry.m_IntIndexArray = Map({spec.integer ? 5 : -1});
            const bool turns = spec.at0.size() >= 13;
            entry.m_QuaternionIndexArray = Map({turns ? 6 : -1});
            entry.m_ScaleIndexArray = Map({turns ? 10 : -1});
            entry.m_IntValueCount = 3;
            entry.m_IntValues = intTable;
        }
        masks.clear();
        for (size_t i = 0; i < layers.size(); ++i)
        {
            ValueMask* mask = BuildValueMask(*valueConstant, constants);
            const std::vector<bool> flags = i < layerMasks.size() ? layerMasks[i] : std::vector<bool>(6, true);
            if (defaults->m_PositionCount)
                mask->m_PositionValues[0] = flags[0];
            mask->m_FloatValues[0] = flags[1];
            mask->m_FloatValues[1] = flags[2];
            if (defaults->m_IntCount)
                mask->m_IntValues[0] = flags[3];
            if (defaults->m_QuaternionCount)
                mask->m_QuaternionValues[0] = flags.size() > 4 ? flags[4] : true;
            if (defaults->m_ScaleCount)
                mask->m_ScaleValues[0] = flags.size() > 5 ? flags[5] : true;
            masks.push_back(mask);
        }
        set.m_LayerMasks = masks.data();
        set.m_ControllerValueCount = 2;
        set.m_ControllerValueMap = valueMap;
        setMemory = CreateAnimationSetMemory(set, false, heap);

        bindings.m_ValueConstant = valueConstant;
        bindings.m_DefaultValues = defaults;
        bindings.m_AvatarConstant = avatar;
        bindings.m_ControllerConstant = controller;
        bindings.m_AnimationSet = &set;

        input = BuildAvatarInput(heap);
        memory = BuildAvatarMemory(heap);
        workspace = BuildAvatarWorkspace(*avatar, heap);
        output = BuildAvatarOutput(*avatar, true, heap);
        output->m_DynamicValues = BuildValueArray(*valueConstant, heap);
        memory->m_ControllerMemory.Set(BuildControllerMemory(*controller, *avatar, *valueConstant, heap));
        workspace->m_ControllerWorkspace = BuildControllerWorkspace(*controller, *avatar, set, *valueConstant, heap);
        ASSERT_NE(memory->m_ControllerMemory.Get(), nullptr);
        ASSERT_NE(workspace->m_ControllerWorkspace, nullptr);
    }
    int16_t* Map(std::vector<int> indexes)
    {
        int16_t* map = static_cast<int16_t*>(constants.Allocate(2 * indexes.size(), 2));
        for (size_t i = 0; i < indexes.size(); ++i)
            map[i] = int16_t(indexes[i]);
        return map;
    }
    void Step(float deltaTime)
    {
        input->m_DeltaTime = deltaTime;
        EvaluateStateMachines(avatar, *input, *output, *memory, *workspace, controller, set);
        EvaluateController(bindings, *input, *output, *memory, *workspace, *setMemory);
    }
    ValueArray& Out() { return *output->m_DynamicValues; }
    ValueArray& Parameters() { return *memory->m_ControllerMemory->m_Values; }
    ControllerWorkspace& Work() { return *workspace->m_ControllerWorkspace; }

    memory::ChainedAllocator constants{4096};
    memory::MotivoAllocator heap{kMemAnimation};
    ValueArrayConstant* valueConstant = nullptr;
    ValueArray* defaults = nullptr;
    ValueArrayConstant* parameters = nullptr;
    ValueArray* parameterDefaults = nullptr;
    std::vector<BuiltClip> clips;
    std::vector<StateConstant*> states;
    std::vector<StateMachineConstant*> machines;
    std::vector<LayerConstant*> layers;
    std::vector<ValueMask*> masks;
    int32_t valueMap[2] = {-1, -1};
    int32_t intTable[3] = {100, 200, 300};
    AvatarConstant genericAvatar;
    const AvatarConstant* avatar = &genericAvatar;
    ControllerConstant* controller = nullptr;
    AnimationSet set;
    AnimationSetMemory* setMemory = nullptr;
    EvaluationBindings bindings;
    AvatarInput* input = nullptr;
    AvatarMemory* memory = nullptr;
    AvatarWorkspace* workspace = nullptr;
    AvatarOutput* output = nullptr;
};

// Values at 0, 0.5 and 1 s: position (p, p + 1, p + 2), float 0 f, float 1 g, int curve 0.
ClipSpec Linear(float p0, float p1, float f0, float f1, float g = 1.0f)
{
    ClipSpec spec;
    spec.at0 = {p0, p0 + 1, p0 + 2, f0, g, 0};
    spec.at1 = {p1, p1 + 1, p1 + 2, f1, g, 0};
    for (int i = 0; i < 6; ++i)
        spec.atHalf.push_back(0.5f * (spec.at0[i] + spec.at1[i]));
    return spec;
}

void ExpectPosition(const ValueArray& values, float x, const char* what)
{
    EXPECT_NEAR(values.m_PositionValues[0].x, x, 1e-5f) << what;
    EXPECT_NEAR(values.m_PositionValues[0].y, x + 1, 1e-5f) << what;
    EXPECT_NEAR(values.m_PositionValues[0].z, x + 2, 1e-5f) << what;
}
} // namespace

TEST(ControllerRecords, GenericAvatarRecordsAndLeafNumbering)
{
    Rig rig;
    // One machine of two motion sets shared by two layers, then a machine of its own.
    StateConstant* twoSets[2];
    for (int s = 0; s < 2; ++s)
    {
        const BlendTreeConstant* trees[] = {rig.BlendTree({1, 2}), rig.BlendTree({3, 4, 5})};
        twoSets[s] = CreateStateConstant(nullptr, 0, 10 + s, 20 + s, 0, 1.0f, 0.0f, true, true, false, trees, 2, rig.constants);
    }
    rig.Machine({twoSets[0], twoSets[1]}, 2);
    rig.Machine({rig.State({9})});
    rig.Layer(0, 1.0f, 0, 0);
    rig.Layer(0, 0.25f, 0, 1);
    rig.Layer(1, 0.75f);
    rig.Clip(Linear(0, 1, 0, 1));
    rig.Build();

    // Layer 0 owns leaves 0-1 (state 0) and 2-3 (state 1); layer 1 starts after them.
    EXPECT_EQ(twoSets[0]->m_LeafInfoArray[0].m_IndexOffset, 0u);
    EXPECT_EQ(twoSets[1]->m_LeafInfoArray[0].m_IndexOffset, 2u);
    EXPECT_EQ(twoSets[0]->m_LeafInfoArray[1].m_IndexOffset, 4u);
    EXPECT_EQ(twoSets[1]->m_LeafInfoArray[1].m_IndexOffset, 7u);
    EXPECT_EQ(rig.machines[1]->m_StateConstantArray[0]->m_LeafInfoArray[0].m_IndexOffset, 10u);

    ControllerMemory& memory = *rig.memory->m_ControllerMemory;
    EXPECT_EQ(memory.m_StateMachineCount, 2u);
    ASSERT_EQ(memory.m_LayerCount, 3u);
    EXPECT_FLOAT_EQ(memory.m_LayerWeights[1], 0.25f);
    EXPECT_FLOAT_EQ(memory.m_LayerWeights[2], 0.75f);
    EXPECT_FLOAT_EQ(memory.m_Values->m_FloatValues[1], -1.0f) << "parameters start at the controller's defaults";
    for (uint32_t i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(memory.m_InteruptedTransitionsBlendingStateArray[i].m_MotionBlending.IsNull());
        EXPECT_FALSE(memory.m_InteruptedTransitionsBlendingStateArray[i].m_DynamicValuesBlending.IsNull());
    }
    EXPECT_EQ(rig.output->m_RootMotion, nullptr);
    EXPECT_EQ(rig.output->m_SkeletonPoseOutput, nullptr);
    EXPECT_EQ(rig.Work().m_BlendSlots.m_SlotMotions, nullptr);
    EXPECT_EQ(rig.Work().m_BlendSlots.m_SlotCount, 4u);
    EXPECT_TRUE(rig.Work().m_LayerMotion.IsNull());
}

TEST(ControllerRecords, AvatarConstantsMapTheirSkeletons)
{
    memory::ChainedAllocator skeletons{4096};
    auto skeleton = [&](std::vector<uint32_t> ids) {
        Skeleton* result = CreateSkeleton(uint32_t(ids.size()), 0, skeletons);
        for (uint32_t i = 0; i < ids.size(); ++i)
            result->m_ID[i] = ids[i], result->m_Node[i].m_ParentId = int32_t(i) - 1;
        return result;
    };
    Skeleton* avatarSkeleton = skeleton({10, 20, 30});
    Human* human = new (skeletons.Allocate(sizeof(Human), 16)) Human();
    human->m_Skeleton.Set(skeleton({30, 10}));
    Skeleton* rootMotion = skeleton({20, 99});
    auto array = [](const OffsetPtr<int32_t>& values, uint32_t count) { return std::vector<int32_t>(values.Get(), values.Get() + count); };

    memory::MotivoAllocator heap{kMemAnimation};
    AvatarConstant* both = BuildAvatarConstant(avatarSkeleton, nullptr, nullptr, human, rootMotion, 1, math::xform(), heap);
    EXPECT_EQ(array(both->m_HumanSkeletonIndexArray, both->m_HumanSkeletonIndexCount), (std::vector<int32_t>{2, 0}));
    EXPECT_EQ(array(both->m_HumanSkeletonReverseIndexArray, both->m_HumanSkeletonReverseIndexCount), (std::vector<int32_t>{1, -1, 0}));
    EXPECT_EQ(both->m_RootMotionSkeletonIndexCount, 0u) << "a human avatar gets the human maps only";
    AvatarConstant* generic = BuildAvatarConstant(avatarSkeleton, nullptr, nullptr, nullptr, rootMotion, 1, math::xform(), heap);
    EXPECT_EQ(array(generic->m_RootMotionSkeletonIndexArray, generic->m_RootMotionSkeletonIndexCount), (std::vector<int32_t>{1, -1}));
    EXPECT_EQ(generic->m_HumanSkeletonIndexCount, 0u);
    AvatarConstant* none = BuildAvatarConstant(nullptr, nullptr, nullptr, nullptr, nullptr, -1, math::xform(), heap);
    EXPECT_TRUE(none->m_AvatarSkeleton.IsNull());
    EXPECT_EQ(none->m_RootMotionSkeletonIndexCount + none->m_HumanSkeletonIndexCount + none->m_HumanSkeletonReverseIndexCount, 0u);
    for (AvatarConstant* avatar : {both, generic, none})
        FreeAvatarConstant(avatar, heap);
}

TEST(ControllerRecords, NoStateMachineGivesEmptyWorkspace)
{
    Rig rig;
    rig.Build();
    EXPECT_EQ(rig.Work().m_StateMachineCount, 0u);
    EXPECT_EQ(rig.Work().m_StateMachineWorkspaces, nullptr);
    EXPECT_EQ(rig.Work().m_MotionSetWeights, nullptr);
    rig.Step(0.1f); // nothing to evaluate: no layer loop, the output untouched
    EXPECT_EQ(rig.Work().m_ClipInfoCount, 0);
}

TEST(ControllerEvaluation, OneClipGoesStraightIntoTheOutput)
{
    Rig rig;
    ClipSpec spec = Linear(0, 4, 10, 30);
    spec.f1 = false; // float 1 not animated
    rig.Machine({rig.State({rig.Clip(spec)})});
    rig.Layer(0, 1.0f);
    rig.Build(nullptr, {{true, false, true, true}}); // the layer may not write float 0
    rig.Step(0.0f);
    rig.Step(0.25f);
    ExpectPosition(rig.Out(), 1.0f, "a quarter through the clip");
    EXPECT_FLOAT_EQ(rig.Out().m_FloatValues[0], kDefaultF0) << "masked out by the layer";
    EXPECT_FLOAT_EQ(rig.Out().m_FloatValues[1], kDefaultF1) << "not animated";
    EXPECT_EQ(rig.Out().m_IntValues[0], kDefaultInt);
    ASSERT_EQ(rig.Work().m_ClipInfoCount, 1);
    EXPECT_FLOAT_EQ(rig.Work().m_ClipInfos[0].m_Weight, 1.0f);
    EXPECT_FLOAT_EQ(rig.Work().m_ClipInfos[0].m_Time, 0.25f);
    EXPECT_FLOAT_EQ(rig.Work().m_ClipInfos[0].m_PreviousTime, 0.0f);
}

TEST(ControllerEvaluation, WeightedLeavesBlendBySlot)
{
    Rig rig;
    const uint32_t a = rig.Clip(Linear(0, 0, 10, 10));
    const uint32_t b = rig.Clip(Linear(8, 8, 30, 30));
    rig.Machine({rig.State({a + 1, b + 1})});
    rig.Layer(0, 1.0f);
    rig.parameterDefaults->m_FloatValues[0] = 0.75f; // weights 0.25 and 0.75
    rig.Build();
    rig.Step(0.0f);
    ExpectPosition(rig.Out(), 6.0f, "0.25 * 0 + 0.75 * 8");
    EXPECT_FLOAT_EQ(rig.Out().m_FloatValues[0], 25.0f);
    ASSERT_EQ(rig.Work().m_ClipInfoCount, 2);
    EXPECT_FLOAT_EQ(rig.Work().m_ClipInfos[0].m_Weight, 0.25f);
    EXPECT_FLOAT_EQ(rig.Work().m_ClipInfos[1].m_Weight, 0.75f);
    EXPECT_EQ(rig.Work().m_ClipInfos[1].m_ClipID, int32_t(b));
}

// Blended leaves of layer 0 whose float curves are bound as one run in order, or the other way
// round: the same values, under a full or a partial layer mask, with and without the other
// values bound.
TEST(ControllerEvaluation, BlendedLeavesGiveTheSameValuesWhateverTheirFloatCurvesOrder)
{
    struct Case
    {
        const char* what;
        bool othersBound; // position and int curves bound too: every value is written
        std::vector<bool> layerMask;
        float expectedX, expectedF0;
        int32_t expectedInt;
    };
    // At 0.25 s, weights 0.25 and 0.75: x 0.25 * 1 + 0.75 * 8, f0 0.25 * 15 + 0.75 * 35,
    // f1 0.25 * 2 + 0.75 * 6; the int comes from the heavier leaf's curve (entry 0).
    const Case cases[] = {
        {"floats only, full layer mask", false, {true, true, true, true}, kDefaultPosition.x, 30.0f, kDefaultInt},
        {"floats only, float 0 masked out", false, {true, false, true, true}, kDefaultPosition.x, kDefaultF0, kDefaultInt},
        {"every value bound", true, {true, true, true, true}, 6.25f, 30.0f, 100},
        {"every value bound, position masked out", true, {false, true, true, true}, kDefaultPosition.x, 30.0f, 100},
    };
    for (const Case& c : cases)
    {
        math::float4 positions[2];
        float floats[2][2];
        int32_t ints[2];
        for (int swapped = 0; swapped < 2; ++swapped)
        {
            Rig rig;
            ClipSpec a = Linear(0, 4, 10, 30, 2.0f), b = Linear(8, 8, 30, 50, 6.0f);
            for (ClipSpec* spec : {&a, &b})
                spec->position = spec->integer = c.othersBound, spec->swapFloats = swapped == 1;
            const uint32_t first = rig.Clip(a), second = rig.Clip(b);
            rig.Machine({rig.State({first + 1, second + 1})});
            rig.Layer(0, 1.0f);
            rig.parameterDefaults->m_FloatValues[0] = 0.75f;
            rig.Build(nullptr, {c.layerMask});
            rig.Step(0.0f);
            rig.Step(0.25f);
            const ValueArray& out = rig.Out();
            EXPECT_NEAR(out.m_PositionValues[0].x, c.expectedX, 1e-5f) << c.what;
            EXPECT_NEAR(out.m_FloatValues[0], c.expectedF0, 1e-4f) << c.what;
            EXPECT_NEAR(out.m_FloatValues[1], 5.0f, 1e-5f) << c.what;
            EXPECT_EQ(out.m_IntValues[0], c.expectedInt) << c.what;
            positions[swapped] = out.m_PositionValues[0];
            floats[swapped][0] = out.m_FloatValues[0];
            floats[swapped][1] = out.m_FloatValues[1];
            ints[swapped] = out.m_IntValues[0];
        }
        // Bit for bit: the order of the bound curves must not change a value's sum.
        EXPECT_EQ(std::memcmp(&positions[0], &positions[1], sizeof(math::float4)), 0) << c.what;
        EXPECT_EQ(floats[0][0], floats[1][0]) << c.what;
        EXPECT_EQ(floats[0][1], floats[1][1]) << c.what;
        EXPECT_EQ(ints[0], ints[1]) << c.what;
    }
}

// A layer of float values alone whose leaves' float curves are one run in order is summed as its
// leaves are sampled; stored the other way round it blends slot by slot. Both give the same
// values bit for bit: blended leaves of layer 0 (its floats masked or not), of a second layer over
// a base, and of two states in a transition.
TEST(ControllerEvaluation, FloatLeavesSummedWhileSampledMatchTheSlotBlend)
{
    enum Setup
    {
        kLayer0,
        kLayer0FloatMasked,
        kSecondLayer,
        kTransition
    };
    const struct
    {
        const char* what;
        Setup setup;
    } cases[] = {{"layer 0", kLayer0}, {"layer 0, float 0 masked out", kLayer0FloatMasked}, {"second layer at half weight", kSecondLayer},
                 {"transition from one clip to the blend", kTransition}};
    for (const auto& c : cases)
    {
        float results[2][2];
        for (int swapped = 0; swapped < 2; ++swapped)
        {
            Rig rig(true);
            ClipSpec a = Linear(0, 0, 10, 30, 2.0f), b = Linear(0, 0, 30, 50, 6.0f), base = Linear(0, 0, 100, 100, 200.0f);
            for (ClipSpec* spec : {&a, &b, &base})
                spec->swapFloats = swapped == 1;
            // The set's clips in leaf order: the base clip's state (layer 0's or the transition's
            // source) comes first.
            const bool withBase = c.setup == kSecondLayer || c.setup == kTransition;
            const uint32_t from = withBase ? rig.Clip(base) : 0;
            const uint32_t first = rig.Clip(a), second = rig.Clip(b);
            rig.Layer(0, 1.0f);
            if (c.setup == kTransition)
            {
                rig.State({from + 1}, {rig.WhenBlendAbove(1, 1.0f, 0.5f)});
                rig.State({first + 1, second + 1});
                rig.Machine(rig.states);
            }
            else if (c.setup == kSecondLayer)
            {
                // Layer 0 plays the base clip, layer 1 the blend over it at half weight.
                rig.Machine({rig.State({from + 1})});
                rig.Machine({rig.State({first + 1, second + 1})});
                rig.Layer(1, 0.5f);
            }
            else
                rig.Machine({rig.State({first + 1, second + 1})});
            rig.parameterDefaults->m_FloatValues[0] = 0.75f; // the blend's weights 0.25 and 0.75
            rig.Build(nullptr, {{true, c.setup != kLayer0FloatMasked, true, true}});
            rig.Step(0.0f);
            rig.Step(0.25f);
            const ValueArray& out = rig.Out();
            // At 0.25 s the blend is f0 0.25 * 15 + 0.75 * 35, f1 0.25 * 2 + 0.75 * 6.
            float f0 = 30.0f, f1 = 5.0f;
            if (c.setup == kLayer0FloatMasked)
                f0 = kDefaultF0;
            if (c.setup == kSecondLayer)
                f0 = 0.5f * 100.0f + 0.5f * f0, f1 = 0.5f * 200.0f + 0.5f * f1;
            if (c.setup == kTransition)
            {
                // The base clip fades out while the blend's clips play from the transition's start.
                const StateMachineOutput& machine = *rig.Work().m_StateMachineOutputs[0];
                const float blend = machine.m_BlendFactor;
                ASSERT_GT(blend, 0.0f) << c.what;
                ASSERT_LT(blend, 1.0f) << c.what;
                ASSERT_EQ(rig.Work().m_ClipInfoCount, 3) << c.what;
                const float ta = rig.Work().m_ClipInfos[1].m_Time, tb = rig.Work().m_ClipInfos[2].m_Time;
                f0 = (1.0f - blend) * 100.0f + blend * (0.25f * (10.0f + 20.0f * ta) + 0.75f * (30.0f + 20.0f * tb));
                f1 = (1.0f - blend) * 200.0f + blend * 5.0f;
            }
            EXPECT_NEAR(out.m_FloatValues[0], f0, 1e-4f) << c.what;
            EXPECT_NEAR(out.m_FloatValues[1], f1, 1e-4f) << c.what;
            results[swapped][0] = out.m_FloatValues[0];
            results[swapped][1] = out.m_FloatValues[1];
        }
        EXPECT_EQ(results[0][0], results[1][0]) << c.what;
        EXPECT_EQ(results[0][1], results[1][1]) << c.what;
    }
}

// One layer stepped over a blend whose leaves change: each step sums its leaves as they are
// sampled only while they are two dense float runs, whatever the steps before chose.
TEST(ControllerEvaluation, EachStepSumsWhileSamplingOnlyTheLeavesItHas)
{
    Rig rig(true);
    // Floats at 0 s: a (10, 1), b (20, 2), c (40, 4); c's curves are stored the other way round,
    // so it is sampled into its slot and blended from there.
    const uint32_t a = rig.Clip(Linear(0, 0, 10, 10, 1)), b = rig.Clip(Linear(0, 0, 20, 20, 2));
    ClipSpec swapped = Linear(0, 0, 40, 40, 4);
    swapped.swapFloats = true;
    const uint32_t c = rig.Clip(swapped);
    rig.Machine({rig.State({a + 1, b + 1, c + 1})});
    rig.Layer(0, 1.0f);
    rig.Build();
    const struct
    {
        float blend, f0, f1;
    } steps[] = {
        {0.5f, 15.0f, 1.5f},   // a and b, summed
        {0.5f, 15.0f, 1.5f},   // the same leaves again
        {1.5f, 30.0f, 3.0f},   // b and c: c is not a run
        {1.5f, 30.0f, 3.0f},
        {1.0f, 20.0f, 2.0f},   // b alone
        {0.25f, 12.5f, 1.25f}, // a and b again, 0.75 and 0.25
        {1.75f, 35.0f, 3.5f},  // b and c, 0.25 and 0.75
        {0.5f, 15.0f, 1.5f},
    };
    for (size_t i = 0; i < sizeof(steps) / sizeof(steps[0]); ++i)
    {
        rig.Parameters().m_FloatValues[0] = steps[i].blend;
        rig.Step(0.0f);
        EXPECT_NEAR(rig.Out().m_FloatValues[0], steps[i].f0, 1e-5f) << "step " << i;
        EXPECT_NEAR(rig.Out().m_FloatValues[1], steps[i].f1, 1e-5f) << "step " << i;
    }
}

// Three summed layers share the workspace's layer mask: the middle one's set mask takes float 1
// out of it, and the last layer still blends over both floats, step after step.
TEST(ControllerEvaluation, ASummedLayerAfterAMaskedOneBlendsEveryValue)
{
    Rig rig(true);
    // Floats at 0 s, each layer a blend over two clips at half weight each.
    const float f[3][2][2] = {{{10, 1}, {20, 2}}, {{100, 200}, {300, 400}}, {{1000, 2000}, {3000, 4000}}};
    for (uint32_t l = 0; l < 3; ++l)
    {
        const uint32_t a = rig.Clip(Linear(0, 0, f[l][0][0], f[l][0][0], f[l][0][1]));
        const uint32_t b = rig.Clip(Linear(0, 0, f[l][1][0], f[l][1][0], f[l][1][1]));
        rig.Machine({rig.State({a + 1, b + 1})});
        rig.Layer(l, l == 0 ? 1.0f : 0.5f);
    }
    rig.parameterDefaults->m_FloatValues[0] = 0.5f;
    rig.Build(nullptr, {{true, true, true, true}, {true, true, false, true}, {true, true, true, true}});
    // Layer 0: (15, 1.5); layer 1 (200, 300) over float 0 alone: (107.5, 1.5); layer 2
    // (2000, 3000) over both.
    const float f0 = 0.5f * (0.5f * 15.0f + 0.5f * 200.0f) + 0.5f * 2000.0f, f1 = 0.5f * 1.5f + 0.5f * 3000.0f;
    for (int step = 0; step < 3; ++step)
    {
        rig.Step(0.0f);
        EXPECT_NEAR(rig.Out().m_FloatValues[0], f0, 1e-3f) << "step " << step;
        EXPECT_NEAR(rig.Out().m_FloatValues[1], f1, 1e-3f) << "step " << step;
    }
}

// Each machine steps with the motion-set weights of its own layers (a synced layer's weight
// when it affects the timing), and the avatar asks for foot IK when a machine's state has it.
TEST(ControllerEvaluation, EachMachineStepsWithItsOwnLayersWeights)
{
    for (const bool ik : {false, true})
    {
        Rig rig(true);
        // The set's clips in leaf order (layer by layer), each 1 s long: machine 0's state plays
        // a blend over a (leaves scaled to 2 s) in motion set 0 and over b (4 s) in set 1;
        // machine 1's state plays c, with IK on its feet or not.
        const uint32_t a = rig.Clip(Linear(0, 0, 10, 10));
        rig.Clip(Linear(0, 0, 10, 10));
        const uint32_t c = rig.Clip(Linear(0, 0, 30, 30));
        rig.Clip(Linear(0, 0, 30, 30));
        const uint32_t b = rig.Clip(Linear(0, 0, 20, 20));
        rig.Clip(Linear(0, 0, 20, 20));
        auto tree = [&](uint32_t clip, float duration) {
            BlendTreeConstant* t = rig.BlendTree({clip + 1, clip + 2});
            for (uint32_t i = 1; i < t->m_NodeCount; ++i)
                const_cast<BlendTreeNodeConstant*>(t->m_NodeArray[i].Get())->m_Duration = duration;
            return t;
        };
        const BlendTreeConstant* sets[] = {tree(a, 2.0f), tree(b, 4.0f)};
        const StateConstant* synced = CreateStateConstant(nullptr, 0, 300, 301, 0, 1.0f, 0.0f, false, true, false, sets, 2, rig.constants);
        const BlendTreeConstant* single[] = {tree(c, 1.0f)};
        const StateConstant* other = CreateStateConstant(nullptr, 0, 302, 303, 0, 1.0f, 0.0f, ik, true, false, single, 1, rig.constants);
        rig.Machine({const_cast<StateConstant*>(synced)}, 2);
        rig.Machine({const_cast<StateConstant*>(other)});
        rig.Layer(0, 1.0f);
        rig.Layer(1, 1.0f);
        rig.Layer(0, 0.25f, 0, 1)->m_SyncedLayerAffectsTiming = true;
        rig.Build();
        const StateMachineMemory& machine0 = *rig.memory->m_ControllerMemory->m_StateMachineMemory[0];
        const StateMachineMemory& machine1 = *rig.memory->m_ControllerMemory->m_StateMachineMemory[1];
        // Duration 1 * 2 * (1 - w) + w * 4 for the synced layer's weight w.
        rig.Step(0.5f);
        EXPECT_FLOAT_EQ(machine0.m_CurrentStateDuration, 2.0f * 0.75f + 0.25f * 4.0f) << ik;
        EXPECT_FLOAT_EQ(machine0.m_CurrentStatePreviousTime, 0.5f / 2.5f) << ik;
        EXPECT_FLOAT_EQ(machine1.m_CurrentStateDuration, 1.0f) << ik;
        EXPECT_EQ(rig.workspace->m_FootIKRequested, ik);
        rig.memory->m_ControllerMemory->m_LayerWeights[2] = 0.5f;
        rig.Step(0.5f);
        EXPECT_FLOAT_EQ(machine0.m_CurrentStateDuration, 2.0f * 0.5f + 0.5f * 4.0f) << ik;
        EXPECT_FLOAT_EQ(machine1.m_CurrentStatePreviousTime, 1.0f) << ik;
        EXPECT_EQ(rig.workspace->m_FootIKRequested, ik);
    }
}

TEST(ControllerEvaluation, SecondLayersOverrideUnderTheirMaskOrAddToTheBase)
{
    struct Case
    {
        const char* what;
        int32_t mode;
        float weight;
        float expectedX, expectedF0; // base at 0.25 s: x 1, f0 15; layer clip x 20 -> 40, f0 100
    };
    const Case cases[] = {
        {"override at half weight, position only", 0, 0.5f, 0.5f * 1.0f + 0.5f * 25.0f, 15.0f},
        {"override at weight 0 leaves the base", 0, 0.0f, 1.0f, 15.0f},
        {"additive at its first frame changes nothing", 1, 1.0f, 1.0f, 15.0f},
    };
    for (const Case& c : cases)
    {
        Rig rig;
        rig.Machine({rig.State({rig.Clip(Linear(0, 4, 10, 30))})});
        ClipSpec layerClip = Linear(20, 40, 100, 100);
        layerClip.f1 = false;
        if (c.mode == 1)
            layerClip = Linear(20, 20, 100, 100); // stands at its first frame
        rig.Machine({rig.State({rig.Clip(layerClip)})});
        rig.Layer(0, 1.0f);
        rig.Layer(1, c.weight, c.mode);
        rig.Build(nullptr, {{true, true, true, true}, {true, c.mode == 1, false, false}});
        rig.Step(0.0f);
        rig.Step(0.25f);
        ExpectPosition(rig.Out(), c.expectedX, c.what);
        EXPECT_NEAR(rig.Out().m_FloatValues[0], c.expectedF0, 1e-4f) << c.what;
        EXPECT_NEAR(rig.Out().m_FloatValues[1], 1.0f, 1e-5f) << c.what;
        EXPECT_EQ(rig.Work().m_ClipInfoCount, 2) << c.what << ": a weightless layer is still sampled";
    }
}

// A blended additive first layer adds to the defaults, not to what the step before left in the
// output, and each step's values outside its clips take their defaults again.
TEST(ControllerEvaluation, ABlendedAdditiveFirstLayerAddsToTheDefaultsEachStep)
{
    Rig rig;
    // Float 0 from 10 at 0 s: 15 and 20 at 0.25 and 0.5 s in one clip, 20 and 30 in the other.
    ClipSpec slow = Linear(0, 4, 10, 30), fast = Linear(0, 4, 10, 50);
    for (ClipSpec* clip : {&slow, &fast})
        clip->position = clip->f1 = false;
    const uint32_t a = rig.Clip(slow), b = rig.Clip(fast);
    rig.Machine({rig.State({a + 1, b + 1})});
    rig.Layer(0, 1.0f, 1);
    rig.parameterDefaults->m_FloatValues[0] = 0.5f; // both at half weight
    rig.Build();
    const float expectedF0[] = {50.0f + 0.5f * 5.0f + 0.5f * 10.0f, 50.0f + 0.5f * 10.0f + 0.5f * 20.0f};
    for (int step = 0; step < 2; ++step)
    {
        rig.Step(0.25f);
        EXPECT_NEAR(rig.Out().m_FloatValues[0], expectedF0[step], 1e-4f) << "step " << step;
        EXPECT_EQ(rig.Out().m_FloatValues[1], kDefaultF1) << "step " << step;
        EXPECT_EQ(rig.Out().m_PositionValues[0].x, kDefaultPosition.x) << "step " << step;
        EXPECT_EQ(rig.Out().m_IntValues[0], kDefaultInt) << "step " << step;
        // What a caller does with the output between steps does not reach the next one.
        rig.Out().m_FloatValues[1] = -1.0f;
        rig.Out().m_PositionValues[0] = math::float4{-1.0f, -1.0f, -1.0f, 0.0f};
        rig.Out().m_IntValues[0] = -1;
    }
}

// An additive layer adds its clips' changes to the base, the defaults where no layer below wrote
// the value, whether it is the first layer or a later one and whatever its number of clips.
TEST(ControllerEvaluation, AnAdditiveLayerAddsItsChangesToTheDefaults)
{
    // From the first frame to the one at 0.5 s: position +4 on each axis, float 0 +10, float 1
    // unchanged, a quarter turn about z (identity to (0, 0, r, r)), scale x4, x9, x0.25.
    const float r = 0.70710678f;
    ClipSpec turning;
    turning.at0 = {0, 1, 2, 10, 1, 0, 0, 0, 0, 1, 1, 1, 1};
    turning.atHalf = {4, 5, 6, 20, 1, 0, 0, 0, r, r, 4, 9, 0.25f};
    turning.at1 = {8, 9, 10, 30, 1, 0, 0, 0, r, r, 4, 9, 0.25f};
    struct Expected
    {
        float x, f0;
        math::float4 rotation, scale;
    };
    // Weight 1: 9 + 4, 50 + 10; the default quarter turn about x times the quarter turn about z
    // (Hamilton product of (r, 0, 0, r) and (0, 0, r, r)); 2 x (4, 9, 0.25).
    const Expected full{13.0f, 60.0f, {0.5f, -0.5f, 0.5f, 0.5f}, {8.0f, 18.0f, 0.5f, 0.0f}};
    // Weight 0.5: 9 + 2, 50 + 5; the z turn scaled towards identity, normalise(0, 0, r / 2, r) =
    // (0, 0, 1, 2) / sqrt 5, after the default; 2 x (4, 9, 0.25)^0.5 = 2 x (2, 3, 0.5).
    const float a = 1.0f / std::sqrt(10.0f), b = 2.0f / std::sqrt(10.0f);
    const Expected half{11.0f, 55.0f, {b, -a, a, b}, {4.0f, 6.0f, 1.0f, 0.0f}};
    struct Case
    {
        const char* what;
        bool firstLayer;
        int clips; // two: a 1D blend of two copies at half weight each
        float weight; // of the second layer
        const Expected& expected;
    };
    const Case cases[] = {
        {"first layer, one clip", true, 1, 1.0f, full},
        {"first layer, two clips", true, 2, 1.0f, full},
        {"second layer, one clip", false, 1, 1.0f, full},
        {"second layer, two clips", false, 2, 1.0f, full},
        {"second layer at half weight, one clip", false, 1, 0.5f, half},
        {"second layer at half weight, two clips", false, 2, 0.5f, half},
    };
    for (const Case& c : cases)
    {
        Rig rig(false, true);
        std::vector<std::vector<bool>> masks;
        if (!c.firstLayer)
        {
            // A first layer whose mask lets nothing through: every value is still the default's.
            rig.Machine({rig.State({rig.Clip(turning)})});
            rig.Layer(0, 1.0f);
            masks.push_back(std::vector<bool>(6, false));
        }
        std::vector<uint32_t> leaves;
        for (int i = 0; i < c.clips; ++i)
            leaves.push_back(rig.Clip(turning) + (c.clips > 1 ? 1 : 0));
        rig.Machine({rig.State(leaves)});
        rig.Layer(c.firstLayer ? 0 : 1, c.weight, 1);
        rig.parameterDefaults->m_FloatValues[0] = 0.5f;
        rig.Build(nullptr, masks);
        rig.Step(0.5f);
        const ValueArray& out = rig.Out();
        const Expected& e = c.expected;
        auto lanes = [](const math::float4& v) { return std::array<float, 4>{v.x, v.y, v.z, v.w}; };
        const std::array<float, 4> position = lanes(out.m_PositionValues[0]), rotation = lanes(out.m_QuaternionValues[0]),
                                   scale = lanes(out.m_ScaleValues[0]);
        const std::array<float, 4> wantRotation = lanes(e.rotation), wantScale = lanes(e.scale);
        for (int lane = 0; lane < 4; ++lane)
        {
            EXPECT_NEAR(rotation[lane], wantRotation[lane], 1e-5f) << c.what << ", rotation " << lane;
            if (lane == 3)
                continue;
            EXPECT_NEAR(position[lane], e.x, 1e-5f) << c.what << ", position " << lane;
            EXPECT_NEAR(scale[lane], wantScale[lane], 1e-5f) << c.what << ", scale " << lane;
        }
        EXPECT_NEAR(out.m_FloatValues[0], e.f0, 1e-4f) << c.what;
        EXPECT_NEAR(out.m_FloatValues[1], kDefaultF1, 1e-4f) << c.what << ": no change";
        EXPECT_EQ(out.m_IntValues[0], kDefaultInt) << c.what << ": no int curve";
    }
}

TEST(ControllerEvaluation, LoopBlendedClipMeetsItsStart)
{
    Rig rig;
    ClipSpec spec;
    spec.at0 = {0, 0, 0, 10, 1, 0};
    spec.atHalf = {6, 6, 6, 40, 1, 0};
    spec.at1 = {2, 2, 2, 14, 1, 0};
    spec.loopTime = spec.loopBlend = true;
    rig.Machine({rig.State({rig.Clip(spec)})});
    rig.Layer(0, 1.0f);
    rig.Build();
    rig.Step(0.0f);
    EXPECT_NEAR(rig.Out().m_FloatValues[0], 10.0f, 1e-4f);
    rig.Step(0.5f);
    EXPECT_NEAR(rig.Out().m_FloatValues[0], 40.0f + 0.5f * (10.0f - 14.0f), 1e-4f) << "corrected by t (start - stop)";
    EXPECT_NEAR(rig.Out().m_PositionValues[0].x, 6.0f + 0.5f * (0.0f - 2.0f), 1e-4f);
    rig.Step(0.4999f);
    // At 0.9999: 40 + 0.9998 (14 - 40) = 14.0052, corrected by 0.9999 (10 - 14): the end of the
    // loop meets its start.
    EXPECT_NEAR(rig.Out().m_FloatValues[0], 10.0056f, 1e-3f);
    EXPECT_NEAR(rig.Out().m_PositionValues[0].x, 2.0008f - 0.9999f * 2.0f, 1e-3f);
}

TEST(ControllerEvaluation, CurveDrivenParameterTakesTheCurveValue)
{
    for (const bool driven : {true, false})
    {
        Rig rig;
        rig.Machine({rig.State({rig.Clip(Linear(0, 0, 0, 0, 3.5f))})});
        rig.Layer(0, 1.0f);
        if (driven)
            rig.valueMap[1] = 2; // value 2 is float 1
        rig.Build();
        rig.Step(0.1f);
        EXPECT_FLOAT_EQ(rig.Parameters().m_FloatValues[1], driven ? 3.5f : -1.0f);
        EXPECT_FLOAT_EQ(rig.Parameters().m_FloatValues[0], 0.0f);
    }
}

TEST(ControllerEvaluation, IntCurvesSelectTheirTableEntryClampedToTheTable)
{
    const struct
    {
        float curve;
        int32_t expected;
    } cases[] = {{0.0f, 100}, {1.0f, 200}, {2.7f, 300}, {1.99f, 200}, {-5.0f, 100}, {1e9f, 300}, {std::numeric_limits<float>::quiet_NaN(), 100}};
    for (const auto& c : cases)
    {
        Rig rig;
        ClipSpec spec = Linear(0, 0, 0, 0);
        spec.integer = true;
        spec.at0[5] = spec.atHalf[5] = spec.at1[5] = c.curve;
        rig.Machine({rig.State({rig.Clip(spec)})});
        rig.Layer(0, 1.0f);
        rig.Build();
        rig.Step(0.0f);
        EXPECT_EQ(rig.Out().m_IntValues[0], c.expected) << "curve value " << c.curve;
    }
}

TEST(ControllerEvaluation, LeavesWithoutAPlayableClipTakeNoSlot)
{
    enum Fault
    {
        kIndexPastTheSet,
        kNoMuscleClip,
        kNoCurves
    };
    for (const Fault fault : {kIndexPastTheSet, kNoMuscleClip, kNoCurves})
    {
        Rig rig;
        rig.Clip(Linear(0, 4, 10, 30));
        rig.Machine({rig.State({1})});
        rig.Layer(0, 1.0f);
        rig.Build();
        if (fault == kIndexPastTheSet)
            rig.machines[0]->m_StateConstantArray[0]->m_LeafInfoArray[0].m_IndexOffset = 5; // a stored index past the set's one clip
        else if (fault == kNoMuscleClip)
            rig.set.m_ClipArray[0].m_Clip = nullptr;
        else
            rig.clips[0].muscle->m_Clip.Set(nullptr);
        rig.Step(0.25f);
        EXPECT_FLOAT_EQ(rig.Out().m_PositionValues[0].x, kDefaultPosition.x);
        EXPECT_FLOAT_EQ(rig.Out().m_PositionValues[0].z, kDefaultPosition.z);
        EXPECT_FLOAT_EQ(rig.Out().m_FloatValues[0], kDefaultF0);
        EXPECT_EQ(rig.Work().m_ClipInfoCount, 0) << int(fault);
    }
}

TEST(AvatarSteps, GenericRootMotionKeepsTheNodesGlobalTransform)
{
    // Root-motion skeleton: node 0 the root, node 1 the animated hips (avatar node 1).
    memory::ChainedAllocator allocator{4096};
    Skeleton* skeleton = CreateSkeleton(2, 0, allocator);
    skeleton->m_Node[0].m_ParentId = -1;
    skeleton->m_Node[1].m_ParentId = 0;
    skeleton->m_ID[0] = 1, skeleton->m_ID[1] = 2;
    SkeletonPose* avatarPose = CreateSkeletonPose(*skeleton, allocator);
    int32_t indexArray[2] = {0, 1};
    AvatarConstant avatar;
    avatar.m_AvatarSkeleton.Set(skeleton);
    avatar.m_AvatarSkeletonPose.Set(avatarPose);
    avatar.m_RootMotionSkeleton.Set(skeleton);
    avatar.m_RootMotionBoneIndex = 1;
    avatar.m_RootMotionSkeletonIndexCount = 2;
    avatar.m_RootMotionSkeletonIndexArray.Set(indexArray);
    NodeValueSlots slots[2];
    slots[1].position = 0;
    slots[1].rotation = 0;

    const uint32_t kinds[] = {kPositionType, kQuaternionType};
    ValueArrayConstant* constant = BuildValueArrayConstant(kinds, 2, allocator);
    ValueArray* values = BuildValueArray(*constant, allocator);
    const math::float4 hipsT{1.0f, 0.9f, 2.0f, 0.0f};
    const math::float4 hipsQ = math::normalize(math::float4{0.0f, 0.3826834f, 0.0f, 0.9238795f});
    values->m_PositionValues[0] = hipsT;
    values->m_QuaternionValues[0] = hipsQ;

    AvatarWorkspace* workspace = BuildAvatarWorkspace(avatar, allocator);
    ASSERT_NE(workspace->m_RootMotionPoses[0], nullptr);
    ControllerWorkspace controllerWorkspace;
    controllerWorkspace.m_ClipStartValues = BuildValueArray(*constant, allocator);
    controllerWorkspace.m_ClipStopValues = BuildValueArray(*constant, allocator);
    workspace->m_ControllerWorkspace = &controllerWorkspace;
    EvaluationBindings bindings;
    bindings.m_AvatarConstant = &avatar;
    bindings.m_NodeValueSlots = slots;

    RootMotionRecord record;
    record.m_MotionX.t = {0.5f, 0.0f, 1.5f, 0.0f};
    record.m_MotionX.q = math::normalize(math::float4{0.0f, 0.2588190f, 0.0f, 0.9659258f}); // 30 degrees of yaw
    ExtractClipRootMotion(bindings, record, *values, *workspace);

    // The motion applied to the new local transform gives the hips back where they were.
    math::xform local;
    local.t = values->m_PositionValues[0];
    local.q = values->m_QuaternionValues[0];
    const math::xform global = math::xformCompose(record.m_MotionX, local);
    EXPECT_NEAR(global.t.x, hipsT.x, 1e-5f);
    EXPECT_NEAR(global.t.y, hipsT.y, 1e-5f);
    EXPECT_NEAR(global.t.z, hipsT.z, 1e-5f);
    const float alignment = std::fabs(math::dot(global.q, hipsQ));
    EXPECT_NEAR(alignment, 1.0f, 1e-5f);
    EXPECT_GT(std::fabs(local.t.x - hipsT.x), 0.1f) << "the motion left the local values";
    workspace->m_ControllerWorkspace = nullptr;
    FreeAvatarWorkspace(workspace, allocator);
}

namespace
{
int64_t LinkAt(const uint8_t* image, size_t field)
{
    int64_t offset;
    std::memcpy(&offset, image + field, sizeof(offset));
    return offset == 0 ? -1 : int64_t(field) + offset;
}

// Two layers over two machines, each one clip (the second a 1D pair, so a blend).
void BuildTwoLayers(Rig& rig)
{
    const uint32_t a = rig.Clip(Linear(0, 4, 10, 30));
    const uint32_t b = rig.Clip(Linear(8, 16, 20, 40));
    const uint32_t c = rig.Clip(Linear(2, 2, 5, 5));
    rig.Machine({rig.State({a + 1})});
    rig.Machine({rig.State({b + 1, c + 1})});
    rig.Layer(0, 1.0f);
    rig.Layer(1, 0.5f);
    rig.parameterDefaults->m_FloatValues[0] = 0.4f;
    rig.Build();
}
} // namespace

TEST(ControllerMemoryImage, TwoLayersTwoMachinesInOrder)
{
    Rig rig;
    BuildTwoLayers(rig);
    size_t length = 0;
    memory::ChainedAllocator images{8192};
    AvatarMemory* copy = memory::CopyBlob(*rig.memory, images, &length);
    ASSERT_NE(copy, nullptr);
    const uint8_t* image = reinterpret_cast<const uint8_t*>(copy);
    // Positions worked out from the record sizes (avatar memory 192, controller memory 40,
    // machine memory 60, blending state 36, value array and mask 72) and alignments (16 for
    // float4 arrays, 4 for everything else: the blob writer places bool arrays at 4 too).
    const struct
    {
        const char* what;
        size_t field;
        int64_t target;
    } links[] = {
        {"controller memory", 0, 192},
        {"machine pointer array", 192 + 4, 232},
        {"machine 0", 232, 248},
        {"machine 0 auto weights", 248 + 4, 308},
        {"machine 1", 240, 312},
        {"blending states", 192 + 16, 376},
        {"layer 0 saved values", 376, 448},
        {"layer 0 saved values' positions", 448 + 40, 544},
        {"layer 0 saved mask", 376 + 8, 560},
        {"layer 0 saved motion (generic avatar)", 376 + 16, -1},
        {"layer 1 saved values", 376 + 36, 644},
        {"layer 1 saved mask", 376 + 36 + 8, 752},
        {"layer weights", 192 + 24, 836},
        {"parameters", 192 + 32, 844},
        {"parameter floats", 844 + 28, 916},
    };
    for (const auto& link : links)
        EXPECT_EQ(LinkAt(image, link.field), link.target) << link.what;
    EXPECT_EQ(length, 924u);
    float weight;
    std::memcpy(&weight, image + 840, sizeof(weight));
    EXPECT_FLOAT_EQ(weight, 0.5f);
}

TEST(ControllerMemoryImage, ACopiedTreeStepsIdentically)
{
    Rig rig;
    BuildTwoLayers(rig);
    rig.Step(0.0f);
    rig.Step(0.3f);
    memory::ChainedAllocator images{8192};
    AvatarMemory* copy = memory::CopyBlob(*rig.memory, images);
    ASSERT_NE(copy, nullptr);
    AvatarMemory* original = rig.memory;
    rig.Step(0.3f);
    const float x = rig.Out().m_PositionValues[0].x, f0 = rig.Out().m_FloatValues[0];
    const float time = rig.Work().m_ClipInfos[0].m_Time;
    rig.memory = copy;
    rig.Step(0.3f);
    EXPECT_EQ(rig.Out().m_PositionValues[0].x, x);
    EXPECT_EQ(rig.Out().m_FloatValues[0], f0);
    EXPECT_EQ(rig.Work().m_ClipInfos[0].m_Time, time);
    EXPECT_NEAR(time, 0.6f, 1e-5f);
    rig.memory = original;
}

TEST(ControllerEvaluation, AnInterruptedTransitionPlaysItsFrozenBlend)
{
    Rig rig;
    const uint32_t a = rig.Clip(Linear(0, 0, 1, 1));
    const uint32_t b = rig.Clip(Linear(10, 10, 2, 2));
    const uint32_t c = rig.Clip(Linear(100, 100, 3, 3));
    StateConstant* first = rig.State({a + 1}, {rig.WhenBlendAbove(1, 1.0f, 0.5f)});
    rig.State({b + 1});
    rig.State({c + 1});
    rig.Machine(rig.states);
    rig.Layer(0, 1.0f);
    rig.Build();
    ASSERT_EQ(first->m_NameID, 100u);
    GotoStateInfo* requests = static_cast<GotoStateInfo*>(rig.heap.Allocate(sizeof(GotoStateInfo), 4));
    rig.input->m_GotoStateRequests = new (requests) GotoStateInfo();

    rig.Step(0.0f);
    rig.Parameters().m_FloatValues[0] = 1.0f;
    rig.Step(0.1f);
    rig.Step(0.3f);
    const StateMachineMemory& machine = *rig.memory->m_ControllerMemory->m_StateMachineMemory[0];
    const StateMachineOutput& output = *rig.Work().m_StateMachineOutputs[0];
    ASSERT_TRUE(machine.m_InTransition);
    const float before = output.m_BlendFactor;
    ASSERT_GT(before, 0.0f);
    ASSERT_LT(before, 1.0f);
    ExpectPosition(rig.Out(), before * 10.0f, "A to B");
    const ValueArray& saved = *rig.memory->m_ControllerMemory->m_InteruptedTransitionsBlendingStateArray[0].m_DynamicValuesBlending;
    const float frozenX = saved.m_PositionValues[0].x;
    EXPECT_NEAR(frozenX, before * 10.0f, 1e-4f) << "the transition's blend is kept";

    // A cross-fade to the third state interrupts it: the frozen blend stands for A and B.
    requests->m_StateID = 202;
    requests->m_TransitionDuration = 0.5f;
    rig.memory->m_ControllerMemory->m_StateMachineMemory[0]->m_ActiveGotoState = true;
    rig.Step(0.1f);
    ASSERT_TRUE(machine.m_InInterruptedTransition);
    const float blend = output.m_BlendFactor;
    ExpectPosition(rig.Out(), (1.0f - blend) * frozenX + blend * 100.0f, "frozen blend to C");
    ASSERT_EQ(rig.Work().m_ClipInfoCount, 1) << "neither A nor B is sampled";
    EXPECT_EQ(rig.Work().m_ClipInfos[0].m_ClipID, int32_t(c));
    // Each step of the transition saves its blend again: the next step starts from it.
    const float firstX = rig.Out().m_PositionValues[0].x;
    rig.Step(0.1f);
    EXPECT_GT(output.m_BlendFactor, blend);
    ExpectPosition(rig.Out(), (1.0f - output.m_BlendFactor) * firstX + output.m_BlendFactor * 100.0f, "from the last saved blend");
}
