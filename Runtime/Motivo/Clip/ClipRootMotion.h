#pragma once

// Clip time and the root motion of a clip: the state's normalised time mapped into the clip's
// range, the motion, body-root and goal transforms the muscle clip stores as curves, and the
// generic root motion between two times with the clip's options, loops included.
#include "Motivo/Math/xform.h"

#include <cmath>
#include <cstdint>

namespace motivo
{
struct ClipMemory;
struct ClipMuscleConstant;
struct ClipSampleInput;
struct RootMotionRecord;

// Entries of a muscle clip's curve index.
enum
{
    kClipMotionIndex = 0,
    kClipRootIndex = 7,
    kClipGoalIndex = 14,
    kClipTransformEntries = 7,
};

struct ClipTime
{
    float time;       // in the clip's range
    float normalized; // the position n used, 0 ... 1 through the range
    float cycle;      // the whole part of normalised time + cycle offset
};

inline ClipTime ComputeClipTime(float normalizedTime, float start, float stop, float cycleOffset, bool loop, bool reverse)
{
    const float sum = normalizedTime + cycleOffset;
    const float whole = std::trunc(sum);
    const float fraction = sum - whole;
    float n = normalizedTime < 0.0f ? 0.0f : (normalizedTime > 1.0f ? 1.0f : normalizedTime);
    if (loop)
        n = fraction;
    if (reverse)
        n = 1.0f - n;
    return {start + (stop - start) * n, n, whole};
}

// Transforms stored as curves at a clip time; missing curves take the identity's values and a
// rotation whose curves are all zero is the identity.
math::xform GetMotionX(const ClipMuscleConstant& clip, ClipMemory& memory, float clipTime);
math::xform GetRootX(const ClipMuscleConstant& clip, ClipMemory& memory, float clipTime);
math::xform GetGoalX(const ClipMuscleConstant& clip, ClipMemory& memory, float clipTime, int goal);

bool HasMotionCurves(const ClipMuscleConstant& clip);

// m_DX, m_MotionX, m_MotionStartX and m_MotionStopX of the record for an avatar without a human.
void EvaluateGenericRootMotion(const ClipMuscleConstant& clip, const ClipSampleInput& input, RootMotionRecord& record, ClipMemory& memory);
// m_PrevRootX, m_PrevLeftFootX and m_PrevRightFootX at the input's previous time.
void EvaluatePreviousRootAndFeet(const ClipMuscleConstant& clip, const ClipSampleInput& input, RootMotionRecord& record, ClipMemory& memory);

// The clip's options on motion transforms relative to the start S (its rotation a yaw): keep
// original orientation and position, orientation offset and level on S and the moving ones,
// then the loop-blend options freezing parts of the moving ones at S's.
void ApplyMotionOptions(const ClipMuscleConstant& clip, math::xform& S, math::xform* const* moving, uint32_t count);
// The motion from P to C; on a loop, a jump of more than half the range goes through the end E
// or back through the start S.
math::xform MotionDelta(bool loop, bool moved, float currentN, float previousN, const math::xform& P, const math::xform& C, const math::xform& S,
                        const math::xform& E);
// The parts of a motion delta the loop-blend options freeze cleared.
void ClearLoopBlendDelta(const ClipMuscleConstant& clip, math::xform& delta);

// a b^-1.
math::xform MulInverse(const math::xform& a, const math::xform& b);
} // namespace motivo
