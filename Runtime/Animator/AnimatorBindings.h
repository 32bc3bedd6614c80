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

// avatar and controller may be null. With pruning, constant transform bindings whose value the
// scene already holds get no record.
AnimatorBoundValues* BindAnimationSetToTransforms(const AnimationSetBindings& set, Transform& root, const motivo::AvatarConstant* avatar,
                                                  const motivo::ControllerConstant* controller, bool pruning,
                                                  motivo::memory::Allocator& allocator);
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
// The bound channels' notification, to the root or (children) to each of its direct children.
void NotifyAnimatedTransforms(Transform& root, const AnimatorBoundValues& bound, bool notifyChildren);
// The captured defaults written back (the pose the animator leaves when it stops).
void WriteDefaultPose(const AnimatorBoundValues& bound, Transform& root);
