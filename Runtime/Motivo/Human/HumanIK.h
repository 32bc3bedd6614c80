#pragma once

// The human inverse kinematics on a local pose of the human skeleton: the body, head and eyes
// turned toward the pose's look-at target (with a clamp on how far the head may turn), the
// feet and hands brought to their goals (stretch and two-bone solve, then rotation, the end
// bone's twist handed to the middle bone), and the twist shared between each limb bone and its
// child by the human's twist factors. Nothing allocates or reports.
#include "Motivo/Math/xform.h"

#include <cstdint>

namespace motivo
{
struct Human;
struct HumanPose;
struct SkeletonPose;

// The bone frame of a node's global rotation (x the twist axis) and back.
math::float4 HumanBoneFrameRotation(const Human& human, int32_t node, const math::float4& q);
math::float4 HumanFrameToBoneRotation(const Human& human, int32_t node, const math::float4& q);
// The turn about pivot p, reduced by weight w, that carries the point at the target's distance
// from e along the bone's axis a (in frame q) onto target t. A target at the pivot or straight
// behind it gives no turn.
math::float4 HumanLookAtRotation(const math::float4& p, const math::float4& e, const math::float4& q, const math::float4& a,
                                 const math::float4& t, float w);
// Look-at and goals; global must hold the global pose of local on entry; scratch's contents do
// not matter. local holds the result; global and scratch are left with intermediate values.
void HumanSolveIK(const Human& human, const HumanPose& pose, SkeletonPose& local, SkeletonPose& global, SkeletonPose& scratch);
// The goal bone of goal g (0-3) turned to global rotation r, its twist then moved to the
// middle bone of the limb.
void HumanSetGoalRotation(const Human& human, const math::float4& r, int32_t goal, SkeletonPose& local, SkeletonPose& global, SkeletonPose& scratch);
// The end bone's twist angle added to the middle bone's; the end keeps its rotation relative
// to the middle bone's parent.
void HumanTransferEndTwist(const Human& human, SkeletonPose& local, SkeletonPose& scratch, int32_t middleBone, int32_t endBone);
// The eight limb twist pairs, lower bones first.
void HumanApplyTwist(const Human& human, SkeletonPose& local, SkeletonPose& scratch);
// The bone keeps the factor's share of its twist angle; the rest goes to the child, whose
// rotation relative to the bone's parent is unchanged.
void HumanTwistBonePair(const Human& human, SkeletonPose& local, SkeletonPose& scratch, int32_t bone, int32_t childBone, float factor);
} // namespace motivo
