/*
 * Builds and frees the tables that tie a controller to its clips, and the working memory needed to
 * sample those clips. CreateAnimationSet sizes the arrays from the controller and leaves clip
 * entries, masks and value constant to be filled in. CreateAnimationSetMemory reads them, so it
 * has to run after that. Both creators return null on failure after freeing what they had built,
 * and each result must be destroyed with the allocator that made it. The last part names the
 * muscle curves and finds them by hash, which works only after BuildClipMuscleCurveNames has run.
 */
#include "Motivo/AnimationSet/AnimationSet.h"

#include "Motivo/BlendTree/BlendTree.h"
#include "Motivo/Clip/ClipEvaluation.h"
#include "Motivo/Clip/ClipMuscle.h"
#include "Motivo/Controller/ControllerConstant.h"
#include "Motivo/Human/HumanNames.h"
#include "Motivo/Memory/Allocator.h"
#include "Motivo/Values/ValueArray.h"

#include "Foundation/Utilities/Crc32.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace motivo
{
namespace
{
// The largest blend count over the trees of the states of one state machine.
uint32_t StateMachineMaxBlendCount(const StateMachineConstant& machine)
{
    uint32_t largest = 0;
    for (uint32_t s = 0; s < machine.m_StateConstantCount; ++s)
    {
        const StateConstant* state = machine.m_StateConstantArray[s].Get();
        if (!state)
            continue;
        for (uint32_t t = 0; t < state->m_BlendTreeCount; ++t)
            if (const BlendTreeConstant* tree = state->m_BlendTreeConstantArray[t].Get())
                largest = std::max(largest, GetMaxBlendCount(*tree));
    }
    return largest;
}

// Returns null both for a count of zero and for a failed allocation, so callers have to look at
// the count to tell the two apart.
template<class T> T* AllocateFilled(memory::Allocator& allocator, uint32_t count, const T& value)
{
    if (count == 0)
        return nullptr;
    // The alignment is at least 4: a bool array is raised from 1 to 4, while a pointer array on a
    // 64-bit platform keeps its 8.
    T* elements = memory::AllocateArray<T>(allocator, count, alignof(T) < 4 ? 4 : alignof(T));
    if (elements)
        for (uint32_t i = 0; i < count; ++i)
            new (&elements[i]) T(value);
    return elements;
}

void FreeIfSet(void* p, memory::Allocator& allocator)
{
    if (p)
        allocator.Deallocate(p);
}
} // namespace

// A requested alignment below the type's own is raised to it. Null means either no clips or no
// memory, as in AllocateFilled.
AnimationSetClip* CreateAnimationSetClips(memory::Allocator& allocator, uint32_t count, size_t alignment)
{
    if (count == 0)
        return nullptr;
    AnimationSetClip* clips = memory::AllocateArray<AnimationSetClip>(allocator, count, std::max(alignment, alignof(AnimationSetClip)));
    if (clips)
        for (uint32_t i = 0; i < count; ++i)
            new (&clips[i]) AnimationSetClip();
    return clips;
}

AnimationSet* CreateAnimationSet(const ControllerConstant& controller, uint32_t clipCount, memory::Allocator& allocator)
{
    void* place = allocator.Allocate(sizeof(AnimationSet), alignof(AnimationSet));
    if (!place)
        return nullptr;
    AnimationSet* set = new (place) AnimationSet();
    set->m_LayerCount = controller.m_LayerCount;
    set->m_ClipCount = clipCount;
    set->m_ClipArray = CreateAnimationSetClips(allocator, clipCount, 4);
    const ValueArrayConstant* values = controller.m_Values.Get();
    set->m_ControllerValueCount = values ? values->m_Count : 0;
    // Every entry starts at -1, which is no valid index, until a value is mapped.
    set->m_ControllerValueMap = AllocateFilled<int32_t>(allocator, set->m_ControllerValueCount, -1);
    set->m_LayerMasks = AllocateFilled<ValueMask*>(allocator, set->m_LayerCount, nullptr);
    // A null array is a failure only if its count is above zero; a controller without layers or
    // values is valid.
    if ((clipCount && !set->m_ClipArray) || (set->m_ControllerValueCount && !set->m_ControllerValueMap) || (set->m_LayerCount && !set->m_LayerMasks))
    {
        DestroyAnimationSet(set, allocator);
        return nullptr;
    }
    uint32_t largest = 0;
    for (uint32_t i = 0; i < controller.m_LayerCount; ++i)
    {
        const LayerConstant* layer = controller.m_LayerArray[i].Get();
        // A layer without a state machine, or with an index outside the controller's array, adds
        // nothing to the blend count.
        if (!layer || layer->m_StateMachineIndex == kNoStateMachine || layer->m_StateMachineIndex >= controller.m_StateMachineCount)
            continue;
        if (const StateMachineConstant* machine = controller.m_StateMachineArray[layer->m_StateMachineIndex].Get())
            largest = std::max(largest, StateMachineMaxBlendCount(*machine));
    }
    // Twice the largest count and never below 2: a largest count of 3 gives 6, and a controller
    // without blend trees gives 2.
    set->m_MaxBlendCount = largest ? 2 * largest : 2;
    return set;
}

// Also takes a half-built set from a failed creation, hence the test on each array. Mask entries
// may still be null then, so FreeValueMask has to accept null. What the arrays point to goes
// before the arrays, and the set itself goes last. The clips that the entries refer to are not
// freed here.
void DestroyAnimationSet(AnimationSet* set, memory::Allocator& allocator)
{
    if (!set)
        return;
    if (set->m_LayerMasks)
        for (uint32_t i = 0; i < set->m_LayerCount; ++i)
            FreeValueMask(set->m_LayerMasks[i], allocator);
    if (set->m_ClipArray)
        for (uint32_t i = 0; i < set->m_ClipCount; ++i)
        {
            AnimationSetClip& clip = set->m_ClipArray[i];
            int16_t* owned[] = {clip.m_PositionIndexArray, clip.m_QuaternionIndexArray, clip.m_ScaleIndexArray, clip.m_FloatIndexArray, clip.m_IntIndexArray};
            for (int16_t* array : owned)
                FreeIfSet(array, allocator);
        }
    FreeIfSet(set->m_ClipArray, allocator);
    FreeIfSet(set->m_ControllerValueMap, allocator);
    FreeIfSet(set->m_LayerMasks, allocator);
    FreeValueArrayConstant(set->m_ValueConstant, allocator);
    allocator.Deallocate(set);
}

namespace
{
// A negative entry means unbound, and a missing map counts as nothing bound: {-1, -1} gives true,
// {-1, 4} gives false.
bool NoneBound(const int16_t* map, uint32_t count)
{
    for (uint32_t i = 0; map && i < count; ++i)
        if (map[i] >= 0)
            return false;
    return true;
}

// Works out once per clip how its curves are bound, so that the result can be stored beside the
// clip's memory. The counts per type come from the set's value constant, and each index array of
// the entry is read up to the count of its type.
ClipBindingSummary SummarizeClipBinding(const AnimationSet& set, const AnimationSetClip& entry, const Clip& clip, uint32_t curveCount)
{
    ClipBindingSummary summary;
    uint32_t counts[kNoneType + 1] = {};
    // Types above kNoneType are left out, as they would index past the end of counts.
    if (const ValueArrayConstant* constant = set.m_ValueConstant)
        for (uint32_t i = 0; i < constant->m_Count; ++i)
            if (constant->m_ValueArray[i].m_Type <= kNoneType)
                ++counts[constant->m_ValueArray[i].m_Type];
    const uint32_t floats = counts[kFloatType];
    const int16_t* map = entry.m_FloatIndexArray;
    // Looks for floats that sit on consecutive curves. With 3 floats and 10 curves, the map {5, 6,
    // 7} passes because 5 + 3 is at most 10, and the run starts at 5; {5, 7, 8} breaks at the
    // second entry and gives -1. The sign is tested before the cast, since a negative index would
    // turn into a huge unsigned number.
    if (map && floats > 0 && map[0] >= 0 && uint32_t(map[0]) + floats <= curveCount)
    {
        bool run = true;
        for (uint32_t i = 1; i < floats && run; ++i)
            run = map[i] == map[0] + int32_t(i);
        summary.m_FloatRun = run ? map[0] : -1;
    }
    summary.m_FloatsOnly = NoneBound(entry.m_PositionIndexArray, counts[kPositionType]) && NoneBound(entry.m_QuaternionIndexArray, counts[kQuaternionType]) &&
                           NoneBound(entry.m_ScaleIndexArray, counts[kScaleType]) && NoneBound(entry.m_IntIndexArray, counts[kIntType]);
    summary.m_FloatCount = floats;
    // The run must also end within the dense curves, with no streamed curves present: a run of 3
    // starting at 5 needs a dense count of at least 8.
    summary.m_DenseFloatRun = summary.m_FloatsOnly && summary.m_FloatRun >= 0 && clip.m_StreamedClip.curveCount == 0 &&
                              uint32_t(summary.m_FloatRun) + floats <= clip.m_DenseClip.m_CurveCount;
    return summary;
}
} // namespace

AnimationSetMemory* CreateAnimationSetMemory(const AnimationSet& set, bool constantSampling, memory::Allocator& allocator)
{
    void* place = allocator.Allocate(sizeof(AnimationSetMemory), alignof(AnimationSetMemory));
    if (!place)
        return nullptr;
    AnimationSetMemory* memory = new (place) AnimationSetMemory();
    memory->m_ClipCount = set.m_ClipCount;
    memory->m_ClipMemories = AllocateFilled<ClipMemory*>(allocator, set.m_ClipCount, nullptr);
    // From here complete carries the state: once a step fails, the later ones are skipped and the
    // end of the function cleans up.
    bool complete = set.m_ClipCount == 0 || memory->m_ClipMemories;
    uint32_t largest = 0;
    for (uint32_t i = 0; complete && i < set.m_ClipCount; ++i)
    {
        const AnimationSetClip& entry = set.m_ClipArray[i];
        const Clip* clip = entry.m_Clip ? entry.m_Clip->m_Clip.Get() : nullptr;
        // An entry without a clip is no failure. Its memory pointer stays null, and the later loop
        // skips it.
        if (!clip)
            continue;
        // Constant sampling makes room only for the curves counted as used; otherwise all curves
        // of the clip get room.
        const uint32_t curves = constantSampling ? entry.m_TotalUsedOptimizedCurveCount : ClipCurveCount(*clip);
        memory->m_ClipMemories[i] = CreateClipMemory(*clip, curves, allocator);
        complete = memory->m_ClipMemories[i] != nullptr;
        // Streamed and dense curves are always sampled, whatever the binder counted as used.
        largest = std::max(largest, complete ? ClipSampledCurveCount(*clip, *memory->m_ClipMemories[i]) : curves);
    }
    // One output is sized for the largest clip: sampled counts of 40, 120 and 75 give room for
    // 120. It is created even for a set without clips.
    if (complete)
        memory->m_ClipOutput = CreateClipOutput(largest, allocator);
    if (complete && set.m_ClipCount)
    {
        memory->m_ClipBindings = AllocateFilled<ClipBindingSummary>(allocator, set.m_ClipCount, ClipBindingSummary());
        complete = memory->m_ClipBindings != nullptr;
        for (uint32_t i = 0; complete && i < set.m_ClipCount; ++i)
            if (const ClipMemory* clipMemory = memory->m_ClipMemories[i])
            {
                // Both pointers can be followed without a test, because a clip memory exists only
                // where the first loop found a clip.
                const Clip& clip = *set.m_ClipArray[i].m_Clip->m_Clip;
                memory->m_ClipBindings[i] = SummarizeClipBinding(set, set.m_ClipArray[i], clip, ClipSampledCurveCount(clip, *clipMemory));
            }
    }
    if (complete && set.m_LayerCount)
    {
        memory->m_LayerMaskFull = AllocateFilled<bool>(allocator, set.m_LayerCount, false);
        complete = memory->m_LayerMaskFull != nullptr;
        // The count stays 0 when the flag array could not be allocated, so it never promises flags
        // that aren't there.
        memory->m_LayerCount = complete ? set.m_LayerCount : 0;
        // The flags are worked out once, from the masks as they are now. A layer without a mask
        // counts as not full.
        for (uint32_t l = 0; complete && l < set.m_LayerCount; ++l)
            memory->m_LayerMaskFull[l] = set.m_LayerMasks && set.m_LayerMasks[l] && ValueMaskIsFull(*set.m_LayerMasks[l]);
    }
    // The output is tested separately because its creation does not update complete.
    if (!complete || !memory->m_ClipOutput)
    {
        DestroyAnimationSetMemory(memory, allocator);
        return nullptr;
    }
    return memory;
}

// Uses the clip count stored in the memory, so the animation set isn't needed here. Entries for
// missing clips are passed on as null, which DestroyClipMemory has to accept.
void DestroyAnimationSetMemory(AnimationSetMemory* memory, memory::Allocator& allocator)
{
    if (!memory)
        return;
    if (memory->m_ClipMemories)
        for (uint32_t i = 0; i < memory->m_ClipCount; ++i)
            DestroyClipMemory(memory->m_ClipMemories[i], allocator);
    FreeIfSet(memory->m_ClipMemories, allocator);
    FreeIfSet(memory->m_ClipBindings, allocator);
    FreeIfSet(memory->m_LayerMaskFull, allocator);
    DestroyClipOutput(memory->m_ClipOutput, allocator);
    allocator.Deallocate(memory);
}

// ---- Clip muscle curve names

namespace
{
// The names are stored by curve index, while the table holds the same curves sorted by hash;
// m_Index leads from one to the other.
struct ClipMuscleCurveNames
{
    char names[kClipMuscleCurveCount][kClipMuscleCurveNameSize];
    ClipMuscleCurveHashEntry table[kClipMuscleCurveCount];
};

ClipMuscleCurveNames& CurveNames()
{
    static ClipMuscleCurveNames names = {};
    return names;
}

void SetCurveName(int index, const char* a, const char* b = "", const char* c = "", const char* d = "", const char* e = "")
{
    // Joins up to five parts, so "Motion", "T" and ".x" become "MotionT.x". A name too long for
    // its slot is cut and still terminated.
    std::snprintf(CurveNames().names[index], kClipMuscleCurveNameSize, "%s%s%s%s%s", a, b, c, d, e);
}
} // namespace

// The order of the loops fixes the index of every curve, so changing it renumbers them. Motion and
// Root take 7 each (0 to 13), the four goals 7 each (14 to 41), the muscles start at 42, and the
// fingers of the left hand and then the right follow. The total has to equal
// kClipMuscleCurveCount. Each call rewrites shared storage, so it must not overlap with readers.
void BuildClipMuscleCurveNames()
{
    const char* const translation[] = {".x", ".y", ".z"};
    const char* const rotation[] = {".x", ".y", ".z", ".w"};
    const char* const transforms[] = {"Motion", "Root"};
    int index = 0;
    for (const char* name : transforms)
    {
        for (const char* axis : translation)
            SetCurveName(index++, name, "T", axis);
        for (const char* axis : rotation)
            SetCurveName(index++, name, "Q", axis);
    }
    for (int goal = 0; goal < 4; ++goal)
    {
        const char* bone = HumanBoneName(HumanGoalBone(goal));
        for (const char* axis : translation)
            SetCurveName(index++, bone, "T", axis);
        for (const char* axis : rotation)
            SetCurveName(index++, bone, "Q", axis);
    }
    for (int muscle = 0; muscle < kHumanMuscleCount; ++muscle)
        SetCurveName(index++, HumanMuscleName(muscle));
    const char* const hands[] = {"LeftHand.", "RightHand."};
    for (const char* hand : hands)
        for (int finger = 0; finger < kHumanFingerCount; ++finger)
            for (int dof = 0; dof < kHumanFingerDoFCount; ++dof)
                SetCurveName(index++, hand, HumanFingerName(finger), ".", HumanFingerDoFName(dof));

    ClipMuscleCurveHashEntry* table = CurveNames().table;
    for (int i = 0; i < kClipMuscleCurveCount; ++i)
    {
        const char* name = CurveNames().names[i];
        // The hash covers the characters without the terminator, so a caller has to hash a name
        // the same way to find it.
        table[i] = {i, Crc32End(Crc32Update(Crc32Begin(), name, std::strlen(name)))};
    }
    // FindClipMuscleCurveByHash halves the range at each step and depends on this ascending order.
    std::sort(table, table + kClipMuscleCurveCount, [](const ClipMuscleCurveHashEntry& a, const ClipMuscleCurveHashEntry& b) { return a.m_Hash < b.m_Hash; });
}

const char* GetClipMuscleCurveName(int index)
{
    // The index is used as it is, so it must lie between 0 and kClipMuscleCurveCount - 1.
    return CurveNames().names[index];
}

const ClipMuscleCurveHashEntry* GetClipMuscleCurveHashTable()
{
    return CurveNames().table;
}

// Narrows down to the first entry whose hash is not below the wanted one, then tests it for
// equality. With hashes 10, 20 and 30, looking for 20 ends at entry 1 and returns its curve index;
// looking for 25 ends at entry 2, which differs, and returns -1.
int32_t FindClipMuscleCurveByHash(uint32_t hash)
{
    const ClipMuscleCurveHashEntry* table = CurveNames().table;
    int low = 0, high = kClipMuscleCurveCount;
    while (low < high)
    {
        const int middle = low + (high - low) / 2;
        if (table[middle].m_Hash < hash)
            low = middle + 1;
        else
            high = middle;
    }
    // A hash above all others leaves low at the count, so the range is tested before the entry is
    // read.
    return low < kClipMuscleCurveCount && table[low].m_Hash == hash ? table[low].m_Index : -1;
}
} // namespace motivo
