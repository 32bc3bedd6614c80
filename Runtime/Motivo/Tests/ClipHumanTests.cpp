#include "Motivo/Clip/ClipEvaluation.h"
#include "Motivo/Clip/ClipHuman.h"
#include "Motivo/Clip/ClipMuscle.h"
#include "Motivo/Clip/ClipRootMotion.h"
#include "Motivo/Human/HumanPose.h"
#include "Motivo/Math/Kernels.h"
#include "Motivo/Memory/ChainedAllocator.h"
#include "Motivo/RootMotion/RootMotionRecord.h"

#include "TestSupport/MotivoTestClips.h"
#include "TestSupport/MotivoTestMath.h"

#include <gtest/gtest.h>

#include <memory>

using namespace motivo;
using namespace motivo::math;
using namespace motivo_test;

namespace
{
// Curves of the test clip, linear over 0 ... 1: the body root bobbing and
// moving forward in x, the left foot planted at height 0.05 and the right one
// at 0.3 (both relative to the root as stored), the right foot 0.1 to the
// right, one muscle rising.
enum Curve
{
    kRootY,
    kRootX,
    kLeftFootY,
    kRightFootY,
    kRightFootX,
    kMuscle,
    kCurveCount
};

struct HumanClip
{
    explicit HumanClip(bool loop = false)
    {
        DenseSpec dense;
        dense.frameCount = 2;
        dense.curveCount = kCurveCount;
        dense.sampleRate = 1.0f;
        // root y 0.9 -> 1.0, root x 0 -> 2 (loop) or 0 -> 1, feet follow the root's
        // bob
        const float endX = loop ? 2.0f : 1.0f;
        dense.samples = {0.9f, 0.0f, 0.05f - 0.9f, 0.3f - 0.9f, -0.1f, 0.0f, 1.0f, endX, 0.05f - 1.0f, 0.3f - 1.0f, -0.1f, 0.5f};
        curves = std::make_unique<TestClip>(std::vector<uint32_t>{}, 0u, dense, std::vector<float>{});
        muscle = CreateClipMuscleConstant(allocator);
        muscle->m_Clip.Set(&curves->Get());
        muscle->m_KeepOriginalPositionY = false;
        muscle->m_LoopTime = loop;
        int32_t* index = muscle->m_IndexArray;
        index[kClipRootIndex + 1] = kRootY;
        index[kClipRootIndex] = kRootX;
        index[kClipGoalIndex + 1] = kLeftFootY;
        index[kClipGoalIndex + kClipTransformEntries + 1] = kRightFootY;
        index[kClipGoalIndex + kClipTransformEntries] = kRightFootX;
        index[42 + 10] = kMuscle;
        memory = CreateClipMemory(curves->Get(), kCurveCount, allocator);
        output = CreateClipOutput(kCurveCount, allocator);
    }

    RootMotionRecord Evaluate(ClipSampleInput input, HumanPose& pose)
    {
        RootMotionRecord record;
        EvaluatePreviousRootAndFeet(*muscle, input, record, *memory);
        ClipSampleInput sample;
        sample.m_Time = ComputeClipTime(input.m_Time, 0.0f, 1.0f, input.m_CycleOffset, muscle->m_LoopTime, input.m_Reverse).time;
        EvaluateClip(curves->Get(), sample, *memory, *output);
        HumanPoseInit(pose);
        EvaluateHumanClip(*muscle, input, output->m_Values.Get(), kCurveCount, record, pose, *memory);
        return record;
    }

    memory::ChainedAllocator allocator{1 << 14};
    std::unique_ptr<TestClip> curves;
    ClipMuscleConstant* muscle;
    ClipMemory* memory;
    ClipOutput* output;
};

ClipSampleInput Input(float previous, float time)
{
    ClipSampleInput input;
    input.m_PreviousTime = previous;
    input.m_Time = time;
    return input;
}
} // namespace

