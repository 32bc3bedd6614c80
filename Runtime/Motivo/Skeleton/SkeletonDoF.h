#pragma once

// A node's local rotation as up to three normalised degrees of freedom through its limit frame
// (x the twist about the bone, y and z the swings; +-1 reach the limits), the set-up of that
// frame from a default pose, and the limb solvers human inverse kinematics is made of.
#include "Motivo/Math/xform.h"

#include <cstdint>

namespace motivo
{
struct Skeleton;
struct SkeletonPose;
struct DefaultAxesInfo;

// A normalised value to an angle through a lane's limits and back: +-1 reach max and min, a
// limit of 0 keeps that side at 0, a limit on the wrong side passes the raw value.
float DoFValueToAngle(float value, float min, float max);
float DoFAngleToValue(float angle, float min, float max);
// tan(x) by the rational approximation, for half angles inside a quarter turn.
float HalfAngleTangent(float x);

// The degrees of freedom of the node's local rotation (lane w 0). A node without a limit frame
// gives the raw half-angle tangents; values are not clamped (beyond a limit they pass +-1).
void SkeletonGetDoF(math::float4& dof, const Skeleton& skeleton, const SkeletonPose& local, int32_t node);
// The node's local rotation from degrees of freedom; its translation and scale stay.
void SkeletonSetDoF(const Skeleton& skeleton, SkeletonPose& local, const math::float4& dof, int32_t node);
// Turns rotation so that the node's main axis under it matches the one under reference.
// Nothing changes for a node without a limit frame or when the two axes are opposite.
void SkeletonAlign(const Skeleton& skeleton, const math::float4& reference, math::float4& rotation, int32_t node);
// Lengthens the limb top-middle-end softly toward target: once the target's distance passes
// (1 - amount) of the limb's length the middle and end translations grow, by at most 1 + amount.
void SkeletonLimbStretch(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end, const math::float4& target,
                         const math::float4& amount, SkeletonPose& local, const SkeletonPose& global);
// Bends middle and turns top so that end reaches the goal's translation (or points at it when
// out of reach), blended by weight. The global xforms of top and its ancestors must be valid;
// global is working space. A straight or zero-length limb is not bent, only turned.
void SkeletonTwoBoneIK(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end, const math::xform& goal, float weight,
                       SkeletonPose& local, SkeletonPose& global);
// Fills the node's limit frame from a row of the default tables and the global default pose;
// second is the node the bone points at (-1: none, |lengthFactor| is then the length). A zero
// direction, or one along the row's main axis, gives the identity frame rather than NaN.
void SkeletonSetupAxes(Skeleton& skeleton, const SkeletonPose& globalDefault, const DefaultAxesInfo& row, int32_t node, int32_t second,
                       bool mirror, float lengthFactor);
} // namespace motivo
