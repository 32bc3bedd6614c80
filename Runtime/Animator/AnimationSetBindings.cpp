/*
 * Merges the curve bindings of a controller's clips into one ordered set of slots and builds the
 * tables that lead from a slot to a clip's curve. CreateAnimationSetBindings runs the steps in a
 * fixed order, since later ones use what earlier ones left: the merged map gives the slot order,
 * and the slot order gives the lists and the per-type indices. Curve maps, value constant and
 * layer masks work only while they agree on those indices. A failed allocation travels up as a
 * flag or a false result, and the half-built record is then destroyed in one place.
 */
#include "Animator/AnimationSetBindings.h"

#include "Animation/AnimationClip.h"
#include "Motivo/AnimationSet/AnimationSet.h"
#include "Motivo/Clip/ClipEvaluation.h"
#include "Motivo/Clip/ClipMuscle.h"
#include "Motivo/Controller/ControllerConstant.h"
#include "Motivo/Memory/Allocator.h"
#include "Motivo/Names/BuiltinNames.h"
#include "Motivo/Values/ValueArray.h"

#include "Foundation/Logging/LogAssert.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <new>
#include <vector>

namespace
{
const int kTransformClass = 4;
const int kAnimatorClass = 95;
const int kMuscleCustomType = 8;
// The curve maps hold int16_t entries and use -1 for "no curve", which leaves 0 to 32767 for curve
// positions.
const uint32_t kLargestMappedCurve = 32767;

// A merged binding moves forward through these states and not back: new to constant or animated,
// then constant to animated once a clip disagrees. OrderSlots places the slots by this state.
enum MergeState
{
    kNewBinding = 0,
    kConstantBinding = 2,
    kAnimatedBinding = 3,
};

struct MergedBinding
{
    int state = kNewBinding;
    // Holds 3 or 4 floats, as TransformValueSize says, and has meaning only while the state is
    // constant; a binding that later became animated may still carry an earlier clip's values.
    float constant[4] = {};
    // Type and index stay unset until OrderSlots runs. The index counts within its type, so a
    // position and a float can both have index 0.
    uint32_t type = motivo::kNoneType;
    uint32_t index = 0;
};

struct OrderBindings
{
    bool operator()(const GenericBinding& a, const GenericBinding& b) const { return GenericBindingPrecedes(a, b); }
};
// Bindings share an entry when neither precedes the other; for transforms attribute and path alone
// decide that. Map nodes do not move on insertion, which lets SlotOrder hold pointers into the
// map.
typedef std::map<GenericBinding, MergedBinding, OrderBindings> BindingMap;

bool IsTransformBinding(const GenericBinding& binding) { return binding.classID == kTransformClass; }

// A transform attribute that is neither position nor rotation counts as scale here and as 3 curves
// in TransformValueSize, so the two functions have to change together.
uint32_t ValueTypeOf(const GenericBinding& binding)
{
    if (IsTransformBinding(binding))
        return binding.attribute == kBindPosition ? motivo::kPositionType
               : binding.attribute == kBindRotation ? motivo::kQuaternionType
                                                    : motivo::kScaleType;
    if (binding.isPPtrCurve)
        return motivo::kIntType;
    // With kNoneType a muscle curve gets no index in OrderSlots and is dropped by CollectSetLists,
    // so it never takes up a slot.
    if (IsAnimatorMuscleBinding(binding))
        return motivo::kNoneType;
    return motivo::kFloatType;
}

// The clip's bindings and its muscle clip when it can take part; null otherwise.
struct UsableClip
{
    // The three pointers are set together or not at all, so later steps test clip alone before
    // they use muscle and curves.
    AnimationClip* clip = nullptr;
    const motivo::ClipMuscleConstant* muscle = nullptr;
    const motivo::Clip* curves = nullptr;
};

// Returns the empty result on every way out but the last. The caller stores it at the clip's own
// position, so the indices of the other clips do not shift.
UsableClip ResolveClip(const PPtr<AnimationClip>& reference)
{
    UsableClip usable;
    AnimationClip* clip = reference.Resolve();
    const motivo::ClipMuscleConstant* muscle = clip ? clip->GetRuntimeAsset() : nullptr;
    const motivo::Clip* curves = muscle ? muscle->m_Clip.Get() : nullptr;
    if (!curves)
        return usable;
    // Each map entry is a 16-bit curve index: a clip whose bindings reach past it cannot be
    // mapped without its indices wrapping onto other curves.
    uint32_t curve = 0;
    for (const GenericBinding& binding : clip->GetBindingConstant().genericBindings)
    {
        // Only a binding's first curve is stored in a map, so only that one is checked. With
        // positions alone, binding 10922 starts at 3 * 10922 = 32766 and passes although it ends
        // at 32768; the next starts at 32769 and the clip is refused. Muscle bindings are not
        // stored in the maps and need no check, but they still advance the count.
        if (!IsAnimatorMuscleBinding(binding) && curve > kLargestMappedCurve)
        {
            const std::string message = "Animation clip '" + std::string(clip->GetName()) +
                                        "' has more curves than an animator can map (32767); it is left out.";
            ErrorStringObject(message.c_str(), clip->GetInstanceID());
            return usable;
        }
        curve += TransformValueSize(binding);
    }
    usable.clip = clip;
    usable.muscle = muscle;
    usable.curves = curves;
    return usable;
}

// Null means either an empty source or a failed allocation; AllocateSetBindings tells them apart
// by looking at the list. The copy is bytewise, so T has to be a type that may be copied that way.
template<class T> T* AllocateCopies(motivo::memory::Allocator& allocator, const std::vector<T>& source)
{
    if (source.empty())
        return nullptr;
    T* copies = motivo::memory::AllocateArray<T>(allocator, source.size(), alignof(T) < 4 ? 4 : alignof(T));
    if (copies)
        std::memcpy(static_cast<void*>(copies), source.data(), source.size() * sizeof(T));
    return copies;
}

// The flag is set on failure but not cleared on success, so one flag can cover several calls and
// be tested once after the last. A count of 0 gives null without counting as a failure.
int16_t* AllocateCurveMap(motivo::memory::Allocator& allocator, uint32_t count, bool& failed)
{
    if (count == 0)
        return nullptr;
    int16_t* map = motivo::memory::AllocateArray<int16_t>(allocator, count, 4);
    if (!map)
    {
        failed = true;
        return nullptr;
    }
    // Slots that the clip does not animate keep the -1, so the fill has to come before
    // MapClipCurves writes positions.
    std::fill(map, map + count, int16_t(-1));
    return map;
}

// Looks through the whole list for an entry with both the hash and a positive weight, so an entry
// of weight 0 does not hide a later one for the same path.
bool MaskHolds(const motivo::SkeletonMask& mask, uint32_t pathHash)
{
    for (uint32_t i = 0; i < mask.m_Count; ++i)
        if (mask.m_Data[i].m_PathHash == pathHash && mask.m_Data[i].m_Weight > 0.0f)
            return true;
    return false;
}
} // namespace

