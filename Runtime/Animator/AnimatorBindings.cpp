/*
 * Connects an animation set's bindings to a scene hierarchy or an avatar skeleton, then copies
 * evaluated values onto the objects found. Binding walks the hierarchy once, hashes each
 * transform's path and looks bindings up by hash; the result is a record whose order mirrors the
 * value arrays, so the writers need no lookup. The full form keeps one record per written
 * transform binding, while the optimised form keeps only node-to-value indices and leaves
 * transforms to the exposed list. Bound objects carry a destruction callback holding the record's
 * address, so a record must stay in place until its destroy function has removed the callbacks.
 * The transform writers mostly set values silently, and change notifications follow as a separate
 * step.
 */
#include "Animator/AnimatorBindings.h"

#include "Animator/AnimationSetBindings.h"
#include "Animator/AvatarRootSearch.h"

#include "Motivo/AnimationSet/AnimationSet.h"
#include "Motivo/Avatar/AvatarConstant.h"
#include "Motivo/Controller/ControllerConstant.h"
#include "Motivo/Memory/Allocator.h"
#include "Motivo/Skeleton/Skeleton.h"
#include "Motivo/Values/ValueArray.h"

#include "Meshes/Mesh.h"
#include "Renderers/SkinnedMeshRenderer.h"
#include "Scene/GameObject.h"
#include "Scene/Transform.h"

#include <cassert>
#include <cmath>
#include <new>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace
{
// Serves two tests: the per-component difference below which a constant counts as already in the
// scene, and, squared, the shortest quaternion that still gets normalised.
const float kConstantTolerance = 0.00001f;

// One row of the hierarchy walk. Rows stay in pre-order, which is what lets the lookup prefer the
// earliest of several transforms with the same path.
struct HashedTransform
{
    // 0 for the root the walk started from, so a binding with path hash 0 addresses the root
    // itself.
    uint32_t pathHash;
    Transform* transform;
    int32_t node;   // avatar skeleton node of the path, -1 when none
};

// Index of the hash in the avatar's skeleton name list, -1 when absent.
int32_t FindNameIndex(const motivo::AvatarConstant& avatar, uint32_t hash)
{
    // A linear scan: if a hash is listed twice, the lower index is returned.
    for (uint32_t i = 0; i < avatar.m_SkeletonNameIDCount; ++i)
        if (avatar.m_SkeletonNameIDArray[i] == hash)
            return int32_t(i);
    return -1;
}

// Pre-order, children in order. The index is the skeleton node of the path (skeleton given) or
// its position in the avatar's name list (names given), else -1.
void CollectHashedTransforms(Transform& transform, uint32_t state, bool isRoot, const motivo::Skeleton* skeleton,
                             std::vector<HashedTransform>& out, const motivo::AvatarConstant* names = nullptr)
{
    // The state passed down is the running hash before its final inversion, so a child extends its
    // parent's state instead of hashing the whole path again. Inverting gives the finished hash of
    // this path.
    const uint32_t hash = isRoot ? 0u : ~state;
    // A skeleton takes precedence over a name list when both are given; with neither, the index
    // stays -1 and the row serves for hash lookup only.
    const int32_t index = skeleton ? motivo::SkeletonFindNodeIndex(*skeleton, hash) : names ? FindNameIndex(*names, hash) : -1;
    out.push_back({hash, &transform, index});
    for (int i = 0; i < transform.GetChildCount(); ++i)
        if (Transform* child = transform.GetChild(i))
        {
            // A child without a game object still takes part, with an empty name, so its
            // descendants are collected too.
            const char* name = child->GetGameObjectPtr() ? child->GetGameObjectPtr()->GetName() : "";
            // Below the root the state starts fresh, which keeps the root's own name out of every
            // path. Renaming the animator's object therefore does not break its bindings.
            CollectHashedTransforms(*child, PathHashAppend(isRoot ? kPathHashFreshState : state, name), false, skeleton, out, names);
        }
}

// Default-constructs each record in allocator memory. A count of 0 gives null just as a failed
// allocation does, so callers must check the count as well before treating null as failure.
template<class T> T* AllocateRecords(motivo::memory::Allocator& allocator, uint32_t count)
{
    if (count == 0)
        return nullptr;
    // The alignment is raised to at least 4: an array of bool, whose own alignment is 1, is
    // requested at 4.
    T* records = motivo::memory::AllocateArray<T>(allocator, count, alignof(T) < 4 ? 4 : alignof(T));
    if (records)
        for (uint32_t i = 0; i < count; ++i)
            new (&records[i]) T();
    return records;
}

// Releases the memory without running destructors, so the record types stored through
// AllocateRecords must not own anything.
void FreeIfSet(void* block, motivo::memory::Allocator& allocator)
{
    if (block)
        allocator.Deallocate(block);
}

// Drops the fourth component, which positions and scales do not use.
Vector3f ToVector(const motivo::math::float4& v) { return Vector3f{v.x, v.y, v.z}; }

// A unit quaternion; one too short to have a direction is the identity.
[[gnu::always_inline]] inline Quaternionf NormalizedRotation(const motivo::math::float4& q)
{
    const float lengthSquared = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    // Written as a negated comparison so that a NaN length, for which every comparison is false,
    // also ends up as the identity. The limit is a length of 0.00001, compared squared to avoid a
    // square root.
    if (!(lengthSquared >= kConstantTolerance * kConstantTolerance))
        return Quaternionf::identity();
    const float scale = 1.0f / std::sqrt(lengthSquared);
    return Quaternionf{q.x * scale, q.y * scale, q.z * scale, q.w * scale};
}

// Fills four floats for a rotation but only three otherwise, leaving out[3] as it was. Callers
// that read all four must clear the array first. Any attribute other than rotation or position
// reads the scale.
void CurrentValue(const Transform& transform, uint32_t attribute, float out[4])
{
    if (attribute == kBindRotation)
    {
        const Quaternionf q = transform.GetLocalRotation();
        out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
        return;
    }
    const Vector3f v = attribute == kBindPosition ? transform.GetLocalPosition() : transform.GetLocalScale();
    out[0] = v.x, out[1] = v.y, out[2] = v.z;
}

void OnBoundObjectEvent(void* userData, Object* object, int eventType);

// Each bound object gets at most one listener per binding.
void ListenWith(ObjectEventCallback callback, void* userData, Object* object)
{
    // The pair of callback and user data identifies a listener. A transform with position,
    // rotation and scale bindings comes through here three times but is registered once.
    if (object && !object->HasEventCallback(callback, userData))
        object->AddEventCallback(callback, userData);
}

// The record's own address is the user data, so the record must not move while any object still
// has this callback.
void Listen(AnimatorBoundValues& bound, Object* object) { ListenWith(OnBoundObjectEvent, &bound, object); }

void StopListening(AnimatorBoundValues& bound, Object* object)
{
    if (object)
        object->RemoveEventCallback(OnBoundObjectEvent, &bound);
}

// A destroyed object's records: values are cleared whole (the writers skip them), transform
// records keep their kind so the records after them keep their value indices.
void OnBoundObjectEvent(void* userData, Object* object, int eventType)
{
    if (eventType != kObjectEventWillDestroy)
        return;
    AnimatorBoundValues& bound = *static_cast<AnimatorBoundValues*>(userData);
    // The scan does not stop at the first hit, because one transform usually has a record for each
    // of its animated channels.
    for (uint32_t i = 0; i < bound.transformCount; ++i)
        if (bound.transforms[i].target == object)
            bound.transforms[i].target = nullptr;
    BoundGenericValue* lists[] = {bound.floats, bound.objectReferences};
    const uint32_t counts[] = {bound.floatCount, bound.objectReferenceCount};
    for (int list = 0; list < 2; ++list)
        for (uint32_t i = 0; i < counts[list]; ++i)
            if (lists[list][i].targetObject == object)
                lists[list][i] = BoundGenericValue();
    // Comes last, once no record refers to the object any more; a later destroy of the bound
    // values then has no pointer to it left to follow.
    object->RemoveEventCallback(OnBoundObjectEvent, userData);
}

// The map stores positions in the vector rather than pointers. The returned pointer is valid only
// while the vector is not changed.
const HashedTransform* FindByHash(const std::unordered_map<uint32_t, size_t>& firstOfHash, const std::vector<HashedTransform>& all, uint32_t hash)
{
    auto found = firstOfHash.find(hash);
    return found == firstOfHash.end() ? nullptr : &all[found->second];
}
} // namespace

