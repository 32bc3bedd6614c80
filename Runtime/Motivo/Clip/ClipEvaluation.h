#pragma once

// Sampling the curves of a muscle clip: the streamed part read forward through its key stream
// with a per-clip cache, the dense part interpolated between frames, the constant part copied.
#include "Motivo/OffsetPtr.h"

#include <cstdint>

namespace motivo
{
namespace memory
{
class Allocator;
}
struct Clip;
struct DenseClip;
struct ConstantClip;

// What a layer passes to each clip's evaluation; curve sampling reads only the time.
struct ClipSampleInput
{
    float m_Time = 0.0f;
    float m_PreviousTime = 0.0f;
    int32_t m_TargetIndex = 0;
    float m_TargetTime = 1.0f;
    bool m_Reverse = false;
    bool m_Mirror = false;
    float m_CycleOffset = 0.0f;
};

// The key of one streamed curve: the time of the frame that set it and the cubic's
// coefficients, value ((c0 u + c1) u + c2) u + c3 with u the time since the frame.
struct StreamedKeyCache
{
    float m_Time = 0.0f;
    float m_Coefficients[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// The per-clip state of forward playback.
struct ClipMemory
{
    OffsetPtr<StreamedKeyCache> m_KeyCache;
    uint32_t m_KeyCacheCount = 0;
    float m_Time = 0.0f;
    uint32_t m_ReadOffset = 0; // bytes into the stream
    uint32_t m_ConstantCount = 0;
};

struct ClipOutput
{
    OffsetPtr<float> m_Values;
};

// Memory for evaluating curveCount curves (at least the streamed and dense ones; the rest are
// constants). Keys start cleared, so a curve reads 0 until the stream gives it a key. Null when
// the allocator gives nothing.
ClipMemory* CreateClipMemory(const Clip& clip, uint32_t curveCount, memory::Allocator& allocator);
void DestroyClipMemory(ClipMemory* memory, memory::Allocator& allocator);
ClipOutput* CreateClipOutput(uint32_t curveCount, memory::Allocator& allocator);
void DestroyClipOutput(ClipOutput* output, memory::Allocator& allocator);

// Every curve at the input's time into output, streamed, dense, then constant.
void EvaluateClip(const Clip& clip, const ClipSampleInput& input, ClipMemory& memory, ClipOutput& output);
// One curve; an index past the clip's curves gives 0.
float EvaluateClipAtIndex(const Clip& clip, const ClipSampleInput& input, ClipMemory& memory, uint32_t index);

// The parts. The stream's walk is bounded by its words: a frame without keys, with a curve
// index past the streamed count or running past the end ends it (curves keep their keys).
void SeekStreamedClip(const Clip& clip, ClipMemory& memory, float time);
void EvaluateStreamedClip(const Clip& clip, ClipMemory& memory, float time, float* destination);
float EvaluateStreamedClipAtIndex(const Clip& clip, ClipMemory& memory, uint32_t index, float time);
// Dense samples fewer than frames x curves, or no frame at all, give 0.
void EvaluateDenseClip(const DenseClip& clip, float time, float* destination);
// The dense curves first to first + count (within the clip's curves) as EvaluateDenseClip
// samples them, into destination[0, count).
void EvaluateDenseClipRange(const DenseClip& clip, float time, uint32_t first, uint32_t count, float* destination);
// The same curves weighted into a running sum: sum[j] = 0 + weight v_j when start, else
// sum[j] += weight v_j (the terms in the order a weighted blend of sampled arrays adds them).
void AddWeightedDenseClipRange(const DenseClip& clip, float time, uint32_t first, uint32_t count, float weight, bool start, float* sum);
float EvaluateDenseClipAtIndex(const DenseClip& clip, uint32_t index, float time);
// At most the stored values are copied; the rest of count are 0.
void EvaluateConstantClip(const ConstantClip& clip, uint32_t count, float* destination);
float EvaluateConstantClipAtIndex(const ConstantClip& clip, uint32_t index);

// Streamed + dense + constant curves of a clip.
uint32_t ClipCurveCount(const Clip& clip);
// The curves EvaluateClip writes with this memory: streamed, dense and the memory's constants
// (fewer than the clip's total when its animation set leaves constant curves unsampled).
uint32_t ClipSampledCurveCount(const Clip& clip, const ClipMemory& memory);
} // namespace motivo
