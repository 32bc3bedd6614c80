#pragma once

// An animation set bound to an animated hierarchy: one record per transform channel, per float
// curve and per object-reference curve, the default values captured from the scene, and the
// writers that put an evaluated value set back into the transforms and bound values. Every
// bound object is watched: when it is destroyed its records are cleared.
//
// Threads: binding and the float, reference and notification passes run on the main thread;
// WriteTransformValues may run in a job, touching only its own hierarchy's transforms and
// sending nothing. No locks are taken.
#include "AnimationBinding/AnimationBinding.h"

#include <cstdint>

class Transform;
struct AnimationSetBindings;
namespace motivo
{
struct AvatarConstant;
struct ControllerConstant;
struct SkeletonPose;
struct ValueArray;
struct ValueMask;
namespace memory
{
class Allocator;
}
} // namespace motivo

// The path hash of a transform: CRC-32 of the names below the root joined with "/"; the root
// itself is 0.
uint32_t ComputeTransformPathHash(const Transform& root, const Transform& transform);

struct BoundTransformRecord
{
    int32_t kind;         // 1 position, 2 rotation, 3 scale
    Transform* target;    // null when not found (or destroyed)
};

// Value indices of one avatar skeleton node's position, rotation and scale; -1 when none.
struct SkeletonNodeValueIndices
{
    int32_t position = -1;
    int32_t rotation = -1;
    int32_t scale = -1;
};

struct AnimatorBoundValues
{
    uint32_t transformCount = 0;
    BoundTransformRecord* transforms = nullptr;
    uint32_t floatCount = 0;
    BoundGenericValue* floats = nullptr;
    uint32_t objectReferenceCount = 0;
    BoundGenericValue* objectReferences = nullptr;
    // 1 position, 2 rotation, 8 scale: 3 for each bound position or rotation, 11 for a scale.
    uint32_t channelFlags = 0;

    // Defaults: the values found in the scene, shaped like the set (flags: captured).
    motivo::ValueArray* defaultValues = nullptr;
    motivo::ValueMask* defaultMask = nullptr;
    uint32_t skeletonNodeCount = 0;
    SkeletonNodeValueIndices* skeletonNodeValues = nullptr;
    uint32_t layerCount = 0;
    bool* layerMasksRootMotionBone = nullptr;

    bool constantsPruned = false;
    int32_t rootPositionIndex = -1;
    int32_t rootRotationIndex = -1;
    int32_t rootScaleIndex = -1;
};

// The transforms of the avatar skeleton's wanted nodes (the chain from the first human bone up to
// the root and every other human bone), found by path hash below the root.
struct AvatarSkeletonBinding
{
    uint32_t nodeCount = 0;
    Transform** transforms = nullptr;   // per skeleton node, null when unbound
    uint32_t channelFlags = 0;          // 3 when a transform was bound
    const motivo::AvatarConstant* avatar = nullptr;
};

// The root's direct children of an optimised hierarchy, placed from the evaluated global pose.
struct ExposedTransform
{
    Transform* transform;
    int32_t nodeIndex;       // position of its path hash in the avatar's skeleton name list
    int32_t poseNodeIndex;   // the skeleton node whose pose it takes
};

struct ExposedTransformList
{
    uint32_t count = 0;
    ExposedTransform* entries = nullptr;
};

AvatarSkeletonBinding* BindAvatarSkeleton(Transform& root, const motivo::AvatarConstant& avatar, motivo::memory::Allocator& allocator);
void DestroyAvatarSkeletonBinding(AvatarSkeletonBinding* binding, motivo::memory::Allocator& allocator);
ExposedTransformList* BindExposedTransforms(Transform& root, const motivo::AvatarConstant& avatar, motivo::memory::Allocator& allocator);
void DestroyExposedTransformList(ExposedTransformList* list, motivo::memory::Allocator& allocator);

// avatar and controller may be null. With pruning, constant transform bindings whose value the
// scene already holds get no record.
AnimatorBoundValues* BindAnimationSetToTransforms(const AnimationSetBindings& set, Transform& root, const motivo::AvatarConstant* avatar,
                                                  const motivo::ControllerConstant* controller, bool pruning,
                                                  motivo::memory::Allocator& allocator);
// The optimised form: no transform records; the skeleton nodes' value indices and the default
// transform values come from the avatar (its default pose) instead of the scene.
AnimatorBoundValues* BindAnimationSetToAvatar(const AnimationSetBindings& set, Transform& root, const motivo::AvatarConstant* avatar,
                                              const motivo::ControllerConstant* controller, bool pruning, motivo::memory::Allocator& allocator);
// Removes the destroy listeners, then frees everything.
void DestroyAnimatorBoundValues(AnimatorBoundValues* bound, motivo::memory::Allocator& allocator);

// The transforms but skip (may be null) take the value set's vectors; rotations normalised (a
// near-zero one becomes the identity). No notification.
void WriteTransformValues(const AnimatorBoundValues& bound, const motivo::ValueArray& values, const Transform* skip);
// The root's own records, then one transform-changed notification of what was written.
void WriteRootTransform(const AnimatorBoundValues& bound, const motivo::ValueArray& values, Transform& root);
bool HasRootTransformBinding(const AnimatorBoundValues& bound);
// Direct field writes wake their object once per run of writes to it.
void WriteFloatValues(const AnimatorBoundValues& bound, const motivo::ValueArray& values);
void WriteObjectReferenceValues(const AnimatorBoundValues& bound, const motivo::ValueArray& values);
// Every skeleton node but the root whose slot holds a transform takes the local pose's
// translation and normalised rotation (not its scale).
void WriteSkeletonLocalPose(const AvatarSkeletonBinding& binding, const motivo::SkeletonPose& local);
// Each exposed child takes its pose node's world position and normalised rotation.
void WriteExposedTransforms(const ExposedTransformList& list, const motivo::SkeletonPose& global);
// The bound channels' notification, then the skeleton's channels not already sent, each to the
// root or (children) to each of its direct children. skeleton may be null.
void NotifyAnimatedTransforms(Transform& root, const AnimatorBoundValues& bound, const AvatarSkeletonBinding* skeleton, bool notifyChildren);
// The avatar's default pose on the skeleton's bound transforms but the root node: the parts
// named by flags (1 position, 2 rotation, 8 scale), skipping the nodes whose entry in skipNodes
// is true (may be null); then one transform-changed notification of those parts to the root.
void WriteDefaultPose(Transform& root, const AvatarSkeletonBinding& skeleton, uint32_t flags, const bool* skipNodes);

// The jobs of one update pass write their hierarchies without locks, so no transform may be
// written by two of them: true when no target appears in two of the bound value sets or
// skeleton bindings (either list may be null). AssertDisjointAnimatorHierarchies checks it in
// debug builds before a pass hands the writers to its jobs; release builds skip it.
bool AnimatorHierarchiesAreDisjoint(const AnimatorBoundValues* const* bound, const AvatarSkeletonBinding* const* skeletons, uint32_t count);
void AssertDisjointAnimatorHierarchies(const AnimatorBoundValues* const* bound, const AvatarSkeletonBinding* const* skeletons, uint32_t count);