// Gives the same hash the hierarchy walk would assign: names from just below the root down to the
// transform. The root itself hashes to 0. If root is not an ancestor, the climb ends at the top of
// the hierarchy and the hash covers every name on the way.
uint32_t ComputeTransformPathHash(const Transform& root, const Transform& transform)
{
    std::vector<const Transform*> chain;
    for (const Transform* at = &transform; at && at != &root; at = at->GetParent())
        chain.push_back(at);
    if (chain.empty())
        return 0;
    uint32_t state = kPathHashFreshState;
    // The chain was gathered from the leaf upwards and is hashed in reverse. For root/A/B it holds
    // B, A, and the names are appended as A, then B.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    {
        GameObject* gameObject = const_cast<Transform*>(*it)->GetGameObjectPtr();
        state = PathHashAppend(state, gameObject ? gameObject->GetName() : "");
    }
    return ~state;
}

namespace
{
// The value a transform binding's node holds in the avatar's default pose.
void DefaultPoseValue(const motivo::AvatarConstant& avatar, int32_t node, uint32_t attribute, float out[4])
{
    // A missing pose, a node of -1 or one beyond the pose falls back to a default-constructed
    // transform, so the caller gets a usable value without checking the node first.
    const motivo::SkeletonPose* pose = avatar.m_DefaultPose.Get();
    const motivo::math::xform identity;
    const motivo::math::xform& x = pose && node >= 0 && uint32_t(node) < pose->m_Count ? pose->m_X[uint32_t(node)] : identity;
    const motivo::math::float4& v = attribute == kBindPosition ? x.t : attribute == kBindRotation ? x.q : x.s;
    out[0] = v.x, out[1] = v.y, out[2] = v.z, out[3] = attribute == kBindRotation ? v.w : 0.0f;
}

// What binding a set to a scene finds: the scene's transforms with their path hashes, and per
// transform binding its transform (full form) and its skeleton node.
struct SceneMatch
{
    // Holds the bindings by reference and starts with empty lists. MatchScene must fill them
    // before HasCurrent, Current or Find gives an answer.
    SceneMatch(const AnimationSetBindings& bindings, const motivo::AvatarConstant* avatarConstant, bool optimisedForm)
        : set(bindings), avatar(avatarConstant), optimised(optimisedForm)
    {
    }

    // Whether the binding has a current value: its skeleton node (optimised form) or transform.
    bool HasCurrent(uint32_t i) const { return optimised ? nodes[i] >= 0 : matched[i] != nullptr; }
    // The binding's current value: the avatar's default pose (optimised form) or the transform's.
    void Current(uint32_t i, float out[4]) const
    {
        // Call only when HasCurrent is true: the full form dereferences the matched transform
        // unchecked. In the optimised form a node of 0 or above implies a skeleton and therefore
        // an avatar.
        if (optimised)
            DefaultPoseValue(*avatar, nodes[i], set.transformBindings[i].attribute, out);
        else
            CurrentValue(*matched[i], set.transformBindings[i].attribute, out);
    }
    // Works in both forms, since the scene is collected either way. Float and object-reference
    // bindings depend on this even when transform bindings go through skeleton nodes.
    const HashedTransform* Find(uint32_t hash) const { return FindByHash(firstOfHash, collected, hash); }

