#include "Animator/AnimatorBindings.h"

#include "Animator/AnimationSetBindings.h"
#include "Animator/AvatarRootSearch.h"

#include "Motivo/AnimationSet/AnimationSet.h"
#include "Motivo/Avatar/AvatarConstant.h"
#include "Motivo/Controller/ControllerConstant.h"
#include "Motivo/Memory/Allocator.h"
#include "Motivo/Skeleton/Skeleton.h"
#include "Motivo/Values/ValueArray.h"

#include "Scene/GameObject.h"
#include "Scene/Transform.h"

#include <cmath>
#include <new>
#include <unordered_map>
#include <vector>

namespace
{
const float kConstantTolerance = 0.00001f;

struct HashedTransform
{
    uint32_t pathHash;
    Transform* transform;
    int32_t node;   // avatar skeleton node of the path, -1 when none
};

void CollectHashedTransforms(Transform& transform, uint32_t state, bool isRoot, const motivo::Skeleton* skeleton,
                             std::vector<HashedTransform>& out)
{
    const uint32_t hash = isRoot ? 0u : ~state;
    out.push_back({hash, &transform, skeleton ? motivo::SkeletonFindNodeIndex(*skeleton, hash) : -1});
    for (int i = 0; i < transform.GetChildCount(); ++i)
        if (Transform* child = transform.GetChild(i))
        {
            const char* name = child->GetGameObjectPtr() ? child->GetGameObjectPtr()->GetName() : "";
            CollectHashedTransforms(*child, PathHashAppend(isRoot ? kPathHashFreshState : state, name), false, skeleton, out);
        }
}

template<class T> T* AllocateRecords(motivo::memory::Allocator& allocator, uint32_t count)
{
    if (count == 0)
        return nullptr;
    T* records = motivo::memory::AllocateArray<T>(allocator, count, alignof(T) < 4 ? 4 : alignof(T));
    if (records)
        for (uint32_t i = 0; i < count; ++i)
            new (&records[i]) T();
    return records;
}

void FreeIfSet(void* block, motivo::memory::Allocator& allocator)
{
    if (block)
        allocator.Deallocate(block);
}

Vector3f ToVector(const motivo::math::float4& v) { return Vector3f{v.x, v.y, v.z}; }

// A unit quaternion; one too short to have a direction is the identity.
Quaternionf NormalizedRotation(const motivo::math::float4& q)
{
    const float lengthSquared = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (!(lengthSquared >= kConstantTolerance * kConstantTolerance))
        return Quaternionf::identity();
    const float scale = 1.0f / std::sqrt(lengthSquared);
    return Quaternionf{q.x * scale, q.y * scale, q.z * scale, q.w * scale};
}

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

void Listen(AnimatorBoundValues& bound, Object* object)
{
    if (object && !object->HasEventCallback(OnBoundObjectEvent, &bound))
        object->AddEventCallback(OnBoundObjectEvent, &bound);
}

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
    for (uint32_t i = 0; i < bound.transformCount; ++i)
        if (bound.transforms[i].target == object)
            bound.transforms[i].target = nullptr;
    BoundGenericValue* lists[] = {bound.floats, bound.objectReferences};
    const uint32_t counts[] = {bound.floatCount, bound.objectReferenceCount};
    for (int list = 0; list < 2; ++list)
        for (uint32_t i = 0; i < counts[list]; ++i)
            if (lists[list][i].targetObject == object)
                lists[list][i] = BoundGenericValue();
    object->RemoveEventCallback(OnBoundObjectEvent, userData);
}

const HashedTransform* FindByHash(const std::unordered_map<uint32_t, size_t>& firstOfHash, const std::vector<HashedTransform>& all, uint32_t hash)
{
    auto found = firstOfHash.find(hash);
    return found == firstOfHash.end() ? nullptr : &all[found->second];
}
} // namespace

uint32_t ComputeTransformPathHash(const Transform& root, const Transform& transform)
{
    std::vector<const Transform*> chain;
    for (const Transform* at = &transform; at && at != &root; at = at->GetParent())
        chain.push_back(at);
    if (chain.empty())
        return 0;
    uint32_t state = kPathHashFreshState;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    {
        GameObject* gameObject = const_cast<Transform*>(*it)->GetGameObjectPtr();
        state = PathHashAppend(state, gameObject ? gameObject->GetName() : "");
    }
    return ~state;
}

