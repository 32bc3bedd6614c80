#pragma once

// A human pose in muscle space to a local pose of the human skeleton: every muscle becomes a
// bone rotation through the bone's limit frame, and the body is placed so that its centre of
// mass and orientation land on the pose's root transform. Root and goals are scaled by the
// rig's size and brought into the avatar's frame for the inverse kinematics that follows.
#include "Motivo/Math/xform.h"

#include <cstdint>

namespace motivo
{
struct Hand;
struct HandPose;
struct Human;
struct HumanPose;
struct Skeleton;
struct SkeletonPose;

// out: the working copy (root and goals in the avatar frame x, muscles as applied); local: the
// result (node 0 the body root, the hips under it); global: scratch, left with the global pose
// of the muscle-driven skeleton. A second pose, when given, supplies the goals and the final
// muscles while the hips keep the placement the first pose's muscles give.
void HumanPoseToSkeleton(const Human& human, const HumanPose& pose, const HumanPose* secondPose, const math::xform& x, HumanPose& out,
                         SkeletonPose& local, SkeletonPose& global);
// Muscles of unmapped optional bones (neck, chest, shoulders) moved onto the bones that carry them.
void HumanFixMissingDoF(const Human& human, HumanPose& pose);
// The muscle-driven local rotations of the body and the mapped hands.
void HumanApplyMuscles(const Human& human, const HumanPose& pose, SkeletonPose& local);
void HumanApplyBoneMuscles(const Human& human, const float* bodyMuscles, SkeletonPose& local, int32_t bone);
void HandApplyMuscles(const Hand& hand, const Skeleton& skeleton, const HandPose& handPose, SkeletonPose& local);
} // namespace motivo
