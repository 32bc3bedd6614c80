#include "Motivo/Clip/ClipHuman.h"

#include "Motivo/Clip/ClipEvaluation.h"
#include "Motivo/Clip/ClipMuscle.h"
#include "Motivo/Clip/ClipRootMotion.h"
#include "Motivo/Human/HumanPose.h"
#include "Motivo/Math/Kernels.h"
#include "Motivo/RootMotion/RootMotionRecord.h"

#include <algorithm>
#include <utility>

namespace motivo
{
using namespace math;

namespace
{
enum
{
    kClipDoFIndex = 42,
    kClipLeftHandIndex = 94,
    kClipRightHandIndex = 114,
};

template<class Read> void FillHumanPose(const ClipMuscleConstant& clip, uint32_t count, Read&& read, HumanPose& pose)
{
    // v(k): the value of muscle curve k, or the default when the clip lacks it or it lies past
    // the values given.
    auto v = [&](int32_t k, float fallback) {
        const int32_t index = clip.m_IndexArray[k];
        return index >= 0 && uint32_t(index) < count ? read(uint32_t(index)) : fallback;
    };
    auto transform = [&](int32_t first, xform& x) {
        x.t = float4{v(first, 0.0f), v(first + 1, 0.0f), v(first + 2, 0.0f), 0.0f};
        x.q = quatNormalizeSafe(float4{v(first + 3, 0.0f), v(first + 4, 0.0f), v(first + 5, 0.0f), v(first + 6, 1.0f)});
    };
    transform(kClipRootIndex, pose.m_RootX);
    pose.m_RootX.s = float4{1.0f, 1.0f, 1.0f, 1.0f};
    for (int32_t g = 0; g < kHumanGoalCount; ++g)
        transform(kClipGoalIndex + kClipTransformEntries * g, pose.m_GoalArray[g].m_X);
    for (int32_t i = 0; i < kHumanDoFCount; ++i)
        pose.m_DoFArray[i] = v(kClipDoFIndex + i, 0.0f);
    for (int32_t i = 0; i < kHandDoFCount; ++i)
    {
        pose.m_LeftHandPose.m_DoFArray[i] = v(kClipLeftHandIndex + i, 0.0f);
        pose.m_RightHandPose.m_DoFArray[i] = v(kClipRightHandIndex + i, 0.0f);
    }
}

// The weighted transform: translation n t, rotation toward the identity, scale
// |s|^n signed.
xform Weighted(const xform& x, float n)
{
    xform r;
    r.t = n * x.t;
    r.q = quatWeight(x.q, n);
    r.s = scalePow(x.s, n);
    return r;
}

xform Yawed(const xform& x)
{
    xform r;
    r.t = x.t;
    r.q = quatYaw(x.q);
    return r;
}

float LowerFootHeight(const xform& motion, const xform& root, const xform& left, const xform& right)
{
    const float l = xformInvMul(motion, xformMul(root, left)).t.y;
    const float r = xformInvMul(motion, xformMul(root, right)).t.y;
    return std::min(l, r);
}

// The mirror of a record transform: x negated, rotation mirrored about the
// body's plane.
void MirrorX(xform& x)
{
    x.t.x = -x.t.x;
    x.q = float4{x.q.x, -x.q.y, -x.q.z, x.q.w};
}

// The mirror of a goal transform: as MirrorX, then a half turn about the goal's
// own y (feet) or z (hands).
void MirrorGoal(xform& x, bool foot)
{
    MirrorX(x);
    x.q = normalize(quatMul(x.q, foot ? float4{0.0f, 1.0f, 0.0f, 0.0f} : float4{0.0f, 0.0f, 1.0f, 0.0f}));
}

// The root correction of a looping clip at position n: with motion curves the
// loop's drift of the motion taken into the body's frame; without, the parts of
// the delta pose's root that the loop-blend options keep out of the motion
// (nothing when none is set).
bool LoopRootCorrection(const ClipMuscleConstant& clip, bool motionCurves, xform& x)
{
    const xform& d = clip.m_DeltaPose.m_RootX;
    if (motionCurves)
    {
        const xform& s = clip.m_StartX;
        x = xformMul(xformMul(d, xformInv(s)), xformMul(MulInverse(clip.m_MotionStopX, clip.m_MotionStartX), s));
        return true;
    }
    if (!clip.m_LoopBlendOrientation && !clip.m_LoopBlendPositionY && !clip.m_LoopBlendPositionXZ)
        return false;
    x = xformIdentity();
    if (clip.m_LoopBlendOrientation)
        x.q = quatYaw(d.q);
    if (clip.m_LoopBlendPositionY)
        x.t.y = d.t.y;
    if (clip.m_LoopBlendPositionXZ)
    {
        x.t.x = d.t.x;
        x.t.z = d.t.z;
    }
    return true;
}
} // namespace

void HumanPoseFromClipValues(const ClipMuscleConstant& clip, const float* values, uint32_t count, HumanPose& pose)
{
    FillHumanPose(clip, values ? count : 0, [&](uint32_t i) { return values[i]; }, pose);
}

void HumanPoseFromValueDeltas(const ClipMuscleConstant& clip, const ValueDelta* deltas, uint32_t count, HumanPose& pose)
{
    FillHumanPose(clip, deltas ? count : 0, [&](uint32_t i) { return deltas[i].m_Start; }, pose);
}

namespace
{
// The match target at the target time: the motion itself (index 0), the body root (1), or the
// root taken through one of the four limb goals (2 to 5), loop pose and root correction applied.
xform MatchTarget(const ClipMuscleConstant& clip, ClipMemory& memory, const ClipTime& tt, int32_t k, bool motionCurves, bool loopPose,
                  const xform* rootCorrection)
{
    if (k == 0)
    {
        if (motionCurves)
            return GetMotionX(clip, memory, tt.time);
        const xform root = GetRootX(clip, memory, tt.time);
        xform target = Yawed(root);
        if (clip.m_HeightFromFeet)
            target.t.y += LowerFootHeight(target, root, GetGoalX(clip, memory, tt.time, 0), GetGoalX(clip, memory, tt.time, 1));
        xform start = Yawed(clip.m_StartX);
        xform* moving[] = {&target};
        ApplyMotionOptions(clip, start, moving, 1);
        return target;
    }
    xform target = GetRootX(clip, memory, tt.time);
    if (rootCorrection)
        target = xformMul(target, Weighted(*rootCorrection, tt.normalized));
    if (k >= 2)
    {
        xform goal = GetGoalX(clip, memory, tt.time, k - 2);
        if (loopPose)
            goal = xformMul(goal, Weighted(clip.m_DeltaPose.m_GoalArray[k - 2].m_X, tt.normalized));
        target = xformMul(target, goal);
    }
    return target;
}
} // namespace

void EvaluateHumanClip(const ClipMuscleConstant& clip, const ClipSampleInput& input, const float* values, uint32_t count, RootMotionRecord& record,
                       HumanPose& pose, ClipMemory& memory)
{
    // 1. Times.
    const float cycleOffset = clip.m_CycleOffset + input.m_CycleOffset;
    auto clipTime = [&](float t) { return ComputeClipTime(t, clip.m_StartTime, clip.m_StopTime, cycleOffset, clip.m_LoopTime, input.m_Reverse); };
    const ClipTime cur = clipTime(input.m_Time);
    const ClipTime prev = clipTime(input.m_PreviousTime);
    const ClipTime tt = clipTime(input.m_TargetTime);
    const bool mirror = clip.m_Mirror != input.m_Mirror;
    const bool motionCurves = HasMotionCurves(clip);
    const bool loopPose = clip.m_LoopTime && clip.m_LoopBlend;

    // 2. The pose as stored: goals relative to the body root.
    HumanPoseFromClipValues(clip, values, count, pose);
    xform R = pose.m_RootX;
    xform R0 = record.m_PrevRootX;
    xform F0l = record.m_PrevLeftFootX;
    xform F0r = record.m_PrevRightFootX;

    // 3. The motion now and before.
    xform C, P;
    xform S = Yawed(clip.m_StartX);
    xform E = Yawed(xformMul(clip.m_StartX, xformInv(clip.m_DeltaPose.m_RootX)));
    if (motionCurves)
    {
        C = GetMotionX(clip, memory, cur.time);
        P = GetMotionX(clip, memory, prev.time);
    }
    else
    {
        C = Yawed(R);
        P = Yawed(R0);
        if (clip.m_HeightFromFeet)
        {
            C.t.y += LowerFootHeight(C, R, pose.m_GoalArray[0].m_X, pose.m_GoalArray[1].m_X);
            P.t.y += LowerFootHeight(P, R0, F0l, F0r);
            // The range's ends stand on their feet too: at the start the stored start
            // feet, at the end those feet taken back through the delta pose's foot
            // goals.
            const xform endRoot = xformMul(clip.m_StartX, xformInv(clip.m_DeltaPose.m_RootX));
            S.t.y += LowerFootHeight(S, clip.m_StartX, clip.m_LeftFootStartX, clip.m_RightFootStartX);
            E.t.y += LowerFootHeight(E, endRoot, xformMul(clip.m_LeftFootStartX, xformInv(clip.m_DeltaPose.m_GoalArray[0].m_X)),
                                     xformMul(clip.m_RightFootStartX, xformInv(clip.m_DeltaPose.m_GoalArray[1].m_X)));
        }
        xform* moving[] = {&P, &C, &E};
        ApplyMotionOptions(clip, S, moving, 3);
    }

    // 4, 5. The motion and its delta.
    record.m_MotionX = C;
    const bool moved = input.m_PreviousTime != input.m_Time;
    if (motionCurves)
        record.m_DX = MotionDelta(clip.m_LoopTime, moved, cur.normalized, prev.normalized, P, C, clip.m_MotionStartX, clip.m_MotionStopX);
    else
    {
        record.m_DX = MotionDelta(clip.m_LoopTime, moved, cur.normalized, prev.normalized, P, C, S, E);
        ClearLoopBlendDelta(clip, record.m_DX);
    }

    // 8. The loop pose: the weighted delta pose added to the muscles and goals,
    // the previous feet and the body root corrected likewise.
    xform rootCorrection;
    const bool correctRoot = loopPose && LoopRootCorrection(clip, motionCurves, rootCorrection);
    if (loopPose)
    {
        HumanPose delta;
        HumanPoseInit(delta);
        HumanPoseWeight(delta, clip.m_DeltaPose, cur.normalized);
        HumanPoseAdd(pose, pose, delta);
        F0l = xformMul(F0l, Weighted(clip.m_DeltaPose.m_GoalArray[0].m_X, prev.normalized));
        F0r = xformMul(F0r, Weighted(clip.m_DeltaPose.m_GoalArray[1].m_X, prev.normalized));
        if (correctRoot)
        {
            R = xformMul(R, Weighted(rootCorrection, cur.normalized));
            R0 = xformMul(R0, Weighted(rootCorrection, prev.normalized));
        }
    }

    // 6. The pose in the frame of the motion.
    pose.m_RootX = xformInvMul(C, R);
    for (HumanGoal& goal : pose.m_GoalArray)
        goal.m_X = xformMul(pose.m_RootX, goal.m_X);
    record.m_PrevLeftFootX = xformInvMul(P, xformMul(R0, F0l));
    record.m_PrevRightFootX = xformInvMul(P, xformMul(R0, F0r));

    // 7. The match target at the target time.
    int32_t k = std::clamp(input.m_TargetIndex, 0, 5);
    if (mirror && k >= 2)
        k = k ^ 1; // 2 <-> 3, 4 <-> 5
    const xform target = MatchTarget(clip, memory, tt, k, motionCurves, loopPose, correctRoot ? &rootCorrection : nullptr);
    record.m_TargetX = xformInvMul(C, target);

    // 9. The mirror.
    if (mirror)
    {
        HumanPoseMirror(pose);
        MirrorX(record.m_DX);
        if (k < 2)
            MirrorX(record.m_TargetX);
        else
            MirrorGoal(record.m_TargetX, k < 4);
        std::swap(record.m_PrevLeftFootX, record.m_PrevRightFootX);
        MirrorGoal(record.m_PrevLeftFootX, true);
        MirrorGoal(record.m_PrevRightFootX, true);
    }
}
} // namespace motivo
