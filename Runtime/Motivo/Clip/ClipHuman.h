#pragma once

// A human clip's sampled curves into a human pose and its root motion: the pose
// filled from the values (or from the clip's start values), the motion taken
// from motion curves or from the body root with the clip's options, the goals,
// previous feet and match target put into the frame of the motion, the
// loop-pose correction and the mirror.
#include <cstdint>

namespace motivo
{
struct ClipMemory;
struct ClipMuscleConstant;
struct ClipSampleInput;
struct HumanPose;
struct RootMotionRecord;
struct ValueDelta;

// The pose from the sampled values (count of them); a curve the clip lacks, or
// one past the count, takes its default. Look-at fields, goal scales and
// weights stay as they were.
void HumanPoseFromClipValues(const ClipMuscleConstant& clip, const float* values, uint32_t count, HumanPose& pose);
// The same from the start value of each delta: the pose at the start of the
// clip.
void HumanPoseFromValueDeltas(const ClipMuscleConstant& clip, const ValueDelta* deltas, uint32_t count, HumanPose& pose);
// m_DX, m_MotionX, m_TargetX and the previous feet of the record (which holds
// the previous root and feet as EvaluatePreviousRootAndFeet left them), and the
// pose.
void EvaluateHumanClip(const ClipMuscleConstant& clip, const ClipSampleInput& input, const float* values, uint32_t count, RootMotionRecord& record,
                       HumanPose& pose, ClipMemory& memory);
} // namespace motivo