TEST(ClipHuman, ValuesFillThePoseAndMissingCurvesTakeDefaults)
{
    HumanClip clip;
    const float values[kCurveCount] = {1.0f, 0.5f, -0.8f, -0.6f, -0.1f, 0.7f};
    HumanPose pose;
    HumanPoseInit(pose);
    pose.m_LookAtWeight = {1, 1, 1, 1};
    HumanPoseFromClipValues(*clip.muscle, values, kCurveCount, pose);
    ExpectNear4(pose.m_RootX.t, {0.5f, 1.0f, 0, 0}, 0.0f);
    ExpectNear4(pose.m_RootX.q, {0, 0, 0, 1}, 0.0f);
    EXPECT_EQ(pose.m_GoalArray[1].m_X.t.x, -0.1f);
    EXPECT_EQ(pose.m_DoFArray[10], 0.7f);
    EXPECT_EQ(pose.m_LookAtWeight.x, 1.0f); // look-at untouched
    // A curve index past the values' count reads the default.
    HumanPoseFromClipValues(*clip.muscle, values, 3, pose);
    EXPECT_EQ(pose.m_DoFArray[10], 0.0f);
    EXPECT_EQ(pose.m_GoalArray[1].m_X.t.x, 0.0f);
    EXPECT_EQ(pose.m_RootX.t.y, 1.0f);
    // The start of each delta gives the pose at the clip's start.
    ValueDelta deltas[kCurveCount] = {{0.9f, 1.0f}, {0, 1}, {0, 0}, {0, 0}, {0, 0}, {0.25f, 0.5f}};
    HumanPoseFromValueDeltas(*clip.muscle, deltas, kCurveCount, pose);
    EXPECT_EQ(pose.m_RootX.t.y, 0.9f);
    EXPECT_EQ(pose.m_DoFArray[10], 0.25f);
}

TEST(ClipHuman, HeightFromFeetAndLevel)
{
    HumanClip clip;
    clip.muscle->m_HeightFromFeet = true;
    HumanPose pose;
    RootMotionRecord record = clip.Evaluate(Input(0.25f, 0.75f), pose);
    // The root bobs but the lower foot stays at 0.05: no vertical motion.
    EXPECT_NEAR(record.m_DX.t.y, 0.0f, 1e-6f);
    EXPECT_NEAR(record.m_DX.t.x, 0.5f, 1e-6f);
    EXPECT_NEAR(record.m_MotionX.t.y, 0.05f, 1e-6f);
    // The left foot goal in the motion frame sits on the ground.
    EXPECT_NEAR(pose.m_GoalArray[0].m_X.t.y, 0.0f, 1e-6f);

    clip.muscle->m_HeightFromFeet = false;
    const RootMotionRecord flat = clip.Evaluate(Input(0.25f, 0.75f), pose);
    const float rootY = pose.m_RootX.t.y;
    clip.muscle->m_Level = 0.25f;
    record = clip.Evaluate(Input(0.25f, 0.75f), pose);
    EXPECT_NEAR(record.m_MotionX.t.y, flat.m_MotionX.t.y + 0.25f, 1e-6f);
    EXPECT_NEAR(pose.m_RootX.t.y, rootY - 0.25f, 1e-6f);
}

TEST(ClipHuman, LoopAcrossTheEndGivesTheDirectDelta)
{
    HumanClip clip(true);
    HumanPose pose;
    const RootMotionRecord record = clip.Evaluate(Input(0.9f, 1.1f), pose);
    // Root x is 1.8 before and 0.2 after the wrap; the end and start transforms
    // coincide.
    EXPECT_NEAR(record.m_DX.t.x, 0.2f - 1.8f, 1e-5f);
}

TEST(ClipHuman, MirrorOnClipAndInputCancelsAndTargetsSwapSides)
{
    HumanClip clip;
    HumanPose plain, twice;
    ClipSampleInput input = Input(0.25f, 0.5f);
    input.m_TargetIndex = 2;
    input.m_TargetTime = 0.5f;
    const RootMotionRecord a = clip.Evaluate(input, plain);
    clip.muscle->m_Mirror = true;
    input.m_Mirror = true;
    const RootMotionRecord b = clip.Evaluate(input, twice);
    ExpectNear4(b.m_TargetX.t, a.m_TargetX.t, 0.0f);
    ExpectNear4(twice.m_GoalArray[1].m_X.t, plain.m_GoalArray[1].m_X.t, 0.0f);

    // Mirrored once: target 2 (left foot) samples the right foot, mirrored to the
    // left.
    input.m_Mirror = false;
    HumanPose mirrored;
    const RootMotionRecord m = clip.Evaluate(input, mirrored);
    ExpectNear4(m.m_TargetX.t, {0.1f, 0.3f - 0.95f, 0, 0}, 1e-5f);
    // A half turn about the foot's y.
    ExpectNear4(m.m_TargetX.q, {0, 1, 0, 0}, 1e-5f);
    EXPECT_NEAR(mirrored.m_GoalArray[0].m_X.t.x, 0.1f,
                1e-5f); // the right foot now on the left
}