// BindingMap needs a strict ordering: a field is compared only when those before it are equal, and
// equal bindings give false both ways. Bindings that differ only in a field not compared here
// share one slot.
bool GenericBindingPrecedes(const GenericBinding& a, const GenericBinding& b)
{
    const bool aTransform = IsTransformBinding(a), bTransform = IsTransformBinding(b);
    if (aTransform != bTransform)
        return aTransform;
    if (aTransform)
    {
        if (a.attribute != b.attribute)
            return a.attribute < b.attribute;
        return a.path < b.path;
    }
    if (a.classID != b.classID)
        return int(a.classID) < int(b.classID);
    if (a.isPPtrCurve != b.isPPtrCurve)
        return a.isPPtrCurve < b.isPPtrCurve;
    if (a.customType != b.customType)
        return a.customType < b.customType;
    if (a.path != b.path)
        return a.path < b.path;
    if (a.script != b.script)
        return a.script < b.script;
    return a.attribute < b.attribute;
}

uint32_t TransformValueSize(const GenericBinding& binding)
{
    // Muscle curves count as 1 too. The loops over a clip's bindings add up these sizes to find
    // curve positions, so a wrong size would shift the bindings after it.
    if (!IsTransformBinding(binding))
        return 1;
    return binding.attribute == kBindRotation ? 4 : 3;
}

bool IsAnimatorMuscleBinding(const GenericBinding& binding)
{
    return binding.classID == kAnimatorClass && binding.customType == kMuscleCustomType;
}