    const AnimationSetBindings& set;
    const motivo::AvatarConstant* avatar;
    bool optimised;
    // Must not change once firstOfHash is built, because that map holds positions in this vector.
    std::vector<HashedTransform> collected;
    std::unordered_map<uint32_t, size_t> firstOfHash;
    // Indexed like the set's transform bindings; all null in the optimised form.
    std::vector<Transform*> matched;
    // Skeleton node per transform binding, -1 when the path has none. In the full form a node is
    // known only if a scene transform was found for the path.
    std::vector<int32_t> nodes;
};

void MatchScene(SceneMatch& match, Transform& root, const motivo::Skeleton* skeleton)
{
    const AnimationSetBindings& set = match.set;
    // The optimised form collects without node indices, since it takes nodes straight from the
    // binding hashes below.
    CollectHashedTransforms(root, kPathHashFreshState, true, match.optimised ? nullptr : skeleton, match.collected);
    // emplace leaves an existing entry alone. With two siblings of the same name, bindings for
    // that path reach the first sibling and the second is not animated.
    for (size_t i = 0; i < match.collected.size(); ++i)
        match.firstOfHash.emplace(match.collected[i].pathHash, i);   // the first in pre-order wins
    match.matched.assign(set.transformBindingCount, nullptr);
    match.nodes.assign(set.transformBindingCount, -1);
    for (uint32_t i = 0; i < set.transformBindingCount; ++i)
    {
        if (match.optimised)
        {
            // No scene transform is needed here: the binding is resolved against the skeleton
            // alone, so a hierarchy whose bones have been removed still binds.
            match.nodes[i] = skeleton ? motivo::SkeletonFindNodeIndex(*skeleton, set.transformBindings[i].pathHash) : -1;
            continue;
        }
        if (const HashedTransform* found = match.Find(set.transformBindings[i].pathHash))
        {
            match.matched[i] = found->transform;
            match.nodes[i] = found->node;
        }
    }
}

// The transform bindings to write: with pruning, constant bindings after the last one the scene
// differs from need writing never.
uint32_t CountWrittenTransforms(const SceneMatch& match, bool pruning)
{
    const AnimationSetBindings& set = match.set;
    if (!pruning)
        return set.transformBindingCount;
    // The animated bindings come first in the set and are always written; the constant ones
    // follow. The result is a prefix length, so a matching constant before a differing one is
    // kept. With 6 animated and 4 constant bindings of which only number 7 differs, 8 are written:
    // 6 stays although it matches, 8 and 9 are dropped.
    uint32_t written = set.animatedTransformCount;
    const float* constant = set.constantTransformValues;
    for (uint32_t i = set.animatedTransformCount; i < set.transformBindingCount; ++i)
    {
        const uint32_t size = set.transformBindings[i].attribute == kBindRotation ? 4 : 3;
        // A constant whose target is absent has nothing to differ from, so it does not lengthen
        // the prefix.
        if (match.HasCurrent(i))
        {
            float value[4] = {};
            match.Current(i, value);
            // The negated test makes a NaN count as a difference. Rotations are compared by
            // component, so a quaternion and its negation differ here although they turn the same
            // way.
            for (uint32_t k = 0; k < size; ++k)
                if (!(std::fabs(value[k] - constant[k]) < kConstantTolerance))
                {
                    written = i + 1;
                    break;
                }
        }
        // The constants are packed back to back, 4 floats for a rotation and 3 otherwise. The
        // pointer must advance for unmatched bindings too, or each later comparison would read
        // another binding's values.
        constant += size;
    }
    return written;
}

// The bound values' record with its lists allocated; null when any allocation fails.
AnimatorBoundValues* AllocateBoundValues(const AnimationSetBindings& set, const motivo::Skeleton* skeleton,
                                         const motivo::ControllerConstant* controller, bool pruning, bool optimised, uint32_t written,
                                         motivo::memory::Allocator& allocator)
{
    void* place = allocator.Allocate(sizeof(AnimatorBoundValues), alignof(AnimatorBoundValues));
    if (!place)
        return nullptr;
    AnimatorBoundValues* bound = new (place) AnimatorBoundValues();
    // In the optimised form the transform list stays empty, and the writers and the notification
    // then find no transform work in this record.
    const uint32_t recordCount = optimised ? 0 : written;
    // True only when every constant was dropped. A single differing constant extends the prefix
    // past the animated bindings and makes this false.
    bound->constantsPruned = pruning && written == set.animatedTransformCount;
    bound->transformCount = recordCount;
    bound->transforms = AllocateRecords<BoundTransformRecord>(allocator, recordCount);
    bound->floatCount = set.floatBindingCount;
    bound->floats = AllocateRecords<BoundGenericValue>(allocator, set.floatBindingCount);
    bound->objectReferenceCount = set.objectReferenceBindingCount;
    bound->objectReferences = AllocateRecords<BoundGenericValue>(allocator, set.objectReferenceBindingCount);
    const motivo::ValueArrayConstant* constant = set.animationSet ? set.animationSet->m_ValueConstant : nullptr;
    // A set without an animation set or value layout gets no default arrays; later steps test
    // defaultValues before using either array.
    if (constant)
    {
        bound->defaultValues = motivo::BuildValueArray(*constant, allocator);
        bound->defaultMask = motivo::BuildValueMask(*constant, allocator);
    }
    bound->skeletonNodeCount = skeleton ? skeleton->m_Count : 0;
    bound->skeletonNodeValues = AllocateRecords<SkeletonNodeValueIndices>(allocator, bound->skeletonNodeCount);
    bound->layerCount = controller ? controller->m_LayerCount : 0;
    bound->layerMasksRootMotionBone = AllocateRecords<bool>(allocator, bound->layerCount);
    // Checked once, after all the allocations. Each list counts as failed only if its count is
    // above 0, since an empty list is null by design. No listener has been added yet, so the
    // partly filled record can be torn down by the ordinary destroy function.
    if ((recordCount && !bound->transforms) || (bound->floatCount && !bound->floats) || (bound->objectReferenceCount && !bound->objectReferences) ||
        (constant && (!bound->defaultValues || !bound->defaultMask)) || (bound->skeletonNodeCount && !bound->skeletonNodeValues) ||
        (bound->layerCount && !bound->layerMasksRootMotionBone))
    {
        DestroyAnimatorBoundValues(bound, allocator);
        return nullptr;
    }
    return bound;
}

// Transform records and node triples; each binding takes the next value index of its kind.
// Defaults: the scene's local values (full form) or the avatar's default pose.
void BindTransformRecords(AnimatorBoundValues& bound, const SceneMatch& match, Transform& root, uint32_t written)
{
    const AnimationSetBindings& set = match.set;
    // Indexed by kind, 1 to 3; slot 0 is unused. Bindings in the order position, rotation,
    // position, scale receive the indices 0, 0, 1, 0.
    int32_t next[4] = {0, 0, 0, 0};
    for (uint32_t i = 0; i < set.transformBindingCount; ++i)
    {
        const uint32_t kind = set.transformBindings[i].attribute;
        if (kind < kBindPosition || kind > kBindScale)
            continue;
        // The index is consumed before any of the skips below. Were a skipped binding not to take
        // its index, all later bindings of that kind would read the wrong value.
        const int32_t index = next[kind]++;
        // In the optimised form a pruned binding leaves its node's index unset. The full form
        // still records the index below, then skips the default and the record.
        if (match.optimised && i >= written)
            continue;
        if (match.nodes[i] >= 0 && uint32_t(match.nodes[i]) < bound.skeletonNodeCount)
        {
            SkeletonNodeValueIndices& node = bound.skeletonNodeValues[match.nodes[i]];
            (kind == kBindPosition ? node.position : kind == kBindRotation ? node.rotation : node.scale) = index;
        }
        if (i >= written)
            continue;
        // The value is captured now, before the animator has written anything through this record,
        // so the defaults hold the pose found at binding time. The mask marks which defaults were
        // really captured.
        if (bound.defaultValues && match.HasCurrent(i))
        {
            // Cleared because positions and scales fill only the first three components, while all
            // four are copied into the vector.
            float value[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            match.Current(i, value);
            const motivo::math::float4 v(value[0], value[1], value[2], value[3]);
            motivo::ValueArray& defaults = *bound.defaultValues;
            motivo::ValueMask& mask = *bound.defaultMask;
            if (kind == kBindPosition && uint32_t(index) < defaults.m_PositionCount)
                defaults.m_PositionValues[uint32_t(index)] = v, mask.m_PositionValues[uint32_t(index)] = true;
            else if (kind == kBindRotation && uint32_t(index) < defaults.m_QuaternionCount)
                defaults.m_QuaternionValues[uint32_t(index)] = v, mask.m_QuaternionValues[uint32_t(index)] = true;
            else if (kind == kBindScale && uint32_t(index) < defaults.m_ScaleCount)
                defaults.m_ScaleValues[uint32_t(index)] = v, mask.m_ScaleValues[uint32_t(index)] = true;
        }
        // The optimised form allocated no transform records, so the code below must not be
        // reached.
        if (match.optimised)
            continue;
        Transform* target = match.matched[i];
        // Stored even when the target is null: WriteTransformValues counts indices by kind and
        // needs the record to keep the following ones aligned.
        bound.transforms[i] = {int32_t(kind), target};
        if (!target)
            continue;
        // Collects the change bits that NotifyAnimatedTransforms later sends. Position and
        // rotation records contribute 3, scale records 11, which is the same two bits plus 8.
        bound.channelFlags |= kind == kBindScale ? 11u : 3u;
        // The root's value indices are remembered separately so WriteRootTransform can write the
        // root alone, while WriteTransformValues can be told to skip it.
        if (target == &root)
            (kind == kBindPosition ? bound.rootPositionIndex : kind == kBindRotation ? bound.rootRotationIndex : bound.rootScaleIndex) = index;
        Listen(bound, target);
    }
}

// Float and object-reference records through the generic bindings.
void BindGenericRecords(AnimatorBoundValues& bound, const SceneMatch& match)
{
    const AnimationSetBindings& set = match.set;
    AnimationBindingRegistry& registry = GetAnimationBindingRegistry();
    // A binding whose path is not in the scene keeps its default record. The list is not
    // compacted, because float record i reads float value i.
    for (uint32_t i = 0; i < set.floatBindingCount; ++i)
        if (const HashedTransform* at = match.Find(set.floatBindings[i].path))
        {
            // A failed bind is reset to a default record, discarding whatever the attempt may have
            // filled in, before its target is considered for listening.
            if (registry.BindFloatCurve(set.floatBindings[i], *at->transform, bound.floats[i]) == kBindFailed)
                bound.floats[i] = BoundGenericValue();
            Listen(bound, bound.floats[i].targetObject);
        }
    for (uint32_t i = 0; i < set.objectReferenceBindingCount; ++i)
        if (const HashedTransform* at = match.Find(set.objectReferenceBindings[i].path))
        {
            if (registry.BindObjectReferenceCurve(set.objectReferenceBindings[i], *at->transform, bound.objectReferences[i]) == kBindFailed)
                bound.objectReferences[i] = BoundGenericValue();
            Listen(bound, bound.objectReferences[i].targetObject);
        }
}

// The defaults of the bound float and reference values; parameters that curves drive start from
// the controller's defaults.
void FillGenericDefaults(AnimatorBoundValues& bound, const AnimationSetBindings& set, const motivo::ControllerConstant* controller)
{
    if (!bound.defaultValues)
        return;
    motivo::ValueArray& defaults = *bound.defaultValues;
    motivo::ValueMask& mask = *bound.defaultMask;
    // Needs the generic records to be bound already, since it reads each property's present value
    // through its record. Unbound ones keep the array's built default and are left unmarked.
    for (uint32_t i = 0; i < bound.floatCount && i < defaults.m_FloatCount; ++i)
        if (bound.floats[i].kind != kUnboundValue)
            defaults.m_FloatValues[i] = GetGenericFloatValue(bound.floats[i]), mask.m_FloatValues[i] = true;
    // Object references travel in the integer values, so their records are matched against the
    // integer count.
    for (uint32_t i = 0; i < bound.objectReferenceCount && i < defaults.m_IntCount; ++i)
        if (bound.objectReferences[i].kind != kUnboundValue)
            defaults.m_IntValues[i] = GetGenericObjectReference(bound.objectReferences[i]), mask.m_IntValues[i] = true;

    const motivo::ValueArrayConstant* parameters = controller ? controller->m_Values.Get() : nullptr;
    const motivo::ValueArray* parameterDefaults = controller ? controller->m_DefaultValues.Get() : nullptr;
    const motivo::AnimationSet* animationSet = set.animationSet;
    // The map leads from a controller parameter to the float slot its curve drives. If entry 2
    // holds 5 and parameter 2 is a float with index 1, slot 5 starts from the controller's float
    // default 1. Having default values implies an animation set, so the pointer needs no test.
    for (uint32_t p = 0; parameters && parameterDefaults && p < animationSet->m_ControllerValueCount && p < parameters->m_Count; ++p)
    {
        const int32_t slot = animationSet->m_ControllerValueMap[p];
        const motivo::ValueConstant& parameter = parameters->m_ValueArray[p];
        // A negative slot means the parameter has no slot in the map; parameters of other types
        // are passed over as well.
        if (slot >= 0 && uint32_t(slot) < defaults.m_FloatCount && parameter.m_Type == motivo::kFloatType &&
            parameter.m_Index < parameterDefaults->m_FloatCount)
            defaults.m_FloatValues[slot] = parameterDefaults->m_FloatValues[parameter.m_Index];
    }
}

// Per layer: whether its body mask holds the avatar's root-motion bone with some weight.
void MarkRootMotionLayers(AnimatorBoundValues& bound, const motivo::AvatarConstant* avatar, const motivo::Skeleton* skeleton,
                          const motivo::ControllerConstant* controller)
{
    // A skeleton implies an avatar, and a layer count above 0 implies a controller, so neither
    // pointer is tested inside the loop.
    for (uint32_t l = 0; skeleton && l < bound.layerCount; ++l)
    {
        const motivo::LayerConstant* layer = controller->m_LayerArray[l].Get();
        const motivo::SkeletonMask* mask = layer ? layer->m_SkeletonMask.Get() : nullptr;
        const int32_t bone = avatar->m_RootMotionBoneIndex;
        if (!mask || bone < 0 || uint32_t(bone) >= skeleton->m_Count)
            continue;
        // Mask entries are matched by path hash, not position. An entry for the bone with weight 0
        // does not mark the layer, and a layer without a mask stays false.
        for (uint32_t e = 0; e < mask->m_Count; ++e)
            if (mask->m_Data[e].m_PathHash == skeleton->m_ID[uint32_t(bone)] && mask->m_Data[e].m_Weight > 0.0f)
                bound.layerMasksRootMotionBone[l] = true;
    }
}

// The order is fixed: matching feeds the count, the count sizes the records, and the generic
// defaults can be read only through bound records. The only failure is a failed allocation, which
// comes before the first listener is added, so returning null leaves the scene's objects
// untouched.
AnimatorBoundValues* BindAnimationSet(const AnimationSetBindings& set, Transform& root, const motivo::AvatarConstant* avatar,
                                      const motivo::ControllerConstant* controller, bool pruning, bool optimised,
                                      motivo::memory::Allocator& allocator)
{
    const motivo::Skeleton* skeleton = avatar ? avatar->m_AvatarSkeleton.Get() : nullptr;
    SceneMatch match(set, avatar, optimised);
    MatchScene(match, root, skeleton);
    const uint32_t written = CountWrittenTransforms(match, pruning);
    AnimatorBoundValues* bound = AllocateBoundValues(set, skeleton, controller, pruning, optimised, written, allocator);
    if (!bound)
        return nullptr;
    BindTransformRecords(*bound, match, root, written);
    BindGenericRecords(*bound, match);
    FillGenericDefaults(*bound, set, controller);
    MarkRootMotionLayers(*bound, avatar, skeleton, controller);
    return bound;
}
} // namespace

// Full form: transform records point at scene transforms, and defaults come from their current
// local values.
AnimatorBoundValues* BindAnimationSetToTransforms(const AnimationSetBindings& set, Transform& root, const motivo::AvatarConstant* avatar,
                                                  const motivo::ControllerConstant* controller, bool pruning,
                                                  motivo::memory::Allocator& allocator)
{
    return BindAnimationSet(set, root, avatar, controller, pruning, false, allocator);
}

// Optimised form: no transform records, defaults from the avatar's default pose. The root is still
// walked to find the targets of float and object-reference bindings.
AnimatorBoundValues* BindAnimationSetToAvatar(const AnimationSetBindings& set, Transform& root, const motivo::AvatarConstant* avatar,
                                              const motivo::ControllerConstant* controller, bool pruning, motivo::memory::Allocator& allocator)
{
    return BindAnimationSet(set, root, avatar, controller, pruning, true, allocator);
}

// Accepts null and partly allocated records. Listeners are removed before any memory is freed,
// because the callbacks hold the record's address and would otherwise write into freed memory when
// an object dies.
void DestroyAnimatorBoundValues(AnimatorBoundValues* bound, motivo::memory::Allocator& allocator)
{
    if (!bound)
        return;
    // The list pointer is tested along with the count, since a failed allocation leaves a count
    // above 0 beside a null list.
    for (uint32_t i = 0; i < bound->transformCount && bound->transforms; ++i)
        StopListening(*bound, bound->transforms[i].target);
    for (uint32_t i = 0; i < bound->floatCount && bound->floats; ++i)
        StopListening(*bound, bound->floats[i].targetObject);
    for (uint32_t i = 0; i < bound->objectReferenceCount && bound->objectReferences; ++i)
        StopListening(*bound, bound->objectReferences[i].targetObject);
    FreeIfSet(bound->transforms, allocator);
    FreeIfSet(bound->floats, allocator);
    FreeIfSet(bound->objectReferences, allocator);
    motivo::FreeValueArray(bound->defaultValues, allocator);
    motivo::FreeValueMask(bound->defaultMask, allocator);
    FreeIfSet(bound->skeletonNodeValues, allocator);
    FreeIfSet(bound->layerMasksRootMotionBone, allocator);
    allocator.Deallocate(bound);
}

// ---- Writers

void WriteTransformValues(const AnimatorBoundValues& bound, const motivo::ValueArray& values, const Transform* skip)
{
    // One running index per kind (1 position, 2 rotation, 3 scale); a record without a target,
    // or the one to skip, only advances its kind's index.
    const motivo::math::float4* sources[4] = {nullptr, values.m_PositionValues.Get(), values.m_QuaternionValues.Get(), values.m_ScaleValues.Get()};
    const uint32_t limits[4] = {0, values.m_PositionCount, values.m_QuaternionCount, values.m_ScaleCount};
    uint32_t next[4] = {0, 0, 0, 0};
    const BoundTransformRecord* record = bound.transforms;
    const BoundTransformRecord* end = record + bound.transformCount;
    for (; record != end; ++record)
    {
        const uint32_t kind = uint32_t(record->kind);
        // One unsigned comparison rejects both ends: kind 0 wraps round to the largest value and 4
        // gives 3, while 1 to 3 give 0 to 2. This also keeps kind within the four-element arrays.
        if (kind - 1u > 2u)
            continue;
        // Advanced before the target is examined, mirroring how BindTransformRecords handed the
        // indices out.
        const uint32_t index = next[kind]++;
        Transform* target = record->target;
        if (!target || target == skip || index >= limits[kind])
            continue;
        const motivo::math::float4& value = sources[kind][index];
        // These setters stay silent so that many writes cost no notification each; the change must
        // be announced afterwards, as NotifyAnimatedTransforms does.
        if (kind == kBindPosition)
            target->SetLocalPositionWithoutNotification(ToVector(value));
        else if (kind == kBindRotation)
            target->SetLocalRotationWithoutNotification(NormalizedRotation(value));
        else
            target->SetLocalScaleWithoutNotification(ToVector(value));
    }
}

// An index of -1 means the root has no bound channel of that kind. In the optimised form all three
// keep their initial value, since no transform targets are recorded.
bool HasRootTransformBinding(const AnimatorBoundValues& bound)
{
    return bound.rootPositionIndex != -1 || bound.rootRotationIndex != -1 || bound.rootScaleIndex != -1;
}

// Writes up to three channels silently and reports them in one notification. A channel enters the
// flags only if it was bound and its index lies within the value array.
void WriteRootTransform(const AnimatorBoundValues& bound, const motivo::ValueArray& values, Transform& root)
{
    unsigned flags = 0;
    if (bound.rootPositionIndex != -1 && uint32_t(bound.rootPositionIndex) < values.m_PositionCount)
    {
        root.SetLocalPositionWithoutNotification(ToVector(values.m_PositionValues[uint32_t(bound.rootPositionIndex)]));
        flags |= kPositionChanged;
    }
    if (bound.rootRotationIndex != -1 && uint32_t(bound.rootRotationIndex) < values.m_QuaternionCount)
    {
        root.SetLocalRotationWithoutNotification(NormalizedRotation(values.m_QuaternionValues[uint32_t(bound.rootRotationIndex)]));
        flags |= kRotationChanged;
    }
    if (bound.rootScaleIndex != -1 && uint32_t(bound.rootScaleIndex) < values.m_ScaleCount)
    {
        root.SetLocalScaleWithoutNotification(ToVector(values.m_ScaleValues[uint32_t(bound.rootScaleIndex)]));
        flags |= kScaleChanged;
    }
    root.SendTransformChanged(flags);
}

void WriteFloatValues(const AnimatorBoundValues& bound, const motivo::ValueArray& values)
{
    Object* pendingAwake = nullptr;
    for (uint32_t i = 0; i < bound.floatCount && i < values.m_FloatCount; ++i)
    {
        const BoundGenericValue& record = bound.floats[i];
        if (record.kind == kUnboundValue)
            continue;
        // Waking an object is delayed so that neighbouring records on the same object share one
        // call. For records on A, A, B, A is woken once when B is reached and B after the loop.
        // The order A, B, A would wake A twice.
        if (NeedsAwakeAfterWrite(record))
        {
            // The previous object is woken after its last write of the run and before the next
            // object's first.
            if (pendingAwake && pendingAwake != record.targetObject)
                AwakeBoundObject(*pendingAwake);
            pendingAwake = record.targetObject;
        }
        SetGenericFloatValue(record, values.m_FloatValues[i]);
    }
    // The last object of the list has no successor to trigger its call, so it is woken here.
    if (pendingAwake)
        AwakeBoundObject(*pendingAwake);
}

void WriteObjectReferenceValues(const AnimatorBoundValues& bound, const motivo::ValueArray& values)
{
    for (uint32_t i = 0; i < bound.objectReferenceCount && i < values.m_IntCount; ++i)
        if (bound.objectReferences[i].kind != kUnboundValue)
            SetGenericObjectReference(bound.objectReferences[i], values.m_IntValues[i]);
}

namespace
{
// With notifyChildren the message goes to the root's direct children and the root itself gets
// none; otherwise it is sent once, on the root.
void SendChannels(Transform& root, unsigned flags, bool notifyChildren)
{
    if (flags == 0)
        return;
    if (!notifyChildren)
    {
        root.SendTransformChanged(flags);
        return;
    }
    for (int i = 0; i < root.GetChildCount(); ++i)
        if (Transform* child = root.GetChild(i))
            child->SendTransformChanged(flags);
}
} // namespace

void NotifyAnimatedTransforms(Transform& root, const AnimatorBoundValues& bound, const AvatarSkeletonBinding* skeleton, bool notifyChildren)
{
    SendChannels(root, bound.channelFlags, notifyChildren);
    // Only bits not already sent for the bound records go out. If those sent 3 or 11, a skeleton
    // with 3 adds nothing; if they sent 0, its 3 is sent now.
    if (skeleton)
        SendChannels(root, skeleton->channelFlags & ~bound.channelFlags, notifyChildren);
}

void WriteDefaultPose(Transform& root, const AvatarSkeletonBinding& skeleton, uint32_t flags, const bool* skipNodes)
{
    const motivo::SkeletonPose* pose = skeleton.avatar ? skeleton.avatar->m_DefaultPose.Get() : nullptr;
    // Other bits in the flags are ignored. With none of the three channels requested, the function
    // returns without writing or notifying.
    const uint32_t parts = flags & (kPositionChanged | kRotationChanged | kScaleChanged);
    if (!pose || parts == 0)
        return;
    const uint32_t count = skeleton.nodeCount < pose->m_Count ? skeleton.nodeCount : pose->m_Count;
    // Starts at 1, so node 0 is never reset. The optional skip array is indexed by node and must
    // cover the binding's nodes up to the smaller of the two counts.
    for (uint32_t i = 1; i < count; ++i)
    {
        Transform* transform = skeleton.transforms[i];
        if (!transform || (skipNodes && skipNodes[i]))
            continue;
        const motivo::math::xform& x = pose->m_X[i];
        if (parts & kPositionChanged)
            transform->SetLocalPositionWithoutNotification(ToVector(x.t));
        if (parts & kRotationChanged)
            transform->SetLocalRotationWithoutNotification(NormalizedRotation(x.q));
        if (parts & kScaleChanged)
            transform->SetLocalScaleWithoutNotification(ToVector(x.s));
    }
    // One notification on the root stands for all the silent writes above.
    root.SendTransformChanged(parts);
}

// ---- Skeleton and exposed transforms

namespace
{
void OnSkeletonTransformEvent(void* userData, Object* object, int eventType)
{
    if (eventType != kObjectEventWillDestroy)
        return;
    AvatarSkeletonBinding& binding = *static_cast<AvatarSkeletonBinding*>(userData);
    // The slot is emptied, not removed, because its position is the skeleton node index. The pose
    // writers pass over empty slots.
    for (uint32_t i = 0; i < binding.nodeCount; ++i)
        if (binding.transforms[i] == object)
            binding.transforms[i] = nullptr;
    object->RemoveEventCallback(OnSkeletonTransformEvent, userData);
}

void OnExposedTransformEvent(void* userData, Object* object, int eventType)
{
    if (eventType != kObjectEventWillDestroy)
        return;
    ExposedTransformList& list = *static_cast<ExposedTransformList*>(userData);
    // Entries keep their places and lose only the transform, which WriteExposedTransforms tests
    // before each write.
    for (uint32_t i = 0; i < list.count; ++i)
        if (list.entries[i].transform == object)
            list.entries[i].transform = nullptr;
    object->RemoveEventCallback(OnExposedTransformEvent, userData);
}

} // namespace

AvatarSkeletonBinding* BindAvatarSkeleton(Transform& root, const motivo::AvatarConstant& avatar, motivo::memory::Allocator& allocator)
{
    const motivo::Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    void* place = allocator.Allocate(sizeof(AvatarSkeletonBinding), alignof(AvatarSkeletonBinding));
    if (!place)
        return nullptr;
    AvatarSkeletonBinding* binding = new (place) AvatarSkeletonBinding();
    // Keeps the address of the avatar constant, which WriteDefaultPose reads later, so the
    // constant must outlive the binding.
    binding->avatar = &avatar;
    // An avatar without a skeleton yields an empty binding. Null is reserved for failed
    // allocation.
    if (!skeleton || skeleton->m_Count == 0)
        return binding;
    binding->nodeCount = skeleton->m_Count;
    binding->transforms = AllocateRecords<Transform*>(allocator, skeleton->m_Count);
    if (!binding->transforms)
    {
        allocator.Deallocate(binding);
        return nullptr;
    }
    std::vector<HashedTransform> collected;
    CollectHashedTransforms(root, kPathHashFreshState, true, skeleton, collected);

    // Wanted: the chain from the first human bone up to the root, and every other human bone.
    std::vector<bool> wanted(skeleton->m_Count, false);
    for (uint32_t h = 0; h < avatar.m_HumanSkeletonIndexCount; ++h)
    {
        int32_t node = avatar.m_HumanSkeletonIndexArray[h];
        if (node < 0 || uint32_t(node) >= skeleton->m_Count)
            continue;
        // Only the first human bone brings its ancestors along; the others are marked by
        // themselves, so unmapped nodes between them get no transform and are left unwritten.
        if (h != 0)
        {
            wanted[uint32_t(node)] = true;
            continue;
        }
        // Climbs until the parent is negative: from node 3 with parent 1 and then 0, it marks 3, 1
        // and 0. The step limit ends the loop even if the parent links form a cycle.
        for (uint32_t steps = 0; node >= 0 && uint32_t(node) < skeleton->m_Count && steps < skeleton->m_Count; ++steps)
        {
            wanted[uint32_t(node)] = true;
            node = skeleton->m_Node[uint32_t(node)].m_ParentId;
        }
    }
    // If several transforms share a node's path, the first in pre-order takes the slot, the same
    // choice MatchScene makes.
    for (const HashedTransform& entry : collected)
        if (entry.node >= 0 && wanted[uint32_t(entry.node)] && !binding->transforms[entry.node])
        {
            binding->transforms[entry.node] = entry.transform;
            // Set only once a transform has matched, so an empty binding causes no notification.
            // The value equals what position and rotation records add, the two channels
            // WriteSkeletonLocalPose writes.
            binding->channelFlags = 3;
            ListenWith(OnSkeletonTransformEvent, binding, entry.transform);
        }
    return binding;
}

// Slots emptied by a destroyed transform are passed over, as that transform's callback has already
// been removed.
void DestroyAvatarSkeletonBinding(AvatarSkeletonBinding* binding, motivo::memory::Allocator& allocator)
{
    if (!binding)
        return;
    for (uint32_t i = 0; i < binding->nodeCount; ++i)
        if (binding->transforms[i])
            binding->transforms[i]->RemoveEventCallback(OnSkeletonTransformEvent, binding);
    FreeIfSet(binding->transforms, allocator);
    allocator.Deallocate(binding);
}

ExposedTransformList* BindExposedTransforms(Transform& root, const motivo::AvatarConstant& avatar, motivo::memory::Allocator& allocator)
{
    const motivo::Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    std::vector<HashedTransform> collected;
    // Here the index is a place in the avatar's name list, not a lookup among the skeleton's
    // nodes.
    CollectHashedTransforms(root, kPathHashFreshState, true, nullptr, collected, &avatar);
    std::vector<ExposedTransform> kept;
    for (const HashedTransform& entry : collected)
    {
        // Only direct children of the root can be exposed; deeper transforms are collected by the
        // walk and dropped here.
        if (entry.transform->GetParent() != &root)
            continue;
        ExposedTransform exposed{entry.transform, entry.node, entry.node};
        // A skinned mesh placed by its root bone takes that bone's pose.
        GameObject* gameObject = entry.transform->GetGameObjectPtr();
        SkinnedMeshRenderer* skin = gameObject ? gameObject->GetComponent<SkinnedMeshRenderer>() : nullptr;
        Mesh* mesh = skin ? skin->GetMesh() : nullptr;
        if (mesh && skeleton)
        {
            // The root bone replaces the pose index but not the name index. A child missing from
            // the name list is thus still kept if its mesh's root bone is, say, node 7: it then
            // follows the pose of node 7.
            const int32_t node = motivo::SkeletonFindNodeIndex(*skeleton, mesh->GetRootBoneNameHash());
            if (node != -1)
                exposed.poseNodeIndex = node;
        }
        // A child with neither a listed name nor a root bone in the skeleton has no pose to follow
        // and stays under the scene's control.
        if (exposed.poseNodeIndex != -1)
            kept.push_back(exposed);
    }
    void* place = allocator.Allocate(sizeof(ExposedTransformList), alignof(ExposedTransformList));
    if (!place)
        return nullptr;
    ExposedTransformList* list = new (place) ExposedTransformList();
    list->entries = AllocateRecords<ExposedTransform>(allocator, uint32_t(kept.size()));
    // With nothing kept, the null entries are expected and an empty list is returned.
    if (!kept.empty() && !list->entries)
    {
        allocator.Deallocate(list);
        return nullptr;
    }
    list->count = uint32_t(kept.size());
    for (uint32_t i = 0; i < list->count; ++i)
    {
        list->entries[i] = kept[i];
        // The list's address is the user data, so listening waits until the list is in its final
        // place.
        ListenWith(OnExposedTransformEvent, list, kept[i].transform);
    }
    return list;
}

void DestroyExposedTransformList(ExposedTransformList* list, motivo::memory::Allocator& allocator)
{
    if (!list)
        return;
    for (uint32_t i = 0; i < list->count; ++i)
        if (list->entries[i].transform)
            list->entries[i].transform->RemoveEventCallback(OnExposedTransformEvent, list);
    FreeIfSet(list->entries, allocator);
    allocator.Deallocate(list);
}

void WriteSkeletonLocalPose(const AvatarSkeletonBinding& binding, const motivo::SkeletonPose& local)
{
    const uint32_t count = binding.nodeCount < local.m_Count ? binding.nodeCount : local.m_Count;
    // Node 0 is left alone and scale is not written. Only the nodes BindAvatarSkeleton selected
    // have a transform; the caller has to send the notification.
    for (uint32_t i = 1; i < count; ++i)
        if (Transform* transform = binding.transforms[i])
        {
            const motivo::math::xform& x = local.m_X[i];
            transform->SetLocalPositionWithoutNotification(ToVector(x.t));
            transform->SetLocalRotationWithoutNotification(NormalizedRotation(x.q));
        }
}

// Takes a global pose, unlike the local writers, and sets position and rotation together; scale is
// ignored. Entries whose transform is gone or whose node lies outside the pose are skipped.
void WriteExposedTransforms(const ExposedTransformList& list, const motivo::SkeletonPose& global)
{
    for (uint32_t i = 0; i < list.count; ++i)
    {
        const ExposedTransform& entry = list.entries[i];
        if (!entry.transform || entry.poseNodeIndex < 0 || uint32_t(entry.poseNodeIndex) >= global.m_Count)
            continue;
        const motivo::math::xform& x = global.m_X[uint32_t(entry.poseNodeIndex)];
        entry.transform->SetPositionAndRotation(ToVector(x.t), NormalizedRotation(x.q));
    }
}

// ---- Job safety

bool AnimatorHierarchiesAreDisjoint(const AnimatorBoundValues* const* bound, const AvatarSkeletonBinding* const* skeletons, uint32_t count)
{
    // Holds each transform claimed so far. Either input array, or any entry in it, may be null.
    std::unordered_map<const Transform*, uint32_t> owner;
    for (uint32_t a = 0; a < count; ++a)
    {
        // Gathered per animator first, so several records on one transform, or a transform in both
        // the bound values and the skeleton, do not count as a clash with itself.
        std::unordered_set<const Transform*> mine;
        if (bound && bound[a])
            for (uint32_t i = 0; i < bound[a]->transformCount; ++i)
                if (bound[a]->transforms[i].target)
                    mine.insert(bound[a]->transforms[i].target);
        if (skeletons && skeletons[a])
            for (uint32_t i = 0; i < skeletons[a]->nodeCount; ++i)
                if (skeletons[a]->transforms[i])
                    mine.insert(skeletons[a]->transforms[i]);
        // A failed insertion means an earlier animator holds this transform: with {A, B} and {C,
        // B} the check fails at B. Only identical transforms clash; one animator's target lying
        // below another's does not.
        for (const Transform* transform : mine)
            if (!owner.emplace(transform, a).second)
                return false;
    }
    return true;
}

void AssertDisjointAnimatorHierarchies(const AnimatorBoundValues* const* bound, const AvatarSkeletonBinding* const* skeletons, uint32_t count)
{
    (void)bound;
    (void)skeletons;
    (void)count;
    // In builds that define NDEBUG the assert expands to nothing and the comparison is not run;
    // the casts above keep the parameters from being reported as unused there.
    assert(AnimatorHierarchiesAreDisjoint(bound, skeletons, count) && "two animators write the same transforms from their jobs");
}
