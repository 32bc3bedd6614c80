/*
 * Checks how a clip's normalised time, root motion, previous root and feet, and transform inverse
 * are computed, against values worked out by hand. Curves are built in code as streamed keys,
 * dense samples or constants, and m_IndexArray says which curve feeds which transform component.
 * Most root motion cases then run EvaluateGenericRootMotion through a small fixture and compare
 * the delta, the motion at the current time and the range's ends in the record. Index entries,
 * options and end transforms must be set on the muscle before evaluating, because evaluation reads
 * them from there.
 */
#include "Motivo/Clip/ClipEvaluation.h"
#include "Motivo/Clip/ClipMuscle.h"
#include "Motivo/Clip/ClipRootMotion.h"
#include "Motivo/Math/Kernels.h"
#include "Motivo/Memory/ChainedAllocator.h"
#include "Motivo/RootMotion/RootMotionRecord.h"

#include "TestSupport/MotivoTestClips.h"

#include "TestSupport/MotivoTestMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace motivo;
using namespace motivo::math;
using namespace motivo_test;

namespace
{
// Checks all four lanes, w of the translation and scale included, so a NaN in a lane that carries
// no meaning fails too.
bool Finite(const xform& x)
{
    const float4* parts[] = {&x.t, &x.q, &x.s};
    for (const float4* p : parts)
        if (!std::isfinite(p->x) || !std::isfinite(p->y) || !std::isfinite(p->z) || !std::isfinite(p->w))
            return false;
    return true;
}

// The yaw angle of a rotation about the vertical axis.
float YawAngle(const float4& q)
{
    // Right only while x and z are zero, as the tests check separately. A quaternion and its
    // negative are the same rotation but give angles 2 pi apart here.
    return 2.0f * std::atan2(q.y, q.w);
}

// A muscle clip over the range 0 ... 1 whose curves are made in code: entry -> curve index.
struct MotionClip
{
    MotionClip(const std::vector<uint32_t>& stream, uint32_t streamed, const DenseSpec& dense, const std::vector<float>& constants)
        : curves(new TestClip(stream, streamed, dense, constants))
    {
        muscle = CreateClipMuscleConstant(allocator);
        muscle->m_Clip.Set(&curves->Get());
        // Keeps m_Level and the start height out of the motion; the test of the height option
        // turns it on itself.
        muscle->m_KeepOriginalPositionY = false;
        // Sized by the number of curves, so the curves have to be built first.
        memory = CreateClipMemory(curves->Get(), ClipCurveCount(curves->Get()), allocator);
    }
    // Starts from a new record each time, so results cannot leak between calls, while the clip
    // memory is shared by all calls on the same fixture.
    RootMotionRecord Evaluate(float previous, float time, bool reverse = false, float cycleOffset = 0.0f)
    {
        ClipSampleInput input;
        input.m_PreviousTime = previous;
        input.m_Time = time;
        input.m_Reverse = reverse;
        input.m_CycleOffset = cycleOffset;
        RootMotionRecord record;
        EvaluateGenericRootMotion(*muscle, input, record, *memory);
        return record;
    }

    // Declared first so that it is destroyed last: muscle and memory are raw pointers to storage
    // taken from it and are not deleted here.
    memory::ChainedAllocator allocator{4096};
    std::unique_ptr<TestClip> curves;
    ClipMuscleConstant* muscle;
    ClipMemory* memory;
};

// MotionT.x = 2 t as the one streamed curve; S and E the motion at the range's ends.
std::unique_ptr<MotionClip> MovingClip(bool loop)
{
    // One key at time 0 for curve 0, with cubic coefficients from the highest power down; the
    // third is the slope, so t = 0.5 gives 1.
    const std::vector<StreamFrame> frames = {{0.0f, {{0, {0, 0, 2, 0}}}}};
    std::unique_ptr<MotionClip> clip(new MotionClip(WriteKeyStream(frames), 1, DenseSpec(), {}));
    // Only the x translation is bound. An entry of -1 means no curve.
    clip->muscle->m_IndexArray[kClipMotionIndex] = 0;
    clip->muscle->m_MotionStartX = xform();
    clip->muscle->m_MotionStopX = xform();
    // Has to equal the curve's value at t = 1, because a delta that wraps is pieced together from
    // these stored ends.
    clip->muscle->m_MotionStopX.t.x = 2.0f;
    clip->muscle->m_LoopTime = loop;
    return clip;
}
} // namespace

