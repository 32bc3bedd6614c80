/*
 * Allocates, links and releases the records that one animator's evaluation works on, through an
 * allocator the caller passes in. Constants come first: the avatar and controller constants decide
 * which parts the memory, workspace and output records get, such as human poses for a human avatar
 * or one blending state per layer. Small templates allocate and construct single records and
 * arrays, and the builders compose them. The avatar constant, controller constant, controller
 * memory and controller workspace builders undo a partial build before returning null. For that to
 * work, counts and links are stored so that the matching free function can walk a half-built
 * record.
 */
#include "Motivo/Controller/ControllerRuntime.h"

#include "Motivo/AnimationSet/AnimationSet.h"
#include "Motivo/Avatar/AvatarConstant.h"
#include "Motivo/Clip/ClipMuscle.h"
#include "Motivo/Controller/ControllerConstant.h"
#include "Motivo/Memory/Allocator.h"
#include "Motivo/RootMotion/RootMotionRecord.h"
#include "Motivo/Skeleton/Skeleton.h"
#include "Motivo/StateMachine/StateMachine.h"
#include "Motivo/Values/ValueArray.h"

#include <cstring>
#include <new>

namespace motivo
{
namespace
{
// Value-initialises the record in the allocated memory, so members with default initialisers start
// null or zero. The free functions depend on this when a build stops early.
template<class T> T* NewRecord(memory::Allocator& allocator, size_t alignment = alignof(T))
{
    // A requested alignment can only raise the type's own, never lower it: asking for 4 on a type
    // that needs 16 still allocates at 16.
    void* p = allocator.Allocate(sizeof(T), alignment < alignof(T) ? alignof(T) : alignment);
    return p ? new (p) T() : nullptr;
}

// Counterpart of NewRecord. The memory came from placement new, so the destructor is run by hand
// before the block goes back; a null record is ignored.
template<class T> void FreeRecord(T* record, memory::Allocator& allocator)
{
    if (!record)
        return;
    record->~T();
    allocator.Deallocate(record);
}

// count zero-filled elements (null for none).
template<class T> T* NewZeroedArray(memory::Allocator& allocator, size_t count, size_t alignment = alignof(T))
{
    // A null result therefore has two meanings, no elements or no memory. Callers tell them apart
    // by testing the count as well.
    if (count == 0)
        return nullptr;
    // No constructor runs on the elements, so this suits only types whose all-zero bytes are a
    // valid start, such as integers, floats, plain pointers and LayerSumDecision.
    T* p = memory::AllocateArray<T>(allocator, count, alignment);
    if (p)
        std::memset(static_cast<void*>(p), 0, count * sizeof(T));
    return p;
}

// For element types whose defaults must come from a constructor, such as ClipPlaybackInfo with its
// -1 indices. The arrays made here are later released with a bare Deallocate, so an element type
// must not rely on its destructor being run.
template<class T> T* NewRecordArray(memory::Allocator& allocator, size_t count)
{
    if (count == 0)
        return nullptr;
    T* p = memory::AllocateArray<T>(allocator, count);
    if (p)
        for (size_t i = 0; i < count; ++i)
            new (&p[i]) T();
    return p;
}

RootMotionRecord* NewRootMotionRecord(memory::Allocator& allocator)
{
    // Allocated at 16 bytes, then passed through the same reset that callers use, so a fresh
    // record and a reset one start out equal.
    RootMotionRecord* record = NewRecord<RootMotionRecord>(allocator, 16);
    if (record)
        ResetRootMotionRecord(*record);
    return record;
}

HumanPose* NewHumanPose(memory::Allocator& allocator) { return NewRecord<HumanPose>(allocator, 16); }

// Finds the largest motion set count of the controller's machines, so that one weight array can
// serve each of them in turn. Machines with 1, 3 and 2 sets give 3; a controller without machines
// gives 0.
uint32_t MaxMotionSetCount(const ControllerConstant& controller)
{
    uint32_t count = 0;
    for (uint32_t i = 0; i < controller.m_StateMachineCount; ++i)
    {
        const uint32_t sets = controller.m_StateMachineArray[i]->m_MotionSetCount;
        count = sets > count ? sets : count;
    }
    return count;
}
} // namespace

bool AvatarIsHuman(const AvatarConstant* avatar) { return avatar && AvatarConstantHasHuman(*avatar); }

// Only -1 means that there is no root-motion node; index 0 is a valid node. A null avatar answers
// false.
bool AvatarHasRootMotion(const AvatarConstant* avatar) { return avatar && avatar->m_RootMotionBoneIndex != -1; }

void ResetRootMotionRecord(RootMotionRecord& record)
{
    // Assigning a fresh record clears every member, then the gravity weight is written explicitly,
    // so the result does not depend on that member's default.
    record = RootMotionRecord();
    record.m_GravityWeight = 0.0f;
}

// ---- Avatar records

AvatarConstant* BuildAvatarConstant(Skeleton* avatarSkeleton, SkeletonPose* avatarSkeletonPose, SkeletonPose* defaultPose, Human* human,
                                    Skeleton* rootMotionSkeleton, int32_t rootMotionNodeIndex, const math::xform& rootMotionNodeX,
                                    memory::Allocator& allocator)
{
    // The skeletons, poses and human are linked, not copied, so they must outlive the avatar
    // constant.
    AvatarConstant* avatar = NewRecord<AvatarConstant>(allocator, 16);
    if (!avatar)
        return nullptr;
    avatar->m_AvatarSkeleton.Set(avatarSkeleton);
    avatar->m_AvatarSkeletonPose.Set(avatarSkeletonPose);
    avatar->m_DefaultPose.Set(defaultPose);
    avatar->m_Human.Set(human);
    avatar->m_RootMotionSkeleton.Set(rootMotionSkeleton);
    avatar->m_RootMotionBoneIndex = rootMotionNodeIndex;
    avatar->m_RootMotionBoneX = rootMotionNodeX;
    const Skeleton none;
    // The empty local skeleton stands in for a null avatar skeleton, so the code below can read a
    // node count and pass a reference without testing for null each time.
    const Skeleton& avatarNodes = avatarSkeleton ? *avatarSkeleton : none;
    bool ok = true;
    if (human && !human->m_Skeleton.IsNull())
    {
        const Skeleton& humanSkeleton = *human->m_Skeleton;
        int32_t* index = NewZeroedArray<int32_t>(allocator, humanSkeleton.m_Count);
        int32_t* reverse = NewZeroedArray<int32_t>(allocator, avatarNodes.m_Count);
        // A missing array is a failure only when its skeleton has nodes. With 20 human nodes and 0
        // avatar nodes, reverse is null and the build still succeeds.
        ok = (index || !humanSkeleton.m_Count) && (reverse || !avatarNodes.m_Count);
        if (index)
        {
            // Linked to the avatar as soon as it is filled, so if the reverse array failed to
            // allocate, FreeAvatarConstant below still releases this one.
            SkeletonBuildIndexArray(index, humanSkeleton, avatarNodes);
            avatar->m_HumanSkeletonIndexArray.Set(index);
            avatar->m_HumanSkeletonIndexCount = humanSkeleton.m_Count;
        }
        // The reverse map is computed from the forward map, so the forward map must be filled
        // first. When either is missing, reverse is never linked to the avatar and has to be
        // released here.
        if (index && reverse)
        {
            SkeletonBuildReverseIndexArray(reverse, index, humanSkeleton, avatarNodes);
            avatar->m_HumanSkeletonReverseIndexArray.Set(reverse);
            avatar->m_HumanSkeletonReverseIndexCount = avatarNodes.m_Count;
        }
        else
            allocator.Deallocate(reverse);
    }
    else if (rootMotionNodeIndex != -1 && rootMotionSkeleton)
    {
        // Reached only when there is no human skeleton, so an avatar gets either the human maps or
        // this root-motion map, never both.
        int32_t* index = NewZeroedArray<int32_t>(allocator, rootMotionSkeleton->m_Count);
        ok = index || !rootMotionSkeleton->m_Count;
        if (index)
        {
            SkeletonBuildIndexArray(index, *rootMotionSkeleton, avatarNodes);
            avatar->m_RootMotionSkeletonIndexArray.Set(index);
            avatar->m_RootMotionSkeletonIndexCount = rootMotionSkeleton->m_Count;
        }
    }
    if (!ok)
    {
        FreeAvatarConstant(avatar, allocator);
        return nullptr;
    }
    return avatar;
}

void FreeAvatarConstant(AvatarConstant* avatar, memory::Allocator& allocator)
{
    if (!avatar)
        return;
    // Only the three index arrays belong to the avatar. The linked skeletons, poses and human stay
    // with their owner.
    allocator.Deallocate(avatar->m_HumanSkeletonIndexArray.Get());
    allocator.Deallocate(avatar->m_HumanSkeletonReverseIndexArray.Get());
    allocator.Deallocate(avatar->m_RootMotionSkeletonIndexArray.Get());
    FreeRecord(avatar, allocator);
}

AvatarInput* BuildAvatarInput(memory::Allocator& allocator) { return NewRecord<AvatarInput>(allocator); }

void FreeAvatarInput(AvatarInput* input, memory::Allocator& allocator)
{
    if (!input)
        return;
    // BuildAvatarInput leaves the request array null. An array attached later is released here, so
    // it must come from this same allocator.
    if (input->m_GotoStateRequests)
        allocator.Deallocate(input->m_GotoStateRequests);
    FreeRecord(input, allocator);
}

AvatarMemory* BuildAvatarMemory(memory::Allocator& allocator) { return NewRecord<AvatarMemory>(allocator, 16); }

// Releases the avatar memory alone. Controller memory linked through m_ControllerMemory has its
// own free function, FreeControllerMemory.
void FreeAvatarMemory(AvatarMemory* memory, memory::Allocator& allocator) { FreeRecord(memory, allocator); }

// Gives a human avatar three poses on the human skeleton and a scratch human pose, a root-motion
// avatar two poses on the root-motion skeleton, and any other avatar no poses. The controller
// workspace link stays null here.
AvatarWorkspace* BuildAvatarWorkspace(const AvatarConstant& avatar, memory::Allocator& allocator)
{
    AvatarWorkspace* workspace = NewRecord<AvatarWorkspace>(allocator, 16);
    if (!workspace)
        return nullptr;
    if (AvatarIsHuman(&avatar))
    {
        // Without an avatar skeleton the human poses are not built, and the workspace is returned
        // with its pose pointers null.
        if (avatar.m_AvatarSkeleton.IsNull())
            return workspace;
        const Skeleton& humanSkeleton = *avatar.m_Human->m_Skeleton;
        // Iterates by reference to the pointer, so each new pose is stored in the workspace's own
        // array and not in a loop copy.
        for (SkeletonPose*& pose : workspace->m_HumanPoses)
            pose = CreateSkeletonPose(humanSkeleton, allocator);
        workspace->m_ScratchHumanPose = NewHumanPose(allocator);
    }
    else if (AvatarHasRootMotion(&avatar) && !avatar.m_RootMotionSkeleton.IsNull())
    {
        for (SkeletonPose*& pose : workspace->m_RootMotionPoses)
            pose = CreateSkeletonPose(*avatar.m_RootMotionSkeleton, allocator);
    }
    return workspace;
}

void FreeAvatarWorkspace(AvatarWorkspace* workspace, memory::Allocator& allocator)
{
    if (!workspace)
        return;
    // Walks both pose arrays whichever branch built them; the unused ones still hold their initial
    // nulls. The controller workspace is not released here.
    for (SkeletonPose* pose : workspace->m_HumanPoses)
        DestroySkeletonPose(pose, allocator);
    for (SkeletonPose* pose : workspace->m_RootMotionPoses)
        DestroySkeletonPose(pose, allocator);
    FreeRecord(workspace->m_ScratchHumanPose, allocator);
    FreeRecord(workspace, allocator);
}

AvatarOutput* BuildAvatarOutput(const AvatarConstant& avatar, bool hasTransformHierarchy, memory::Allocator& allocator)
{
    AvatarOutput* output = NewRecord<AvatarOutput>(allocator);
    if (!output)
        return nullptr;
    // Looks only at whether a human is linked, unlike BuildAvatarWorkspace, which asks
    // AvatarIsHuman.
    const bool hasHuman = !avatar.m_Human.IsNull();
    const Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    // The pose is skipped only for a non-human avatar with a transform hierarchy, or when the
    // skeleton is missing or has no nodes. A human avatar gets one with or without a hierarchy.
    if ((!hasTransformHierarchy || hasHuman) && skeleton && skeleton->m_Count > 0)
        output->m_SkeletonPoseOutput = CreateSkeletonPose(*skeleton, allocator);
    if (hasHuman || AvatarHasRootMotion(&avatar))
        output->m_RootMotion = NewRootMotionRecord(allocator);
    if (hasHuman)
    {
        output->m_MassCenterPose = NewHumanPose(allocator);
        output->m_BlendedPose = NewHumanPose(allocator);
    }
    return output;
}

void FreeAvatarOutput(AvatarOutput* output, memory::Allocator& allocator)
{
    if (!output)
        return;
    // BuildAvatarOutput leaves the dynamic values null; an array attached afterwards is owned by
    // the output and released here.
    FreeValueArray(output->m_DynamicValues, allocator);
    DestroySkeletonPose(output->m_SkeletonPoseOutput, allocator);
    FreeRecord(output->m_RootMotion, allocator);
    FreeRecord(output->m_MassCenterPose, allocator);
    FreeRecord(output->m_BlendedPose, allocator);
    FreeRecord(output, allocator);
}

// ---- Controller constant assembled at run time

ControllerConstant* BuildControllerConstant(uint32_t layerCount, LayerConstant* const* layers, uint32_t stateMachineCount,
                                            StateMachineConstant* const* stateMachines, ValueArrayConstant* values, ValueArray* defaultValues,
                                            memory::Allocator& allocator)
{
    ControllerConstant* controller = NewRecord<ControllerConstant>(allocator);
    OffsetPtr<LayerConstant>* layerLinks = NewRecordArray<OffsetPtr<LayerConstant>>(allocator, layerCount);
    OffsetPtr<StateMachineConstant>* machineLinks = NewRecordArray<OffsetPtr<StateMachineConstant>>(allocator, stateMachineCount);
    // The three allocations are judged together. A null link array is accepted when its count is
    // 0, and on failure whichever of the three succeeded is released before returning null.
    if (!controller || (layerCount && !layerLinks) || (stateMachineCount && !machineLinks))
    {
        allocator.Deallocate(layerLinks);
        allocator.Deallocate(machineLinks);
        FreeRecord(controller, allocator);
        return nullptr;
    }
    // Only links are stored. The layers, machines and value records passed in must stay alive as
    // long as the controller.
    for (uint32_t i = 0; i < layerCount; ++i)
        layerLinks[i].Set(layers[i]);
    for (uint32_t i = 0; i < stateMachineCount; ++i)
        machineLinks[i].Set(stateMachines[i]);
    controller->m_LayerCount = layerCount;
    controller->m_LayerArray.Set(layerLinks);
    controller->m_StateMachineCount = stateMachineCount;
    controller->m_StateMachineArray.Set(machineLinks);
    controller->m_Values.Set(values);
    controller->m_DefaultValues.Set(defaultValues);

    // Leaf numbers run on across layers, so two layers sharing a machine through different
    // motion sets never share a leaf.
    uint32_t counter = 0;
    for (uint32_t i = 0; i < layerCount; ++i)
    {
        const LayerConstant& layer = *layers[i];
        // A layer whose machine index is out of range stays in the controller but takes no leaf
        // numbers.
        if (layer.m_StateMachineIndex >= stateMachineCount)
            continue;
        const StateMachineConstant& machine = *stateMachines[layer.m_StateMachineIndex];
        for (uint32_t s = 0; s < machine.m_StateConstantCount; ++s)
        {
            StateConstant& state = *machine.m_StateConstantArray[s];
            // A state without leaves for this layer's motion set is passed over and the counter
            // does not move, so the numbering has no gaps.
            if (layer.m_StateMachineMotionSetIndex >= state.m_LeafInfoCount)
                continue;
            LeafInfoConstant& leaf = state.m_LeafInfoArray[layer.m_StateMachineMotionSetIndex];
            // Example: two layers use one machine with motion sets 0 and 1, and its two states
            // have 2 and 3 leaves in set 0, 1 and 4 in set 1. The first layer's offsets are 0 and
            // 2, the second's 5 and 6, and the counter ends at 10. The offsets are written into
            // the caller's state records, so assembling another controller over the same machines
            // renumbers them.
            leaf.m_IndexOffset = counter;
            counter += leaf.m_IDCount;
        }
    }
    return controller;
}

void FreeControllerConstant(ControllerConstant* controller, memory::Allocator& allocator)
{
    if (!controller)
        return;
    // Releases the two link arrays and the controller itself. The layers, state machines and
    // values they point to are left to their owner.
    allocator.Deallocate(controller->m_LayerArray.Get());
    allocator.Deallocate(controller->m_StateMachineArray.Get());
    FreeRecord(controller, allocator);
}

LayerConstant* BuildLayerConstant(uint32_t stateMachineIndex, uint32_t motionSetIndex, memory::Allocator& allocator)
{
    LayerConstant* layer = NewRecord<LayerConstant>(allocator);
    if (!layer)
        return nullptr;
    // The index is stored unchecked, since the machine count is not known here;
    // BuildControllerConstant compares it with the count when numbering leaves. The default weight
    // is not assigned, so it keeps the record's initial value.
    layer->m_StateMachineIndex = stateMachineIndex;
    layer->m_StateMachineMotionSetIndex = motionSetIndex;
    layer->m_BodyMask = HumanPoseMask();
    layer->m_LayerBlendingMode = 0;
    layer->m_IKPass = true;
    layer->m_SyncedLayerAffectsTiming = false;
    return layer;
}

// ---- Controller memory

void FreeControllerMemory(ControllerMemory* memory, memory::Allocator& allocator)
{
    if (!memory)
        return;
    if (OffsetPtr<StateMachineMemory>* machines = memory->m_StateMachineMemory.Get())
    {
        for (uint32_t i = 0; i < memory->m_StateMachineCount; ++i)
            DestroyStateMachineMemory(machines[i].Get(), allocator);
        allocator.Deallocate(machines);
    }
    if (BlendingState* states = memory->m_InteruptedTransitionsBlendingStateArray.Get())
    {
        for (uint32_t i = 0; i < memory->m_LayerCount; ++i)
        {
            // Motion and human pose links are null for avatars that do not need them, and
            // FreeRecord skips those.
            FreeValueArray(states[i].m_DynamicValuesBlending.Get(), allocator);
            FreeValueMask(states[i].m_DynamicValuesBlendingMask.Get(), allocator);
            FreeRecord(states[i].m_MotionBlending.Get(), allocator);
            FreeRecord(states[i].m_HumanPoseBlending.Get(), allocator);
        }
        allocator.Deallocate(states);
    }
    allocator.Deallocate(memory->m_LayerWeights.Get());
    FreeValueArray(memory->m_Values.Get(), allocator);
    FreeRecord(memory, allocator);
}

// Builds in stages guarded by ok: state machine memories, then per-layer blending states and
// weights, then parameters. After the first failure the remaining stages do nothing, and the end
// of the function releases what was made.
ControllerMemory* BuildControllerMemory(const ControllerConstant& controller, const AvatarConstant& avatar, const ValueArrayConstant& values,
                                        memory::Allocator& allocator)
{
    ControllerMemory* memory = NewRecord<ControllerMemory>(allocator);
    if (!memory)
        return nullptr;
    bool ok = true;
    memory->m_StateMachineCount = controller.m_StateMachineCount;
    if (controller.m_StateMachineCount)
    {
        OffsetPtr<StateMachineMemory>* machines = NewRecordArray<OffsetPtr<StateMachineMemory>>(allocator, controller.m_StateMachineCount);
        memory->m_StateMachineMemory.Set(machines);
        ok = machines != nullptr;
        // Stops at the first machine that fails. Later entries keep the null links they were
        // constructed with, so the free function can still walk the full count.
        for (uint32_t i = 0; ok && i < controller.m_StateMachineCount; ++i)
        {
            machines[i].Set(CreateStateMachineMemory(*controller.m_StateMachineArray[i], allocator));
            ok = !machines[i].IsNull();
        }
        // Keeps the count true to the array: without an array there are no machines to count.
        if (!machines)
            memory->m_StateMachineCount = 0;
    }

    const bool human = AvatarIsHuman(&avatar);
    const bool rootMotion = AvatarHasRootMotion(&avatar);
    const uint32_t layers = controller.m_LayerCount;
    BlendingState* states = ok ? NewRecordArray<BlendingState>(allocator, layers) : nullptr;
    float* weights = ok ? NewZeroedArray<float>(allocator, layers) : nullptr;
    memory->m_InteruptedTransitionsBlendingStateArray.Set(states);
    memory->m_LayerWeights.Set(weights);
    // The count follows the states array, not the controller, so a failed allocation leaves 0 here
    // and the null array is never indexed.
    memory->m_LayerCount = states ? layers : 0;
    ok = ok && (layers == 0 || (states && weights));
    for (uint32_t i = 0; ok && i < layers; ++i)
    {
        // Each layer starts at the weight its constant declares; from then on the weight lives in
        // this memory and the constant is only read.
        weights[i] = controller.m_LayerArray[i]->m_DefaultWeight;
        states[i].m_DynamicValuesBlending.Set(BuildValueArray(values, allocator));
        states[i].m_DynamicValuesBlendingMask.Set(BuildValueMask(values, allocator));
        // Assigned, not combined with the old value, because the loop runs only while ok is true.
        // The optional records below then combine with it, so a later success cannot hide this
        // failure.
        ok = !states[i].m_DynamicValuesBlending.IsNull() && !states[i].m_DynamicValuesBlendingMask.IsNull();
        if (human || rootMotion)
        {
            states[i].m_MotionBlending.Set(NewRootMotionRecord(allocator));
            ok = ok && !states[i].m_MotionBlending.IsNull();
        }
        if (human)
        {
            states[i].m_HumanPoseBlending.Set(NewHumanPose(allocator));
            ok = ok && !states[i].m_HumanPoseBlending.IsNull();
        }
    }
    if (ok && !controller.m_Values.IsNull())
    {
        // Parameters are laid out by the controller's own value description, while the blending
        // states above use the values argument. The two layouts are separate and must not be
        // mixed.
        ValueArray* parameters = BuildValueArray(*controller.m_Values, allocator);
        memory->m_Values.Set(parameters);
        ok = parameters != nullptr;
        // Without default values the parameters keep whatever BuildValueArray put in them.
        if (ok && !controller.m_DefaultValues.IsNull())
            CopyValueArray(*controller.m_DefaultValues, *parameters);
    }
    if (!ok)
    {
        FreeControllerMemory(memory, allocator);
        return nullptr;
    }
    return memory;
}

// ---- Controller workspace

void FreeControllerWorkspace(ControllerWorkspace* workspace, memory::Allocator& allocator)
{
    if (!workspace)
        return;
    for (uint32_t i = 0; i < workspace->m_StateMachineCount; ++i)
    {
        if (workspace->m_StateMachineWorkspaces)
            DestroyStateMachineWorkspace(workspace->m_StateMachineWorkspaces[i], allocator);
        if (workspace->m_StateMachineOutputs)
            DestroyStateMachineOutput(workspace->m_StateMachineOutputs[i], allocator);
    }
    allocator.Deallocate(workspace->m_StateMachineWorkspaces);
    allocator.Deallocate(workspace->m_StateMachineOutputs);
    allocator.Deallocate(workspace->m_MotionSetWeights);
    allocator.Deallocate(workspace->m_LayerSums);
    BlendSlots& slots = workspace->m_BlendSlots;
    // The slot count is set only once the needed slot arrays exist. The motion and human pose
    // arrays can still be null then, for an avatar that has no use for them.
    for (uint32_t i = 0; i < slots.m_SlotCount; ++i)
    {
        if (slots.m_SlotValues)
            FreeValueArray(slots.m_SlotValues[i], allocator);
        if (slots.m_SlotMotions)
            FreeRecord(slots.m_SlotMotions[i], allocator);
        if (slots.m_SlotHumanPoses)
            FreeRecord(slots.m_SlotHumanPoses[i], allocator);
    }
    allocator.Deallocate(slots.m_SlotValues);
    allocator.Deallocate(slots.m_SlotMotions);
    allocator.Deallocate(slots.m_SlotHumanPoses);
    allocator.Deallocate(slots.m_SlotWeights);
    FreeValueArray(workspace->m_LayerValues.Get(), allocator);
    FreeRecord(workspace->m_LayerMotion.Get(), allocator);
    FreeRecord(workspace->m_LayerHumanPose.Get(), allocator);
    allocator.Deallocate(workspace->m_ClipInfos);
    FreeValueArray(workspace->m_ClipStartValues, allocator);
    FreeValueArray(workspace->m_ClipStopValues, allocator);
    FreeValueMask(workspace->m_ClipMask, allocator);
    FreeValueMask(workspace->m_LayerMask, allocator);
    FreeValueMask(workspace->m_NotWritten, allocator);
    FreeRecord(workspace, allocator);
}

// Sizes the scratch storage from three sources: machine and layer counts from the controller, the
// blend count from the animation set, and the optional motion and human records from the avatar.
ControllerWorkspace* BuildControllerWorkspace(const ControllerConstant& controller, const AvatarConstant& avatar, const AnimationSet& set,
                                              const ValueArrayConstant& values, memory::Allocator& allocator)
{
    ControllerWorkspace* workspace = NewRecord<ControllerWorkspace>(allocator);
    if (!workspace)
        return nullptr;
    bool ok = true;
    const uint32_t blendCount = set.m_MaxBlendCount;
    const uint32_t machines = controller.m_StateMachineCount;
    if (machines)
    {
        // Zeroed pointer arrays let the free function tell entries that were created from those
        // never reached.
        workspace->m_StateMachineWorkspaces = NewZeroedArray<StateMachineWorkspace*>(allocator, machines);
        workspace->m_StateMachineOutputs = NewZeroedArray<StateMachineOutput*>(allocator, machines);
        ok = workspace->m_StateMachineWorkspaces && workspace->m_StateMachineOutputs;
        // Set before the entries are created, so if machine 2 of 4 fails, the free function still
        // visits machines 0 and 1.
        if (ok)
            workspace->m_StateMachineCount = machines;
        for (uint32_t i = 0; ok && i < machines; ++i)
        {
            const StateMachineConstant& machine = *controller.m_StateMachineArray[i];
            workspace->m_StateMachineWorkspaces[i] = CreateStateMachineWorkspace(machine, blendCount, allocator);
            workspace->m_StateMachineOutputs[i] = CreateStateMachineOutput(machine, blendCount, allocator);
            ok = workspace->m_StateMachineWorkspaces[i] && workspace->m_StateMachineOutputs[i];
        }
        const uint32_t sets = MaxMotionSetCount(controller);
        // One array shared by the machines and sized for the largest, so its contents last only
        // until the next machine's weights are written.
        workspace->m_MotionSetWeights = NewZeroedArray<float>(allocator, sets);
        ok = ok && (sets == 0 || workspace->m_MotionSetWeights);
        const uint32_t layers = controller.m_LayerCount;
        // Zero bytes leave m_Known false, so no layer starts with a remembered decision. With no
        // state machines this array is not built and its count stays 0.
        workspace->m_LayerSums = NewZeroedArray<LayerSumDecision>(allocator, layers);
        ok = ok && (layers == 0 || workspace->m_LayerSums);
        if (ok)
            workspace->m_LayerSumCount = layers;
    }

    const bool human = AvatarIsHuman(&avatar);
    // A human avatar needs motion records even when it has no root-motion node;
    // BuildControllerMemory applies the same condition.
    const bool motion = human || AvatarHasRootMotion(&avatar);
    BlendSlots& slots = workspace->m_BlendSlots;
    if (ok && blendCount)
    {
        slots.m_SlotValues = NewZeroedArray<ValueArray*>(allocator, blendCount);
        slots.m_SlotMotions = motion ? NewZeroedArray<RootMotionRecord*>(allocator, blendCount) : nullptr;
        slots.m_SlotHumanPoses = human ? NewZeroedArray<HumanPose*>(allocator, blendCount) : nullptr;
        slots.m_SlotWeights = NewZeroedArray<float>(allocator, blendCount);
        // The optional arrays count as failures only when the avatar needs them. For a root-motion
        // avatar that is not human, values, weights and motions must exist and a null human pose
        // array is expected.
        ok = slots.m_SlotValues && slots.m_SlotWeights && (!motion || slots.m_SlotMotions) && (!human || slots.m_SlotHumanPoses);
        if (ok)
            slots.m_SlotCount = blendCount;
        for (uint32_t i = 0; ok && i < blendCount; ++i)
        {
            // Each slot is a full set of records for one blend input. Filling stops at the first
            // failure, and the slots not reached remain null from the zeroed arrays.
            ok = (slots.m_SlotValues[i] = BuildValueArray(values, allocator)) != nullptr;
            if (ok && motion)
                ok = (slots.m_SlotMotions[i] = NewRootMotionRecord(allocator)) != nullptr;
            if (ok && human)
                ok = (slots.m_SlotHumanPoses[i] = NewHumanPose(allocator)) != nullptr;
        }
    }
    if (ok)
    {
        // A single set of layer records, of the same kinds as one blend slot and shared by all the
        // layers.
        workspace->m_LayerValues.Set(BuildValueArray(values, allocator));
        ok = !workspace->m_LayerValues.IsNull();
        if (ok && motion)
        {
            workspace->m_LayerMotion.Set(NewRootMotionRecord(allocator));
            ok = !workspace->m_LayerMotion.IsNull();
        }
        if (ok && human)
        {
            workspace->m_LayerHumanPose.Set(NewHumanPose(allocator));
            ok = !workspace->m_LayerHumanPose.IsNull();
        }
    }
    // Room for every layer to report a full blend: 3 layers with a blend count of 4 give 12
    // entries. If either is 0, no array is made. The number in use, m_ClipInfoCount, starts at 0.
    const uint32_t infos = controller.m_LayerCount * blendCount;
    if (ok && infos)
    {
        workspace->m_ClipInfos = NewRecordArray<ClipPlaybackInfo>(allocator, infos);
        ok = workspace->m_ClipInfos != nullptr;
    }
    if (ok)
    {
        // All five share the layout of the values argument, like the slot and layer values. The
        // flags describing the layer and not-written masks stay false, so the first fill of each
        // mask is carried out and not skipped.
        workspace->m_ClipStartValues = BuildValueArray(values, allocator);
        workspace->m_ClipStopValues = BuildValueArray(values, allocator);
        workspace->m_ClipMask = BuildValueMask(values, allocator);
        workspace->m_LayerMask = BuildValueMask(values, allocator);
        workspace->m_NotWritten = BuildValueMask(values, allocator);
        ok = workspace->m_ClipStartValues && workspace->m_ClipStopValues && workspace->m_ClipMask && workspace->m_LayerMask && workspace->m_NotWritten;
    }
    if (!ok)
    {
        // Whatever the stage that failed, its pieces were already stored in the workspace, so this
        // one call releases them all.
        FreeControllerWorkspace(workspace, allocator);
        return nullptr;
    }
    return workspace;
}
} // namespace motivo
