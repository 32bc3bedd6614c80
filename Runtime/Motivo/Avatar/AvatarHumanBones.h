#pragma once

// Per-bone questions and changes of an avatar constant's human rig in the combined bone space
// (0-23 body, 24-38 left hand, 39-53 right hand) and muscle space (0-91). A null constant, a
// constant without a human, an unmapped bone or a node without a limit frame all answer with
// the defaults: node -1, length 0, identity rotations, signs (1, 1, 1); changes do nothing.
#include "Motivo/Math/xform.h"

#include <cstdint>

namespace motivo
{
struct AvatarConstant;
struct Axes;

// The human skeleton node of the bone, -1 when none.
int32_t AvatarHumanSkeletonIndex(const AvatarConstant* constant, int32_t bone);
// The bone's limit frame, null when none.
const Axes* AvatarHumanBoneAxes(const AvatarConstant* constant, int32_t bone);

float AvatarGetAxisLength(const AvatarConstant* constant, int32_t bone);
math::float4 AvatarGetPreRotation(const AvatarConstant* constant, int32_t bone);
math::float4 AvatarGetPostRotation(const AvatarConstant* constant, int32_t bone);
// x, y, z of the frame's signs (w 0).
math::float4 AvatarGetLimitSign(const AvatarConstant* constant, int32_t bone);
bool AvatarHasCollider(const AvatarConstant* constant, int32_t bone);
// The rotation muscle values (u, v, w) give as a swing after a roll about the bone's x axis.
math::float4 AvatarGetZYRoll(const AvatarConstant* constant, int32_t bone, const math::float4& values);
// The rotation with its roll about the bone's x axis removed, under parent.
math::float4 AvatarGetZYPostQ(const AvatarConstant* constant, int32_t bone, const math::float4& parent, const math::float4& rotation);

// The muscle's range in degrees, on its own lane of its bone's frame only.
void AvatarSetMuscleMinMax(AvatarConstant* constant, int32_t muscle, float minimum, float maximum);
// One of the seven settings: arm, forearm, upper leg and leg twist, arm and leg stretch, feet
// spacing (0-6); other indexes and non-finite values do nothing.
void AvatarSetParameter(AvatarConstant* constant, int32_t index, float value);
} // namespace motivo
