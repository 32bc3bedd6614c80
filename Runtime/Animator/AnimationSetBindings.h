#pragma once

// The shared description of everything a controller's clips animate: one slot per value in a
// value set shared by all clips, a map per clip from those slots to its curves, the value
// constant, a mask per layer, the parameters that curves drive and the gravity-weight slot.
// Transform values every clip holds at the same constant are found here, so they can be written
// once instead of evaluated.
#include "AnimationBinding/AnimationBinding.h"
#include "ObjectModel/PPtr.h"

#include <cstdint>

class AnimationClip;
namespace motivo
{
struct AnimationSet;
struct ControllerConstant;
namespace memory
{
class Allocator;
}
} // namespace motivo

struct TransformBinding
{
    uint32_t pathHash;
    uint32_t attribute;   // 1 position, 2 rotation, 3 scale
};

enum TransformBindingAttribute
{
    kBindPosition = 1,
    kBindRotation = 2,
    kBindScale = 3,
};

// The total order in which the clips' bindings merge: transforms first (by attribute, then
// path), then the others by class, reference flag, custom type, path, script and attribute.
bool GenericBindingPrecedes(const GenericBinding& a, const GenericBinding& b);
// Curves a binding covers: 4 for a rotation, 3 for a position or scale, 1 otherwise.
uint32_t TransformValueSize(const GenericBinding& binding);
// Animator muscle curves (class 95, custom type 8), addressed through the clip's muscle index
// list instead of a slot.
bool IsAnimatorMuscleBinding(const GenericBinding& binding);

struct AnimationSetBindings
{
    uint32_t floatBindingCount = 0;
    GenericBinding* floatBindings = nullptr;
    uint32_t objectReferenceBindingCount = 0;
    GenericBinding* objectReferenceBindings = nullptr;
    uint32_t transformBindingCount = 0;
    TransformBinding* transformBindings = nullptr;   // animated ones first
    uint32_t animatedTransformCount = 0;
    uint32_t constantTransformValueCount = 0;
    float* constantTransformValues = nullptr;        // 3 or 4 floats per constant binding, in order
    motivo::AnimationSet* animationSet = nullptr;
};

// Null clips and clips without a muscle clip take part in nothing but keep their place; a clip
// with more curves than its 16-bit maps can address is refused with an error, and so kept out.
// Null when the allocator gives nothing.
AnimationSetBindings* CreateAnimationSetBindings(const motivo::ControllerConstant& controller, const PPtr<AnimationClip>* clips,
                                                 uint32_t clipCount, motivo::memory::Allocator& allocator);
void DestroyAnimationSetBindings(AnimationSetBindings* bindings, motivo::memory::Allocator& allocator);