TEST(ClipTime, NormalisedTimeMapsIntoTheRange)
{
    struct Case
    {
        const char* what;
        float normalized, cycleOffset;
        bool loop, reverse;
        float n, time, cycle;
    };
    // The range is 2 to 4. Looping adds the offset and splits off whole cycles: 1.25 + 0.1 = 1.35
    // gives cycle 1, remainder 0.35 and time 2 + 0.35 * 2 = 2.7. The split truncates towards zero,
    // so -0.15 stays negative in cycle 0 and lands at 1.7, before the range. Reverse mirrors the
    // remainder: 2.4 leaves 0.4, which becomes 0.6.
    const Case cases[] = {
        {"loop", 1.25f, 0.1f, true, false, 0.35f, 2.7f, 1.0f},
        {"no loop clamps, no offset", 1.25f, 0.1f, false, false, 1.0f, 4.0f, 1.0f},
        {"loop before the start", -0.25f, 0.1f, true, false, -0.15f, 1.7f, 0.0f},
        {"no loop before the start", -0.25f, 0.0f, false, false, 0.0f, 2.0f, 0.0f},
        {"reverse", 0.25f, 0.0f, false, true, 0.75f, 3.5f, 0.0f},
        {"loop reverse", 2.4f, 0.0f, true, true, 0.6f, 3.2f, 2.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const ClipTime t = ComputeClipTime(c.normalized, 2.0f, 4.0f, c.cycleOffset, c.loop, c.reverse);
        EXPECT_NEAR(t.normalized, c.n, 1e-6f);
        EXPECT_NEAR(t.time, c.time, 1e-5f);
        EXPECT_EQ(t.cycle, c.cycle);
    }
}

TEST(ClipRootMotion, AClipWithoutMotionCurvesHasNone)
{
    std::unique_ptr<MotionClip> clip = MovingClip(false);
    // Moves the only curve from x to y. HasMotionCurves still finds it, but evaluation needs the x
    // entry: had y been read, the delta would be 2 * (0.6 - 0.2) = 0.8 instead of zero.
    clip->muscle->m_IndexArray[kClipMotionIndex] = -1;
    clip->muscle->m_IndexArray[kClipMotionIndex + 1] = 0;
    EXPECT_TRUE(HasMotionCurves(*clip->muscle));
    ClipSampleInput input;
    input.m_PreviousTime = 0.2f;
    input.m_Time = 0.6f;
    RootMotionRecord record;
    // Stale values show what evaluation writes when there is no motion: the delta is reset, while
    // the start and stop are left as they were. Evaluate() would hide this behind its new record.
    record.m_DX.t.x = 5.0f;
    record.m_MotionStartX.t.x = 7.0f;
    record.m_MotionStopX.t.x = 9.0f;
    EvaluateGenericRootMotion(*clip->muscle, input, record, *clip->memory);
    ExpectNear4(record.m_DX.t, float4(0, 0, 0, 0), 0.0f);
    ExpectNear4(record.m_MotionX.q, float4(0, 0, 0, 1), 0.0f);
    EXPECT_EQ(record.m_MotionStartX.t.x, 7.0f);
    EXPECT_EQ(record.m_MotionStopX.t.x, 9.0f);
    clip->muscle->m_IndexArray[kClipMotionIndex + 1] = -1;
    EXPECT_FALSE(HasMotionCurves(*clip->muscle));
}

// The delta between two times of a clip moving 2 units per range: straight, through the end
// and through the start, as the loop wraps.
TEST(ClipRootMotion, DeltasAcrossLoopWraps)
{
    struct Case
    {
        const char* what;
        bool loop, reverse;
        float previous, time;
        float deltaX, motionX;
    };
    // Whether a loop wraps depends on the gap between the two times within the range. From 0.9 to
    // 0.1 the gap is 0.8, so the step goes through the end: 0.2 + 0.2. From 0.2 to 0.8 it is 0.6,
    // so the step goes back through the start: -0.4 - 0.4. From 0.45 to 0.05 it is only 0.4 and
    // counts as a plain step back.
    const Case cases[] = {
        {"forward", false, false, 0.2f, 0.5f, 0.6f, 1.0f},
        {"no time passed", false, false, 0.5f, 0.5f, 0.0f, 1.0f},
        {"past the end without loop", false, false, 0.8f, 1.5f, 0.4f, 2.0f},
        {"loop through the end", true, false, 0.9f, 1.1f, (2.0f - 1.8f) + (0.2f - 0.0f), 0.2f},
        {"loop backward through the start", true, false, 0.2f, 2.8f, (0.0f - 0.4f) + (1.6f - 2.0f), 1.6f},
        {"loop, a direct step back", true, false, 0.45f, 1.05f, 0.1f - 0.9f, 0.1f},
        {"loop reverse", true, true, 0.1f, 0.2f, 1.6f - 1.8f, 1.6f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::unique_ptr<MotionClip> clip = MovingClip(c.loop);
        const RootMotionRecord record = clip->Evaluate(c.previous, c.time, c.reverse);
        EXPECT_NEAR(record.m_DX.t.x, c.deltaX, 1e-5f);
        EXPECT_NEAR(record.m_DX.t.y, 0.0f, 1e-6f);
        EXPECT_NEAR(record.m_MotionX.t.x, c.motionX, 1e-5f);
        ExpectNear4(record.m_DX.q, float4(0, 0, 0, 1));
        EXPECT_EQ(record.m_MotionStopX.t.x, 2.0f);
    }
}

// A clip turning one radian about the vertical axis per range, with pitch mixed in: only the
// yaw survives, and a wrap adds the turns of both pieces.
TEST(ClipRootMotion, RotationsKeepTheirYawAndAddAcrossAWrap)
{
    DenseSpec dense;
    // 1001 frames at 1000 per second put the last sample exactly at 1 s.
    dense.frameCount = 1001;
    dense.curveCount = 3;
    dense.sampleRate = 1000.0f;
    for (int f = 0; f < 1001; ++f)
    {
        const float half = 0.5f * float(f) / 1000.0f;
        // yaw then a pitch of 0.4 rad about x: q = yaw (0, sin, 0, cos) x pitch (sin 0.2, 0, 0, cos 0.2)
        const float4 q = quatMul(float4(0, std::sin(half), 0, std::cos(half)), float4(std::sin(0.2f), 0, 0, std::cos(0.2f)));
        // The product's z is not zero but is left out. Yaw needs only y and w, whose common factor
        // cos 0.2 cancels in their ratio.
        dense.samples.push_back(q.x);
        dense.samples.push_back(q.y);
        dense.samples.push_back(q.w);
    }
    MotionClip clip({}, 0, dense, {0.0f});
    // Curves are numbered streamed, dense, then constant, so the constant follows the three dense
    // ones. It must be bound, since without an x translation curve there is no motion at all.
    clip.muscle->m_IndexArray[kClipMotionIndex] = 3; // MotionT.x: the constant 0
    clip.muscle->m_IndexArray[kClipMotionIndex + 3] = 0;
    clip.muscle->m_IndexArray[kClipMotionIndex + 4] = 1;
    clip.muscle->m_IndexArray[kClipMotionIndex + 6] = 2;
    clip.muscle->m_MotionStartX = xform();
    clip.muscle->m_MotionStopX.q = float4(0, std::sin(0.5f), 0, std::cos(0.5f));
    clip.muscle->m_LoopTime = true;

    const RootMotionRecord straight = clip.Evaluate(0.25f, 0.75f);
    EXPECT_NEAR(straight.m_MotionX.q.x, 0.0f, 1e-6f);
    EXPECT_NEAR(straight.m_MotionX.q.z, 0.0f, 1e-6f);
    EXPECT_NEAR(YawAngle(straight.m_MotionX.q), 0.75f, 1e-4f);
    EXPECT_NEAR(YawAngle(straight.m_DX.q), 0.5f, 1e-4f);
    // Turns 0.1 rad from 0.9 to the stored stop, then 0.1 rad from the stored start to 0.1.
    const RootMotionRecord wrapped = clip.Evaluate(0.9f, 1.1f);
    EXPECT_NEAR(YawAngle(wrapped.m_DX.q), 0.1f + 0.1f, 1e-4f);
    EXPECT_NEAR(wrapped.m_DX.q.x, 0.0f, 1e-6f);
}

TEST(ClipRootMotion, OrientationOffsetLevelAndKeepOriginalOptions)
{
    std::unique_ptr<MotionClip> turned = MovingClip(false);
    // In degrees, 0.5235988 rad. The offset turns the motion's rotation but not its position; the
    // delta is expressed in the turned frame, so 0.6 along x becomes about (0.52, 0, 0.3).
    turned->muscle->m_OrientationOffsetY = 30.0f;
    const RootMotionRecord record = turned->Evaluate(0.2f, 0.5f);
    EXPECT_NEAR(YawAngle(record.m_MotionX.q), 0.5235988f, 1e-5f);
    ExpectNear4(record.m_MotionX.t, float4(1.0f, 0.0f, 0.0f, 0.0f));
    // The step of 0.6 along x seen from the frame turned by 30 degrees.
    ExpectNear4(record.m_DX.t, float4(0.6f * std::cos(0.5235988f), 0.0f, 0.6f * std::sin(0.5235988f), 0.0f));

    std::unique_ptr<MotionClip> level = MovingClip(false);
    // With both options on, the start is subtracted from the motion and m_Level added to its
    // height: y is 0 - 3 + 0.25 = -2.75. The delta stays 0.6, since a constant shift cancels out.
    level->muscle->m_MotionStartX.t = float4(0.5f, 3.0f, 0.25f, 0.0f);
    level->muscle->m_KeepOriginalPositionY = true;
    level->muscle->m_KeepOriginalPositionXZ = true;
    level->muscle->m_Level = 0.25f;
    const RootMotionRecord kept = level->Evaluate(0.2f, 0.5f);
    EXPECT_EQ(kept.m_MotionStartX.t.y, 0.25f);
    EXPECT_EQ(kept.m_MotionStartX.t.x, 0.0f);
    EXPECT_NEAR(kept.m_MotionX.t.x, 1.0f - 0.5f, 1e-6f);
    EXPECT_NEAR(kept.m_MotionX.t.y, -3.0f + 0.25f, 1e-6f);
    EXPECT_NEAR(kept.m_MotionX.t.z, -0.25f, 1e-6f);
    EXPECT_NEAR(kept.m_DX.t.x, 0.6f, 1e-5f);

    // Loop-blend XZ freezes x and z at the start and clears them from the delta.
    std::unique_ptr<MotionClip> frozen = MovingClip(true);
    frozen->muscle->m_MotionStartX.t.x = 0.5f;
    frozen->muscle->m_LoopBlendPositionXZ = true;
    const RootMotionRecord still = frozen->Evaluate(0.2f, 0.5f);
    EXPECT_EQ(still.m_MotionX.t.x, 0.5f);
    EXPECT_EQ(still.m_DX.t.x, 0.0f);
    // The stop takes the start's x in place of its own 2, so the two ends agree.
    EXPECT_EQ(still.m_MotionStopX.t.x, 0.5f);
}

// Rotations that cannot be normalised (curves all zero) or have no yaw (a half turn about a
// horizontal axis) become the identity instead of NaN.
TEST(ClipRootMotion, DegenerateRotationsAreTheIdentity)
{
    struct Case
    {
        const char* what;
        float x, y, z, w;
    };
    const Case cases[] = {{"all zero", 0, 0, 0, 0}, {"half turn about x", 1, 0, 0, 0}, {"half turn about z", 0, 0, 1, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        MotionClip clip({}, 0, DenseSpec(), {0.0f, c.x, c.y, c.z, c.w});
        // Entries 0 to 2 share the constant 0; entries 3 to 6 take constants 1 to 4, the
        // rotation's x, y, z and w.
        for (int entry = 0; entry < 7; ++entry)
            clip.muscle->m_IndexArray[entry] = entry < 3 ? 0 : entry - 2;
        clip.muscle->m_IndexArray[kClipRootIndex + 3] = 1;
        clip.muscle->m_IndexArray[kClipRootIndex + 6] = 4;
        const RootMotionRecord record = clip.Evaluate(0.2f, 0.5f);
        EXPECT_TRUE(Finite(record.m_DX));
        EXPECT_TRUE(Finite(record.m_MotionX));
        ExpectNear4(record.m_MotionX.q, float4(0, 0, 0, 1));
        // Only finiteness is asked of the root: a half turn about x is a valid rotation and need
        // not become the identity.
        const xform root = GetRootX(*clip.muscle, *clip.memory, 0.5f);
        EXPECT_TRUE(Finite(root));
    }
}

TEST(ClipRootMotion, PreviousRootAndFeetComeFromTheirCurves)
{
    // Constants 1, 2, 3, 4 for RootT.x, left foot T.y, right foot T.z, right hand T.x.
    MotionClip clip({}, 0, DenseSpec(), {1.0f, 2.0f, 3.0f, 4.0f});
    clip.muscle->m_IndexArray[kClipRootIndex] = 0;
    clip.muscle->m_IndexArray[kClipGoalIndex + 1] = 1;
    // Goals lie one after another, kClipTransformEntries apart: goal 0 is the left foot, 1 the
    // right foot and 3 the right hand.
    clip.muscle->m_IndexArray[kClipGoalIndex + kClipTransformEntries + 2] = 2;
    clip.muscle->m_IndexArray[kClipGoalIndex + 3 * kClipTransformEntries] = 3;
    ClipSampleInput input;
    input.m_PreviousTime = 0.3f;
    RootMotionRecord record;
    EvaluatePreviousRootAndFeet(*clip.muscle, input, record, *clip.memory);
    ExpectNear4(record.m_PrevRootX.t, float4(1, 0, 0, 0), 0.0f);
    ExpectNear4(record.m_PrevLeftFootX.t, float4(0, 2, 0, 0), 0.0f);
    ExpectNear4(record.m_PrevRightFootX.t, float4(0, 0, 3, 0), 0.0f);
    // A rotation without curves reads as the identity, not as zeros.
    ExpectNear4(record.m_PrevRightFootX.q, float4(0, 0, 0, 1), 0.0f);
    EXPECT_EQ(GetGoalX(*clip.muscle, *clip.memory, 0.3f, 3).t.x, 4.0f);
}

TEST(ClipRootMotion, MulInverseUndoesAProduct)
{
    xform a;
    a.t = float4(1, -2, 3, 0);
    a.q = normalize(float4(0.2f, 0.5f, -0.1f, 0.8f));
    // Both scales are uniform because rotating between uneven ones gives a shear that a
    // translation, rotation and scale cannot hold.
    a.s = float4(2, 2, 2, 1);
    xform b;
    b.t = float4(-4, 0.5f, 2, 0);
    b.q = normalize(float4(-0.3f, 0.1f, 0.6f, 0.7f));
    b.s = float4(0.5f, 0.5f, 0.5f, 1);
    const xform back = MulInverse(xformMul(a, b), b);
    ExpectNear4(back.t, a.t, 1e-5f);
    ExpectNear4(back.q, a.q, 1e-6f);
    ExpectNear4(back.s, a.s, 1e-6f);
    // A zero scale inverts to the largest float, not infinity.
    xform flat;
    flat.s = float4(0, 1, 1, 1);
    EXPECT_EQ(MulInverse(xform(), flat).s.x, 3.402823466e+38f);
}
