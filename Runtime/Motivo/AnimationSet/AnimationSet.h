#pragma once

// The per-controller list of the clips it plays, with what the evaluation needs across them
// (blend capacity, produced values, layer masks, the parameters curves drive), and the
// per-animator sampling state of those clips. Built once per controller and shared read-only.
#include <cstddef>
#include <cstdint>

namespace motivo
{
namespace memory
{
class Allocator;
}
struct ClipMemory;
struct ClipMuscleConstant;
struct ClipOutput;
struct ControllerConstant;
struct ValueArrayConstant;
struct ValueMask;

// One clip of the set; the binding fields are the curve binder's.
struct AnimationSetClip
{
    const ClipMuscleConstant* m_Clip = nullptr; // none: the entry is skipped everywhere
    int32_t m_ClipIndex = -1;
    uint32_t m_TotalUsedOptimizedCurveCount = 0;
    int16_t* m_PositionIndexArray = nullptr;
    int16_t* m_QuaternionIndexArray = nullptr;
    int16_t* m_ScaleIndexArray = nullptr;
    int16_t* m_FloatIndexArray = nullptr;
    int16_t* m_IntIndexArray = nullptr;
    // The table int curves index (an object reference per entry): m_IntValueCount entries
    // m_IntValueStride bytes apart.
    uint32_t m_IntValueCount = 0;
    int32_t* m_IntValues = nullptr;
};

struct AnimationSet
{
    uint32_t m_MaxBlendCount = 0;
    uint32_t m_LayerCount = 0;
    uint32_t m_ClipCount = 0;
    AnimationSetClip* m_ClipArray = nullptr;
    uint32_t m_ControllerValueCount = 0;
    int32_t* m_ControllerValueMap = nullptr;
    ValueArrayConstant* m_ValueConstant = nullptr;
    ValueMask** m_LayerMasks = nullptr;
    int32_t m_GravityWeightIndex = -1;
    int32_t m_IntValueStride = -1;
};

// What the evaluation needs to know of one clip's binding, worked out once when the memory is
// built (the set's bindings and masks are complete by then and never change afterwards).
struct ClipBindingSummary
{
    // Every float slot takes the sampled curve m_FloatRun + slot; -1 when the floats are bound
    // any other way (a slot unbound, curves out of order or past the sampled ones).
    int32_t m_FloatRun = -1;
    // The clip binds no position, rotation, scale or int slot.
    bool m_FloatsOnly = false;
    // Floats only, their run (of m_FloatCount curves) inside the clip's dense part and the clip
    // without a streamed part: its values are sampled from the dense frames alone.
    bool m_DenseFloatRun = false;
    uint32_t m_FloatCount = 0;
};

struct AnimationSetMemory
{
    uint32_t m_ClipCount = 0;
    ClipMemory** m_ClipMemories = nullptr;
    ClipOutput* m_ClipOutput = nullptr;
    // One per clip (m_ClipCount), and one flag per layer of the set: its mask lets every value through.
    ClipBindingSummary* m_ClipBindings = nullptr;
    uint32_t m_LayerCount = 0;
    bool* m_LayerMaskFull = nullptr;
};

// Null when an allocation fails (nothing is left allocated then).
AnimationSet* CreateAnimationSet(const ControllerConstant& controller, uint32_t clipCount, memory::Allocator& allocator);
AnimationSetClip* CreateAnimationSetClips(memory::Allocator& allocator, uint32_t count, size_t alignment);
void DestroyAnimationSet(AnimationSet* set, memory::Allocator& allocator);
// The clip memories sized for each clip's curves (the binder's count with constantSampling).
AnimationSetMemory* CreateAnimationSetMemory(const AnimationSet& set, bool constantSampling, memory::Allocator& allocator);
void DestroyAnimationSetMemory(AnimationSetMemory* memory, memory::Allocator& allocator);

// ---- Clip muscle curve names

enum
{
    kClipMuscleCurveCount = 134,
    kClipMuscleCurveNameSize = 128,
};

struct ClipMuscleCurveHashEntry
{
    int32_t m_Index;
    uint32_t m_Hash;
};

// Fills the 134 names and their table sorted by hash; called once at start-up (again is
// harmless).
void BuildClipMuscleCurveNames();
// Name of curve index (0 ... 133), empty before the build.
const char* GetClipMuscleCurveName(int index);
// The sorted hash table.
const ClipMuscleCurveHashEntry* GetClipMuscleCurveHashTable();
// The curve index whose name has this CRC-32, by halving search; -1 when none.
int32_t FindClipMuscleCurveByHash(uint32_t hash);
} // namespace motivo
