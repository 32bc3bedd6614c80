/*
 * Samples the transforms a muscle clip keeps as curves and turns them into root motion between two
 * times. For a generic avatar the previous and current motion transforms are sampled, reduced to
 * their yaw, put through the clip's options together with the stored start and stop, and then
 * combined into one delta that may cross the loop point. For a human clip the previous root and
 * feet are only sampled into the record, as input for the human evaluation that follows. Results
 * go into the caller's RootMotionRecord, and curve sampling works through the caller's ClipMemory.
 */
#include "Motivo/Clip/ClipRootMotion.h"

#include "Motivo/Clip/ClipEvaluation.h"
#include "Motivo/Clip/ClipMuscle.h"
#include "Motivo/Math/Kernels.h"
#include "Motivo/RootMotion/RootMotionRecord.h"

#include <cmath>
#include <initializer_list>

namespace motivo
{
using namespace math;

namespace
{
constexpr float kRadiansPerDegree = 0.017453292f;
// Just under half pi, so the tangent taken in ApplyMotionOptions stays finite and keeps its sign.
constexpr float kHalfAngleLimit = 1.5707954f;

// The curve of index entry `entry`, or the fallback when the clip lacks it.
float SampleClipEntry(const ClipMuscleConstant& clip, const Clip& curves, ClipMemory& memory, float clipTime, int entry, float fallback)
{
    const int32_t index = clip.m_IndexArray[entry];
    if (index < 0)
        return fallback;
    ClipSampleInput input;
    input.m_Time = clipTime;
    return EvaluateClipAtIndex(curves, input, memory, uint32_t(index));
}

// Seven entries in a row hold the translation's x, y, z and then the rotation's x, y, z, w. Only w
// falls back to 1, so a clip without rotation curves gives the identity rotation. Scale is not
// sampled and keeps the default of xform, as does the whole transform when no clip is linked.
xform SampleClipTransform(const ClipMuscleConstant& clip, ClipMemory& memory, float clipTime, int first)
{
    xform x;
    const Clip* curves = clip.m_Clip.Get();
    if (!curves)
        return x;
    x.t = float4(SampleClipEntry(clip, *curves, memory, clipTime, first + 0, 0.0f), SampleClipEntry(clip, *curves, memory, clipTime, first + 1, 0.0f),
                 SampleClipEntry(clip, *curves, memory, clipTime, first + 2, 0.0f), 0.0f);
    x.q = quatNormalizeSafe(float4(SampleClipEntry(clip, *curves, memory, clipTime, first + 3, 0.0f), SampleClipEntry(clip, *curves, memory, clipTime, first + 4, 0.0f),
                                   SampleClipEntry(clip, *curves, memory, clipTime, first + 5, 0.0f), SampleClipEntry(clip, *curves, memory, clipTime, first + 6, 1.0f)));
    return x;
}

float ClipCycleOffset(const ClipMuscleConstant& clip, const ClipSampleInput& input)
{
    return clip.m_CycleOffset + input.m_CycleOffset;
}
} // namespace


xform GetMotionX(const ClipMuscleConstant& clip, ClipMemory& memory, float clipTime)
{
    return SampleClipTransform(clip, memory, clipTime, kClipMotionIndex);
}

xform GetRootX(const ClipMuscleConstant& clip, ClipMemory& memory, float clipTime)
{
    return SampleClipTransform(clip, memory, clipTime, kClipRootIndex);
}

xform GetGoalX(const ClipMuscleConstant& clip, ClipMemory& memory, float clipTime, int goal)
{
    // Goal 1 starts at 14 + 7 * 1 = 21 and takes entries 21 to 27.
    return SampleClipTransform(clip, memory, clipTime, kClipGoalIndex + kClipTransformEntries * goal);
}

// One entry of the seven is enough, so a clip with rotation curves alone also counts.
bool HasMotionCurves(const ClipMuscleConstant& clip)
{
    for (int entry = kClipMotionIndex; entry < kClipMotionIndex + kClipTransformEntries; ++entry)
        if (clip.m_IndexArray[entry] != -1)
            return true;
    return false;
}

xform MulInverse(const xform& a, const xform& b)
{
    return xformMulInv(a, b);
}

void ApplyMotionOptions(const ClipMuscleConstant& clip, xform& S, xform* const* moving, uint32_t count)
{
    // A yaw by an angle is (0, sin, 0, cos) of its half, which equals (0, tan, 0, 1) normalised.
    // For 90 degrees the tangent is 1 and the result about (0, 0.707, 0, 0.707). The clamp makes
    // offsets beyond 180 degrees either way act like 180.
    float halfAngle = clip.m_OrientationOffsetY * kRadiansPerDegree * 0.5f;
    halfAngle = halfAngle < -kHalfAngleLimit ? -kHalfAngleLimit : (halfAngle > kHalfAngleLimit ? kHalfAngleLimit : halfAngle);
    const float4 offset = normalize(float4(0.0f, std::tan(halfAngle), 0.0f, 1.0f));

    // The keep-original options make the motion relative to the start.
    const xform start = S;
    // Taken from the copy, because the loop changes S itself in its last pass, where i equals
    // count. With the original height kept, a start at 1.0, a moving transform at 1.2 and a level
    // of 0.1 end up at 0.1 and 0.3.
    const float4 startYawInverse = quatConj(start.q);
    for (uint32_t i = 0; i <= count; ++i)
    {
        xform* x = i < count ? moving[i] : &S;
        if (clip.m_KeepOriginalOrientation)
            x->q = quatMul(startYawInverse, x->q);
        if (clip.m_KeepOriginalPositionY)
            x->t.y = x->t.y - start.t.y;
        if (clip.m_KeepOriginalPositionXZ)
        {
            x->t.x = x->t.x - start.t.x;
            x->t.z = x->t.z - start.t.z;
        }
        x->q = quatMul(offset, x->q);
        x->t.y = x->t.y + clip.m_Level;
    }

    // The loop-blend options freeze a part of the motion at its start.
    for (uint32_t i = 0; i < count; ++i)
    {
        // This needs a second loop: S gets its final values only at the end of the first, and the
        // frozen parts must match those.
        xform* x = moving[i];
        if (clip.m_LoopBlendOrientation)
            x->q = S.q;
        if (clip.m_LoopBlendPositionY)
            x->t.y = S.t.y;
        if (clip.m_LoopBlendPositionXZ)
        {
            x->t.x = S.t.x;
            x->t.z = S.t.z;
        }
    }
}

xform MotionDelta(bool loop, bool moved, float currentN, float previousN, const xform& P, const xform& C, const xform& S, const xform& E)
{
    xform delta = xformIdentity();
    if (!loop)
    {
        if (moved)
            delta = xformInvMul(P, C);
    }
    else
    {
        const float d = currentN - previousN;
        // Positions run from 0 to 1, so a large jump is taken as a wrap. From 0.9 to 0.1 the
        // difference is -0.8, and the motion is P to the end followed by the start to C. From 0.1
        // to 0.9 it goes the other way round. A difference of exactly 0.5 is still taken directly.
        if (std::fabs(d) <= 0.5f)
        {
            if (d != 0.0f)
                delta = xformInvMul(P, C);
        }
        else if (currentN < previousN)
            delta = xformMul(xformInvMul(P, E), xformInvMul(S, C)); // forward through the end
        else
            delta = xformMul(xformInvMul(P, S), xformInvMul(E, C)); // backward through the start
    }
    return delta;
}

// Sets the frozen parts to exact values, so no rounding left over from the products can add up
// over many frames.
void ClearLoopBlendDelta(const ClipMuscleConstant& clip, xform& delta)
{
    if (clip.m_LoopBlendOrientation)
        delta.q = quatIdentity();
    if (clip.m_LoopBlendPositionY)
        delta.t.y = 0.0f;
    if (clip.m_LoopBlendPositionXZ)
    {
        delta.t.x = 0.0f;
        delta.t.z = 0.0f;
    }
}

void EvaluateGenericRootMotion(const ClipMuscleConstant& clip, const ClipSampleInput& input, RootMotionRecord& record, ClipMemory& memory)
{
    // Set first, so a clip without motion curves reports no movement. The record's start and stop
    // transforms are not touched in that case.
    record.m_DX = xformIdentity();
    record.m_MotionX = xformIdentity();
    if (clip.m_IndexArray[kClipMotionIndex] == -1)
        return;

    const float cycleOffset = ClipCycleOffset(clip, input);
    const ClipTime previous = ComputeClipTime(input.m_PreviousTime, clip.m_StartTime, clip.m_StopTime, cycleOffset, clip.m_LoopTime, input.m_Reverse);
    const ClipTime current = ComputeClipTime(input.m_Time, clip.m_StartTime, clip.m_StopTime, cycleOffset, clip.m_LoopTime, input.m_Reverse);

    xform P = GetMotionX(clip, memory, previous.time);
    xform C = GetMotionX(clip, memory, current.time);
    xform S = clip.m_MotionStartX;
    xform E = clip.m_MotionStopX;
    // ApplyMotionOptions expects the start's rotation to be a yaw, and the other three are reduced
    // the same way so that they stay comparable with it.
    for (xform* x : {&P, &C, &S, &E})
        x->q = quatYaw(x->q);

    // The stop is adjusted along with the sampled transforms, since a loop step joins it to them.
    // S is passed separately as the reference.
    xform* moving[] = {&P, &C, &E};
    ApplyMotionOptions(clip, S, moving, 3);

    record.m_MotionX = C;
    S.s = clip.m_MotionStartX.s;
    E.s = clip.m_MotionStopX.s;
    record.m_MotionStartX = S;
    record.m_MotionStopX = E;

    // The normalised positions already include reversal, so time running from 0.9 to 0.1 in
    // reverse arrives here as 0.1 to 0.9 and passes backward through the start.
    xform delta = MotionDelta(clip.m_LoopTime, input.m_PreviousTime != input.m_Time, current.normalized, previous.normalized, P, C, S, E);
    ClearLoopBlendDelta(clip, delta);
    record.m_DX = delta;
}

// Goals 0 and 1 are the left and right foot. The values are stored as sampled, without the clip's
// options, and EvaluateHumanClip expects them in the record before it runs.
void EvaluatePreviousRootAndFeet(const ClipMuscleConstant& clip, const ClipSampleInput& input, RootMotionRecord& record, ClipMemory& memory)
{
    const ClipTime previous =
        ComputeClipTime(input.m_PreviousTime, clip.m_StartTime, clip.m_StopTime, ClipCycleOffset(clip, input), clip.m_LoopTime, input.m_Reverse);
    record.m_PrevRootX = GetRootX(clip, memory, previous.time);
    record.m_PrevLeftFootX = GetGoalX(clip, memory, previous.time, 0);
    record.m_PrevRightFootX = GetGoalX(clip, memory, previous.time, 1);
}
} // namespace motivo