AnimatorBoundValues* BindAnimationSetToTransforms(const AnimationSetBindings& set, Transform& root, const motivo::AvatarConstant* avatar,
                                                  const motivo::ControllerConstant* controller, bool pruning,
                                                  motivo::memory::Allocator& allocator)
{
    const motivo::Skeleton* skeleton = avatar ? avatar->m_AvatarSkeleton.Get() : nullptr;
    std::vector<HashedTransform> collected;
    CollectHashedTransforms(root, kPathHashFreshState, true, skeleton, collected);
    std::unordered_map<uint32_t, size_t> firstOfHash;
    for (size_t i = 0; i < collected.size(); ++i)
        firstOfHash.emplace(collected[i].pathHash, i);   // the first in pre-order wins

    std::vector<const HashedTransform*> matched(set.transformBindingCount);
    for (uint32_t i = 0; i < set.transformBindingCount; ++i)
        matched[i] = FindByHash(firstOfHash, collected, set.transformBindings[i].pathHash);

    // Constant bindings after the last one the scene differs from need no record.
    uint32_t written = set.transformBindingCount;
    if (pruning)
    {
        written = set.animatedTransformCount;
        const float* constant = set.constantTransformValues;
        for (uint32_t i = set.animatedTransformCount; i < set.transformBindingCount; ++i)
        {
            const TransformBinding& binding = set.transformBindings[i];
            const uint32_t size = binding.attribute == kBindRotation ? 4 : 3;
            if (matched[i])
            {
                float current[4] = {};
                CurrentValue(*matched[i]->transform, binding.attribute, current);
                for (uint32_t k = 0; k < size; ++k)
                    if (!(std::fabs(current[k] - constant[k]) < kConstantTolerance))
                    {
                        written = i + 1;
                        break;
                    }
            }
            constant += size;
        }
    }

    void* place = allocator.Allocate(sizeof(AnimatorBoundValues), alignof(AnimatorBoundValues));
    if (!place)
        return nullptr;
    AnimatorBoundValues* bound = new (place) AnimatorBoundValues();
    bound->constantsPruned = pruning && written == set.animatedTransformCount;
    bound->transformCount = written;
    bound->transforms = AllocateRecords<BoundTransformRecord>(allocator, written);
    bound->floatCount = set.floatBindingCount;
    bound->floats = AllocateRecords<BoundGenericValue>(allocator, set.floatBindingCount);
    bound->objectReferenceCount = set.objectReferenceBindingCount;
    bound->objectReferences = AllocateRecords<BoundGenericValue>(allocator, set.objectReferenceBindingCount);
    const motivo::ValueArrayConstant* constant = set.animationSet ? set.animationSet->m_ValueConstant : nullptr;
    if (constant)
    {
        bound->defaultValues = motivo::BuildValueArray(*constant, allocator);
        bound->defaultMask = motivo::BuildValueMask(*constant, allocator);
    }
    bound->skeletonNodeCount = skeleton ? skeleton->m_Count : 0;
    bound->skeletonNodeValues = AllocateRecords<SkeletonNodeValueIndices>(allocator, bound->skeletonNodeCount);
    bound->layerCount = controller ? controller->m_LayerCount : 0;
    bound->layerMasksRootMotionBone = AllocateRecords<bool>(allocator, bound->layerCount);
    if ((written && !bound->transforms) || (bound->floatCount && !bound->floats) || (bound->objectReferenceCount && !bound->objectReferences) ||
        (constant && (!bound->defaultValues || !bound->defaultMask)) || (bound->skeletonNodeCount && !bound->skeletonNodeValues) ||
        (bound->layerCount && !bound->layerMasksRootMotionBone))
    {
        DestroyAnimatorBoundValues(bound, allocator);
        return nullptr;
    }

    // Transform records; each binding takes the next value index of its kind.
    int32_t next[4] = {0, 0, 0, 0};
    for (uint32_t i = 0; i < set.transformBindingCount; ++i)
    {
        const uint32_t kind = set.transformBindings[i].attribute;
        const int32_t index = kind >= 1 && kind <= 3 ? next[kind]++ : -1;
        if (index < 0)
            continue;
        Transform* target = matched[i] ? matched[i]->transform : nullptr;
        if (matched[i] && matched[i]->node >= 0 && uint32_t(matched[i]->node) < bound->skeletonNodeCount)
        {
            SkeletonNodeValueIndices& node = bound->skeletonNodeValues[matched[i]->node];
            (kind == kBindPosition ? node.position : kind == kBindRotation ? node.rotation : node.scale) = index;
        }
        if (i >= written)
            continue;
        bound->transforms[i] = {int32_t(kind), target};
        if (!target)
            continue;
        bound->channelFlags |= kind == kBindScale ? 11u : 3u;
        if (target == &root)
            (kind == kBindPosition ? bound->rootPositionIndex : kind == kBindRotation ? bound->rootRotationIndex : bound->rootScaleIndex) = index;
        Listen(*bound, target);
    }

    // Float and object-reference records through the generic bindings.
    AnimationBindingRegistry& registry = GetAnimationBindingRegistry();
    for (uint32_t i = 0; i < set.floatBindingCount; ++i)
        if (const HashedTransform* at = FindByHash(firstOfHash, collected, set.floatBindings[i].path))
        {
            if (registry.BindFloatCurve(set.floatBindings[i], *at->transform, bound->floats[i]) == kBindFailed)
                bound->floats[i] = BoundGenericValue();
            Listen(*bound, bound->floats[i].targetObject);
        }
    for (uint32_t i = 0; i < set.objectReferenceBindingCount; ++i)
        if (const HashedTransform* at = FindByHash(firstOfHash, collected, set.objectReferenceBindings[i].path))
        {
            if (registry.BindObjectReferenceCurve(set.objectReferenceBindings[i], *at->transform, bound->objectReferences[i]) == kBindFailed)
                bound->objectReferences[i] = BoundGenericValue();
            Listen(*bound, bound->objectReferences[i].targetObject);
        }

    // Defaults captured from the scene.
    if (bound->defaultValues)
    {
        motivo::ValueArray& defaults = *bound->defaultValues;
        motivo::ValueMask& mask = *bound->defaultMask;
        int32_t index[4] = {0, 0, 0, 0};
        for (uint32_t i = 0; i < bound->transformCount; ++i)
        {
            const BoundTransformRecord& record = bound->transforms[i];
            const int32_t k = index[record.kind]++;
            if (!record.target)
                continue;
            float value[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            CurrentValue(*record.target, uint32_t(record.kind), value);
            const motivo::math::float4 v(value[0], value[1], value[2], value[3]);
            if (record.kind == kBindPosition && uint32_t(k) < defaults.m_PositionCount)
                defaults.m_PositionValues[k] = v, mask.m_PositionValues[k] = true;
            else if (record.kind == kBindRotation && uint32_t(k) < defaults.m_QuaternionCount)
                defaults.m_QuaternionValues[k] = v, mask.m_QuaternionValues[k] = true;
            else if (record.kind == kBindScale && uint32_t(k) < defaults.m_ScaleCount)
                defaults.m_ScaleValues[k] = v, mask.m_ScaleValues[k] = true;
        }
        for (uint32_t i = 0; i < bound->floatCount && i < defaults.m_FloatCount; ++i)
            if (bound->floats[i].kind != kUnboundValue)
                defaults.m_FloatValues[i] = GetGenericFloatValue(bound->floats[i]), mask.m_FloatValues[i] = true;
        for (uint32_t i = 0; i < bound->objectReferenceCount && i < defaults.m_IntCount; ++i)
            if (bound->objectReferences[i].kind != kUnboundValue)
                defaults.m_IntValues[i] = GetGenericObjectReference(bound->objectReferences[i]), mask.m_IntValues[i] = true;

        // Parameters that curves drive start from the controller's defaults.
        const motivo::ValueArrayConstant* parameters = controller ? controller->m_Values.Get() : nullptr;
        const motivo::ValueArray* parameterDefaults = controller ? controller->m_DefaultValues.Get() : nullptr;
        const motivo::AnimationSet* animationSet = set.animationSet;
        for (uint32_t p = 0; parameters && parameterDefaults && p < animationSet->m_ControllerValueCount && p < parameters->m_Count; ++p)
        {
            const int32_t slot = animationSet->m_ControllerValueMap[p];
            const motivo::ValueConstant& parameter = parameters->m_ValueArray[p];
            if (slot >= 0 && uint32_t(slot) < defaults.m_FloatCount && parameter.m_Type == motivo::kFloatType &&
                parameter.m_Index < parameterDefaults->m_FloatCount)
                defaults.m_FloatValues[slot] = parameterDefaults->m_FloatValues[parameter.m_Index];
        }
    }

    // Per layer: whether its body mask holds the avatar's root-motion bone.
    for (uint32_t l = 0; avatar && skeleton && l < bound->layerCount; ++l)
    {
        const motivo::LayerConstant* layer = controller->m_LayerArray[l].Get();
        const motivo::SkeletonMask* mask = layer ? layer->m_SkeletonMask.Get() : nullptr;
        const int32_t bone = avatar->m_RootMotionBoneIndex;
        if (!mask || bone < 0 || uint32_t(bone) >= skeleton->m_Count)
            continue;
        for (uint32_t e = 0; e < mask->m_Count; ++e)
            if (mask->m_Data[e].m_PathHash == skeleton->m_ID[uint32_t(bone)] && mask->m_Data[e].m_Weight > 0.0f)
                bound->layerMasksRootMotionBone[l] = true;
    }
    return bound;
}

void DestroyAnimatorBoundValues(AnimatorBoundValues* bound, motivo::memory::Allocator& allocator)
{
    if (!bound)
        return;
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
    const motivo::math::float4* positions = values.m_PositionValues.Get();
    const motivo::math::float4* rotations = values.m_QuaternionValues.Get();
    const motivo::math::float4* scales = values.m_ScaleValues.Get();
    uint32_t position = 0, rotation = 0, scale = 0;
    for (uint32_t i = 0; i < bound.transformCount; ++i)
    {
        const BoundTransformRecord& record = bound.transforms[i];
        Transform* target = record.target != skip ? record.target : nullptr;
        switch (record.kind)
        {
            case kBindPosition:
                if (target && position < values.m_PositionCount)
                    target->SetLocalPositionWithoutNotification(ToVector(positions[position]));
                ++position;
                break;
            case kBindRotation:
                if (target && rotation < values.m_QuaternionCount)
                    target->SetLocalRotationWithoutNotification(NormalizedRotation(rotations[rotation]));
                ++rotation;
                break;
            case kBindScale:
                if (target && scale < values.m_ScaleCount)
                    target->SetLocalScaleWithoutNotification(ToVector(scales[scale]));
                ++scale;
                break;
            default: break;
        }
    }
}

bool HasRootTransformBinding(const AnimatorBoundValues& bound)
{
    return bound.rootPositionIndex != -1 || bound.rootRotationIndex != -1 || bound.rootScaleIndex != -1;
}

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
        if (NeedsAwakeAfterWrite(record))
        {
            if (pendingAwake && pendingAwake != record.targetObject)
                AwakeBoundObject(*pendingAwake);
            pendingAwake = record.targetObject;
        }
        SetGenericFloatValue(record, values.m_FloatValues[i]);
    }
    if (pendingAwake)
        AwakeBoundObject(*pendingAwake);
}

void WriteObjectReferenceValues(const AnimatorBoundValues& bound, const motivo::ValueArray& values)
{
    for (uint32_t i = 0; i < bound.objectReferenceCount && i < values.m_IntCount; ++i)
        if (bound.objectReferences[i].kind != kUnboundValue)
            SetGenericObjectReference(bound.objectReferences[i], values.m_IntValues[i]);
}

void NotifyAnimatedTransforms(Transform& root, const AnimatorBoundValues& bound, bool notifyChildren)
{
    if (bound.channelFlags == 0)
        return;
    if (!notifyChildren)
    {
        root.SendTransformChanged(bound.channelFlags);
        return;
    }
    for (int i = 0; i < root.GetChildCount(); ++i)
        if (Transform* child = root.GetChild(i))
            child->SendTransformChanged(bound.channelFlags);
}

void WriteDefaultPose(const AnimatorBoundValues& bound, Transform& root)
{
    if (!bound.defaultValues)
        return;
    WriteTransformValues(bound, *bound.defaultValues, nullptr);
    WriteFloatValues(bound, *bound.defaultValues);
    WriteObjectReferenceValues(bound, *bound.defaultValues);
    NotifyAnimatedTransforms(root, bound, false);
}
