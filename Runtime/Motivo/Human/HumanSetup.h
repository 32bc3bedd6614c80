#pragma once

// Creation and set-up of a human rig from the default global pose of its skeleton: mass
// fix-ups, the body root (centre of mass, orientation, scale), the limit frames of the body and
// finger bones and one collider per mapped body bone; and the geometry retargeting reuses.
#include "Motivo/Math/xform.h"

#include <cstdint>

namespace motivo
{
namespace memory
{
class Allocator;
}
struct Axes;
struct Hand;
struct Human;
struct Skeleton;
struct SkeletonPose;

// A default human over the skeleton and pose with default handles and colliders; null when the
// allocator fails (whatever part of it was made stays with the allocator).
Human* HumanCreate(Skeleton* skeleton, SkeletonPose* pose, uint32_t handleCount, uint32_t colliderCount, memory::Allocator& allocator);
// The masses of missing optional bones moved to the bones that carry them.
void HumanAdjustMass(Human& human);
// The root, the scale, the local default pose and the limit frames of the mapped body bones.
void HumanSetupAxes(Human& human, const SkeletonPose& globalDefault);
// The limit frames of one hand's mapped finger bones (left: the table's signs as stored).
void HandSetupAxes(const Hand& hand, const SkeletonPose& globalDefault, Skeleton& skeleton, bool left);
// One collider per mapped body bone, in bone order.
void HumanSetupCollider(Human& human, const SkeletonPose& globalDefault);
// The limit frame of the body bone's node; the default record when it has none.
void HumanGetBoneAxes(Axes& axes, const Human& human, int32_t bone);
void HumanBoneMassCenter(math::float4& center, const Human& human, const SkeletonPose& global, int32_t bone);
void HumanComputeMassCenter(math::float4& center, const Human& human, const SkeletonPose& global);
// The body's orientation (x from the left to the right side, y up the trunk) relative to the
// human's root rotation; coinciding hips and shoulders give the identity rather than NaN.
void HumanComputeOrientation(math::float4& rotation, const Human& human, const SkeletonPose& global);
// The length of the foot's limit frame: after set-up, its height in the default pose.
float HumanGetFootHeight(const Human& human, bool left);
} // namespace motivo