namespace
{
// The slots of a set's bindings in order, with the number of each value type; and the lists the
// set stores them in.
typedef std::vector<std::pair<const GenericBinding*, MergedBinding*>> SlotOrder;
struct SetLists
{
    std::vector<GenericBinding> floats, references;
    std::vector<TransformBinding> transforms;
    std::vector<float> constantValues;
    uint32_t animatedTransforms = 0;
};

// Step 1: every clip's bindings merged, finding the transform values all clips hold at one
// constant.
BindingMap MergeClipBindings(const std::vector<UsableClip>& usable)
{
    BindingMap merged;
    for (const UsableClip& clip : usable)
    {
        if (!clip.clip)
            continue;
        // Curve positions run through the streamed curves, then the dense ones, then the
        // constants. With 10 streamed and 5 dense curves and 7 constants, evaluated is 15: a
        // position at curve 15 reads constants 0 to 2, and a rotation at curve 18 reads 3 to 6.
        const uint32_t evaluated = clip.curves->m_StreamedClip.curveCount + clip.curves->m_DenseClip.m_CurveCount;
        const uint32_t constantCount = clip.curves->m_ConstantClip.dataSize;
        const float* constants = clip.curves->m_ConstantClip.data.Get();
        uint32_t curve = 0;
        for (const GenericBinding& binding : clip.clip->GetBindingConstant().genericBindings)
        {
            MergedBinding& entry = merged[binding];
            const uint32_t size = TransformValueSize(binding);
            // Non-transform bindings are treated as animated even when their value is constant, so
            // the constant state is left to transforms. The test against evaluated comes before
            // the subtraction, which would otherwise wrap below zero. Constants that would run
            // past the stored data also count as animated.
            if (!IsTransformBinding(binding) || curve < evaluated || curve - evaluated + size > constantCount)
                entry.state = kAnimatedBinding;
            else
            {
                const float* values = constants + (curve - evaluated);
                // The first clip's values become the reference and later clips are compared with
                // them bit by bit, so 0.0 and -0.0 differ. One difference makes the binding
                // animated for good. A clip that lacks the binding leaves the state as it is.
                if (entry.state == kNewBinding)
                {
                    entry.state = kConstantBinding;
                    std::memcpy(entry.constant, values, size * sizeof(float));
                }
                else if (entry.state == kConstantBinding && std::memcmp(entry.constant, values, size * sizeof(float)) != 0)
                    entry.state = kAnimatedBinding;
            }
            curve += size;
        }
    }
    return merged;
}

// Step 2: the slots, animated bindings in merge order, then the constant ones; an index per type.
SlotOrder OrderSlots(BindingMap& merged, uint32_t (&perType)[motivo::kNoneType + 1])
{
    SlotOrder order;
    order.reserve(merged.size());
    // Two walks over the map keep the merge order within each group. If position A is constant
    // while position B and rotation A are animated, the slots come out as B, rotation A, position
    // A, and the position indices are B = 0 and A = 1.
    for (int pass = 0; pass < 2; ++pass)
        for (auto& entry : merged)
            if (entry.second.state == (pass == 0 ? kAnimatedBinding : kConstantBinding))
                order.push_back({&entry.first, &entry.second});
    for (auto& slot : order)
    {
        // Indices are given out after the sorting into groups, so animated slots of a type have
        // lower indices than its constant ones. perType has to arrive zeroed and leaves with the
        // slot count per type.
        slot.second->type = ValueTypeOf(*slot.first);
        if (slot.second->type != motivo::kNoneType)
            slot.second->index = perType[slot.second->type]++;
    }
    return order;
}

// Step 3: the lists of float, reference and transform bindings and the constant transform values.
SetLists CollectSetLists(const SlotOrder& order)
{
    SetLists lists;
    for (const auto& slot : order)
    {
        const GenericBinding& binding = *slot.first;
        switch (slot.second->type)
        {
            case motivo::kFloatType: lists.floats.push_back(binding); break;
            case motivo::kIntType: lists.references.push_back(binding); break;
            case motivo::kNoneType: break;
            default:
                // The order of the slots is kept, so the first animatedTransforms entries are the
                // animated ones, and the constants appended below line up with the entries after
                // them.
                lists.transforms.push_back({binding.path, binding.attribute});
                if (slot.second->state == kAnimatedBinding)
                    ++lists.animatedTransforms;
                else
                    lists.constantValues.insert(lists.constantValues.end(), slot.second->constant,
                                                slot.second->constant + TransformValueSize(binding));
                break;
        }
    }
    return lists;
}

// The set's record with copies of the lists and its animation set; `failed` when an allocation
// failed. Null when the record itself cannot be allocated.
AnimationSetBindings* AllocateSetBindings(const SetLists& lists, const motivo::ControllerConstant& controller, uint32_t clipCount,
                                          motivo::memory::Allocator& allocator, bool& failed)
{
    void* place = allocator.Allocate(sizeof(AnimationSetBindings), alignof(AnimationSetBindings));
    if (!place)
        return nullptr;
    AnimationSetBindings* result = new (place) AnimationSetBindings();
    result->floatBindingCount = uint32_t(lists.floats.size());
    result->floatBindings = AllocateCopies(allocator, lists.floats);
    result->objectReferenceBindingCount = uint32_t(lists.references.size());
    result->objectReferenceBindings = AllocateCopies(allocator, lists.references);
    result->transformBindingCount = uint32_t(lists.transforms.size());
    result->transformBindings = AllocateCopies(allocator, lists.transforms);
    result->animatedTransformCount = lists.animatedTransforms;
    result->constantTransformValueCount = uint32_t(lists.constantValues.size());
    result->constantTransformValues = AllocateCopies(allocator, lists.constantValues);
    result->animationSet = motivo::CreateAnimationSet(controller, clipCount, allocator);
    // A null list counts as a failure only when there was something to copy. The record is
    // returned even then, so the caller can free what was allocated.
    failed = !result->animationSet || (!lists.floats.empty() && !result->floatBindings) ||
             (!lists.references.empty() && !result->objectReferenceBindings) || (!lists.transforms.empty() && !result->transformBindings) ||
             (!lists.constantValues.empty() && !result->constantTransformValues);
    return result;
}

// Step 4, for one clip: the maps from slots to the clip's curve indices. False when a map
// cannot be allocated.
bool MapClipCurves(motivo::AnimationSetClip& entry, const UsableClip& clip, uint32_t clipIndex, const BindingMap& merged,
                   const uint32_t (&perType)[motivo::kNoneType + 1], motivo::memory::Allocator& allocator)
{
    bool failed = false;
    entry.m_Clip = clip.muscle;
    // The clip's place in the controller's clip list, kept so that an entry of the set can be led
    // back to its clip.
    entry.m_ClipIndex = int32_t(clipIndex);
    entry.m_PositionIndexArray = AllocateCurveMap(allocator, perType[motivo::kPositionType], failed);
    entry.m_QuaternionIndexArray = AllocateCurveMap(allocator, perType[motivo::kQuaternionType], failed);
    entry.m_ScaleIndexArray = AllocateCurveMap(allocator, perType[motivo::kScaleType], failed);
    entry.m_FloatIndexArray = AllocateCurveMap(allocator, perType[motivo::kFloatType], failed);
    entry.m_IntIndexArray = AllocateCurveMap(allocator, perType[motivo::kIntType], failed);
    if (failed)
        return false;
    // A stored clip with fewer curves than its bindings name maps only the curves it has.
    const uint32_t clipCurves = motivo::ClipCurveCount(*clip.curves);
    uint32_t curve = 0, usedCurves = 0;
    for (const GenericBinding& binding : clip.clip->GetBindingConstant().genericBindings)
    {
        // The lookup cannot miss: MergeClipBindings entered the bindings of each usable clip into
        // this map.
        const MergedBinding& slot = merged.find(binding)->second;
        int16_t* map = nullptr;
        switch (slot.type)
        {
            case motivo::kPositionType: map = entry.m_PositionIndexArray; break;
            case motivo::kQuaternionType: map = entry.m_QuaternionIndexArray; break;
            case motivo::kScaleType: map = entry.m_ScaleIndexArray; break;
            case motivo::kFloatType: map = entry.m_FloatIndexArray; break;
            case motivo::kIntType: map = entry.m_IntIndexArray; break;
            default: break;
        }
        // The binding has to fit as a whole: with 5 stored curves, a rotation at curve 2 would
        // need curves 2 to 5 and keeps its -1. The cast cannot overflow, since ResolveClip refused
        // clips with slots that start past 32767.
        if (map && curve + TransformValueSize(binding) <= clipCurves)
            map[slot.index] = int16_t(curve);
        curve += TransformValueSize(binding);
        // The count runs to the end of the last animated binding, so constant transforms behind it
        // are left out. With an animated position followed by a constant rotation it is 3, not 7.
        if (slot.state == kAnimatedBinding)
            usedCurves = curve;
    }
    // The muscle list names curves directly, with negative entries for none. They raise the count
    // as well, so muscle curve 9 makes it at least 10.
    for (int32_t muscleCurve : clip.muscle->m_IndexArray)
        if (muscleCurve >= 0)
            usedCurves = std::max(usedCurves, uint32_t(muscleCurve) + 1);
    entry.m_TotalUsedOptimizedCurveCount = std::min(usedCurves, clipCurves);
    return true;
}

// Step 5: the value constant, floats, object references, then transforms. False when it cannot
// be built.
bool BuildSetValueConstant(motivo::AnimationSet& set, const SetLists& lists, const uint32_t (&perType)[motivo::kNoneType + 1],
                           motivo::memory::Allocator& allocator)
{
    // Equals the length of the three id lists filled below, because floats and references are
    // counted by the same walk that gave them their indices.
    const uint32_t slotCount = perType[motivo::kFloatType] + perType[motivo::kIntType] + uint32_t(lists.transforms.size());
    std::vector<uint32_t> types;
    std::vector<uint32_t> ids;
    std::vector<uint32_t> classes;
    types.reserve(slotCount);
    for (const GenericBinding& binding : lists.floats)
    {
        types.push_back(motivo::kFloatType);
        ids.push_back(binding.attribute);
        classes.push_back(binding.classID);
    }
    for (const GenericBinding& binding : lists.references)
    {
        types.push_back(motivo::kIntType);
        ids.push_back(binding.attribute);
        classes.push_back(binding.classID);
    }
    for (const TransformBinding& binding : lists.transforms)
    {
        types.push_back(binding.attribute == kBindPosition ? motivo::kPositionType
                        : binding.attribute == kBindRotation ? motivo::kQuaternionType
                                                              : motivo::kScaleType);
        // Transforms are identified by their path hash, floats and references by their attribute;
        // m_TypeID holds the class.
        ids.push_back(binding.pathHash);
        classes.push_back(kTransformClass);
    }
    set.m_ValueConstant = motivo::BuildValueArrayConstant(types.data(), uint32_t(types.size()), allocator);
    if (!set.m_ValueConstant)
        return false;
    for (uint32_t i = 0; i < slotCount; ++i)
    {
        set.m_ValueConstant->m_ValueArray[i].m_ID = ids[i];
        set.m_ValueConstant->m_ValueArray[i].m_TypeID = classes[i];
    }
    return true;
}

// Step 6: the layer masks, every slot with an empty body mask; else floats always, transforms
// and object references when the mask lists their path with a weight above 0. False when a mask
// cannot be built.
bool BuildLayerMasks(motivo::AnimationSet& set, const motivo::ControllerConstant& controller, const SetLists& lists,
                     motivo::memory::Allocator& allocator)
{
    for (uint32_t l = 0; l < set.m_LayerCount; ++l)
    {
        const motivo::LayerConstant* layer = controller.m_LayerArray[l].Get();
        motivo::ValueMask* mask = motivo::BuildValueMask(*set.m_ValueConstant, allocator);
        // Stored before the null test, so that the set already holds the masks built so far when a
        // failure ends the loop.
        set.m_LayerMasks[l] = mask;
        if (!mask)
            return false;
        const motivo::SkeletonMask* body = layer ? layer->m_SkeletonMask.Get() : nullptr;
        if (!body || body->m_Count == 0)
        {
            motivo::FillValueMask(*mask, true);
            continue;
        }
        for (uint32_t i = 0; i < mask->m_FloatCount; ++i)
            mask->m_FloatValues[i] = true;
        // Entry i of the mask belongs to references[i], because both follow the order of the
        // integer slots.
        for (uint32_t i = 0; i < mask->m_IntCount; ++i)
            mask->m_IntValues[i] = MaskHolds(*body, lists.references[i].path);
        // One counter per transform type. The list mixes types, since animated entries of each
        // come before constant ones, so the place in the list is not the index within the type;
        // counting in list order gives the indices of OrderSlots again.
        uint32_t next[3] = {};
        for (const TransformBinding& binding : lists.transforms)
        {
            const bool held = MaskHolds(*body, binding.pathHash);
            if (binding.attribute == kBindPosition)
                mask->m_PositionValues[next[0]++] = held;
            else if (binding.attribute == kBindRotation)
                mask->m_QuaternionValues[next[1]++] = held;
            else
                mask->m_ScaleValues[next[2]++] = held;
        }
    }
    return true;
}

// Steps 7 and 8: the parameters driven by animator curves, and the gravity-weight slot.
void MapDrivenParameters(motivo::AnimationSet& set, const motivo::ControllerConstant& controller, const std::vector<GenericBinding>& floats)
{
    const motivo::ValueArrayConstant* parameters = controller.m_Values.Get();
    const uint32_t gravityWeight = motivo::GetBuiltinNameID(motivo::kBuiltinGravityWeight);
    for (uint32_t i = 0; i < floats.size(); ++i)
    {
        if (floats[i].classID == kAnimatorClass && parameters)
        {
            // A float curve drives a parameter when its attribute equals the parameter's id. The
            // map then holds the float's slot index; if two curves name one parameter, the later
            // one stays.
            const int32_t parameter = motivo::FindValueIndexByID(parameters, floats[i].attribute);
            if (parameter >= 0 && uint32_t(parameter) < set.m_ControllerValueCount)
                set.m_ControllerValueMap[parameter] = int32_t(i);
        }
        // The first match is kept, since the test lets the index change only while it is -1.
        if (floats[i].attribute == gravityWeight && set.m_GravityWeightIndex == -1)
            set.m_GravityWeightIndex = int32_t(i);
    }
}
} // namespace

AnimationSetBindings* CreateAnimationSetBindings(const motivo::ControllerConstant& controller, const PPtr<AnimationClip>* clips,
                                                 uint32_t clipCount, motivo::memory::Allocator& allocator)
{
    std::vector<UsableClip> usable(clipCount);
    for (uint32_t i = 0; i < clipCount; ++i)
        usable[i] = ResolveClip(clips[i]);

    BindingMap merged = MergeClipBindings(usable);
    uint32_t perType[motivo::kNoneType + 1] = {};
    // The walk in OrderSlots fills perType, so this line has to come before the curve maps, whose
    // sizes it gives. The pointers it returns lead into merged, but the lists hold copies.
    const SetLists lists = CollectSetLists(OrderSlots(merged, perType));
    bool failed = false;
    AnimationSetBindings* result = AllocateSetBindings(lists, controller, clipCount, allocator, failed);
    if (!result)
        return nullptr;
    motivo::AnimationSet* set = result->animationSet;
    // The failure flag is tested first in each step, because set may be null when the animation
    // set could not be created. Unusable clips are skipped, and their entries stay as
    // CreateAnimationSet made them.
    for (uint32_t c = 0; !failed && c < clipCount; ++c)
        if (usable[c].clip)
            failed = !MapClipCurves(set->m_ClipArray[c], usable[c], c, merged, perType, allocator);
    if (!failed)
        failed = !BuildSetValueConstant(*set, lists, perType, allocator);
    if (!failed)
        failed = !BuildLayerMasks(*set, controller, lists, allocator);
    if (failed)
    {
        DestroyAnimationSetBindings(result, allocator);
        return nullptr;
    }
    MapDrivenParameters(*set, controller, lists.floats);
    return result;
}

// Also takes a half-built record, so blocks that were not allocated are skipped. The allocator has
// to be the one the record was created with.
void DestroyAnimationSetBindings(AnimationSetBindings* bindings, motivo::memory::Allocator& allocator)
{
    if (!bindings)
        return;
    void* owned[] = {bindings->floatBindings, bindings->objectReferenceBindings, bindings->transformBindings, bindings->constantTransformValues};
    for (void* block : owned)
        if (block)
            allocator.Deallocate(block);
    motivo::DestroyAnimationSet(bindings->animationSet, allocator);
    allocator.Deallocate(bindings);
}
