/*
 * Samples a clip's curves at a given time into one flat float array, laid out as streamed curves,
 * then dense, then constant. The streamed part is stateful: ClipMemory holds the last key of each
 * curve, the time last sought and the read position, so forward playback reads just the frames it
 * newly reaches. The dense and constant parts depend on their arguments alone. Whole-clip and
 * single-curve evaluation share the same seek and frame lookup, and both move the streamed state.
 * The memory is created for a clip before its evaluation, and the output needs room for the curves
 * that memory samples.
 */
#include "Motivo/Clip/ClipEvaluation.h"

#include "Motivo/Clip/ClipMuscle.h"
#include "Motivo/Memory/Allocator.h"

#include "Foundation/Math/SimdFloat4.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace motivo
{
namespace
{
// Words of a frame: its time, its key count, then five per key (curve index, c0 ... c3).
constexpr uint32_t kFrameHeaderWords = 2;
constexpr uint32_t kKeyWords = 5;

// Stream words hold float bits. Copying the bytes reads them without breaking the aliasing rules,
// as a pointer cast would.
float WordAsFloat(uint32_t word)
{
    float value;
    std::memcpy(&value, &word, sizeof(value));
    return value;
}

float CubicAt(const StreamedKeyCache& key, float time)
{
    // The cubic runs on time since its key, so at the key's own time the value is just c[3].
    const float u = time - key.m_Time;
    const float* c = key.m_Coefficients;
    return ((c[0] * u + c[1]) * u + c[2]) * u + c[3];
}

// Whether the dense part's samples cover its frames and curves.
bool DenseClipReadable(const DenseClip& clip)
{
    if (clip.m_FrameCount <= 0 || clip.m_CurveCount == 0 || clip.m_SampleArray.IsNull())
        return false;
    // The product is taken in 64 bits, because two large counts could wrap in 32 bits and pass the
    // check.
    return uint64_t(clip.m_FrameCount) * uint64_t(clip.m_CurveCount) <= uint64_t(clip.m_SampleArraySize);
}

// The two rows of samples around a time, each pointing at curve 0 of its frame, and the blend
// factor from a towards b.
struct DenseFrames
{
    const float* a;
    const float* b;
    float fraction;
};

[[gnu::always_inline]] inline DenseFrames FindDenseFrames(const DenseClip& clip, float time)
{
    // With a begin time of 1, a rate of 30 and a time of 1.25, frame is 7.5: rows 7 and 8 at
    // fraction 0.5.
    const float frame = (time - clip.m_BeginTime) * clip.m_SampleRate;
    const int64_t last = int64_t(clip.m_FrameCount) - 1;
    const float* samples = clip.m_SampleArray.Get();
    // Strictly inside the clip's frames (the usual case) the whole frame is the integer part and
    // the next frame exists: nothing to clamp. Not at 0, whose -0 keeps the fraction +0 below.
    if (frame > 0.0f && frame < float(last))
    {
        const int64_t i0 = int64_t(frame);
        return {samples + size_t(i0) * clip.m_CurveCount, samples + size_t(i0 + 1) * clip.m_CurveCount, frame - float(i0)};
    }
    float whole = std::trunc(frame);
    float fraction = frame - whole;
    if (!std::isfinite(frame))
    {
        // An infinite or undefined frame holds the first or the last one.
        whole = frame > 0.0f ? float(clip.m_FrameCount) : 0.0f;
        // Infinity minus infinity is NaN, so the fraction is reset. Positive infinity then clamps
        // to the last frame below, and negative infinity or NaN gives the first.
        fraction = 0.0f;
    }
    // Frame numbers far outside the clip are clamped before the conversion to an integer (whole
    // is finite here, so plain comparisons clamp it).
    const double wholeFrame = double(whole), upper = double(last) + 1.0;
    // Converting a float outside the integer's range is undefined. One step beyond either end is
    // kept so that the index clamps still see the overshoot.
    const double limited = wholeFrame < -1.0 ? -1.0 : (wholeFrame > upper ? upper : wholeFrame);
    int64_t i0 = int64_t(limited);
    int64_t i1 = i0 + 1;
    i0 = i0 < 0 ? 0 : (i0 > last ? last : i0);
    // Past the end both rows become the last one, so the fraction has no effect: with last = 9 and
    // frame = 12.5, limited is 10 and i0 and i1 both end at 9. A clip of one frame likewise uses
    // row 0 twice.
    i1 = i1 < 0 ? 0 : (i1 > last ? last : i1);
    return {samples + size_t(i0) * clip.m_CurveCount, samples + size_t(i1) * clip.m_CurveCount, fraction};
}
} // namespace

uint32_t ClipCurveCount(const Clip& clip)
{
    return clip.m_StreamedClip.curveCount + clip.m_DenseClip.m_CurveCount + clip.m_ConstantClip.dataSize;
}

uint32_t ClipSampledCurveCount(const Clip& clip, const ClipMemory& memory)
{
    return clip.m_StreamedClip.curveCount + clip.m_DenseClip.m_CurveCount + memory.m_ConstantCount;
}

ClipMemory* CreateClipMemory(const Clip& clip, uint32_t curveCount, memory::Allocator& allocator)
{
    void* place = allocator.Allocate(sizeof(ClipMemory), alignof(ClipMemory));
    if (!place)
        return nullptr;
    ClipMemory* memory = new (place) ClipMemory();
    const uint32_t streamed = clip.m_StreamedClip.curveCount;
    if (streamed)
    {
        StreamedKeyCache* keys = memory::AllocateArray<StreamedKeyCache>(allocator, streamed, 4);
        if (!keys)
        {
            // The record is released when its key array can't be had, so a null result leaves
            // nothing allocated.
            allocator.Deallocate(memory);
            return nullptr;
        }
        for (uint32_t i = 0; i < streamed; ++i)
            new (&keys[i]) StreamedKeyCache();
        memory->m_KeyCache.Set(keys);
    }
    memory->m_KeyCacheCount = streamed;
    // Any finite first time lies after minus infinity, so the first seek walks forward from the
    // start of the stream without a reset.
    memory->m_Time = -std::numeric_limits<float>::infinity();
    memory->m_ReadOffset = 0;
    const uint64_t curved = uint64_t(streamed) + clip.m_DenseClip.m_CurveCount;
    // Whatever curveCount leaves after the streamed and dense curves is constant. With 3 streamed
    // and 4 dense, 10 gives 3 constants, while 5 gives 0 rather than a wrapped unsigned
    // difference.
    memory->m_ConstantCount = curveCount > curved ? uint32_t(curveCount - curved) : 0;
    return memory;
}

void DestroyClipMemory(ClipMemory* memory, memory::Allocator& allocator)
{
    if (!memory)
        return;
    // The keys go first, since their pointer lives in the record freed next.
    if (StreamedKeyCache* keys = memory->m_KeyCache.Get())
        allocator.Deallocate(keys);
    allocator.Deallocate(memory);
}

ClipOutput* CreateClipOutput(uint32_t curveCount, memory::Allocator& allocator)
{
    void* place = allocator.Allocate(sizeof(ClipOutput), alignof(ClipOutput));
    if (!place)
        return nullptr;
    ClipOutput* output = new (place) ClipOutput();
    // With no curves m_Values stays unset. Evaluation writes without checking a capacity, so
    // curveCount must cover what ClipSampledCurveCount reports for the memory used.
    if (curveCount)
    {
        float* values = memory::AllocateArray<float>(allocator, curveCount, 4);
        if (!values)
        {
            allocator.Deallocate(output);
            return nullptr;
        }
        std::memset(values, 0, size_t(curveCount) * sizeof(float));
        output->m_Values.Set(values);
    }
    return output;
}

void DestroyClipOutput(ClipOutput* output, memory::Allocator& allocator)
{
    if (!output)
        return;
    if (float* values = output->m_Values.Get())
        allocator.Deallocate(values);
    allocator.Deallocate(output);
}

// ---- Streamed part

void SeekStreamedClip(const Clip& clip, ClipMemory& memory, float time)
{
    if (memory.m_Time == time)
        return;
    StreamedKeyCache* cache = memory.m_KeyCache.Get();
    // The negated comparison is also true when either time is NaN, so an undefined time forces a
    // replay instead of leaving the cache in an unknown state.
    if (!(time >= memory.m_Time))
    {
        // A step back (or away from an undefined time) replays the stream from a cleared cache,
        // so that what a curve reads depends on the time alone.
        memory.m_Time = -std::numeric_limits<float>::infinity();
        memory.m_ReadOffset = 0;
        for (uint32_t k = 0; k < memory.m_KeyCacheCount; ++k)
            cache[k] = StreamedKeyCache();
    }
    const uint32_t* words = clip.m_StreamedClip.data.Get();
    const uint32_t wordCount = words ? clip.m_StreamedClip.dataSize : 0;
    // The smaller count bounds the key indexes accepted below, so a key can't write past the cache
    // even if the memory was made for fewer curves.
    const uint32_t curveCount = clip.m_StreamedClip.curveCount < memory.m_KeyCacheCount ? clip.m_StreamedClip.curveCount : memory.m_KeyCacheCount;
    uint32_t at = memory.m_ReadOffset / 4;
    // The first test keeps the unsigned subtraction in the second from wrapping.
    while (at <= wordCount && wordCount - at >= kFrameHeaderWords)
    {
        const float frameTime = WordAsFloat(words[at]);
        // A frame later than time stays unread and at remains on it, so the next forward seek
        // resumes there. A NaN frame time stops the walk too.
        if (!(frameTime <= time))
            break;
        const uint32_t keyCount = words[at + 1];
        // Dividing the words left avoids overflow in keyCount * kKeyWords. With 20 words left from
        // at, 18 follow the header, enough for 3 whole keys.
        const uint32_t keyWordsLeft = (wordCount - at - kFrameHeaderWords) / kKeyWords;
        if (keyCount == 0 || keyCount > keyWordsLeft)
            break;
        const uint32_t* keys = words + at + kFrameHeaderWords;
        // All indexes are checked before any key is stored, so a rejected frame changes no curve.
        bool indexesValid = true;
        for (uint32_t k = 0; k < keyCount && indexesValid; ++k)
            indexesValid = keys[k * kKeyWords] < curveCount;
        if (!indexesValid)
            break;
        for (uint32_t k = 0; k < keyCount; ++k)
        {
            const uint32_t* key = keys + k * kKeyWords;
            StreamedKeyCache& entry = cache[key[0]];
            entry.m_Time = frameTime;
            for (int c = 0; c < 4; ++c)
                entry.m_Coefficients[c] = WordAsFloat(key[1 + c]);
        }
        // A frame with 2 keys takes 2 + 2 * 5 = 12 words, which moves the saved offset by 48
        // bytes.
        at += kFrameHeaderWords + keyCount * kKeyWords;
    }
    // The requested time is saved, not the last frame's, even when the walk ended early. Repeating
    // that time then returns at once.
    memory.m_Time = time;
    memory.m_ReadOffset = at * 4;
}

void EvaluateStreamedClip(const Clip& clip, ClipMemory& memory, float time, float* destination)
{
    SeekStreamedClip(clip, memory, time);
    const StreamedKeyCache* cache = memory.m_KeyCache.Get();
    const uint32_t count = clip.m_StreamedClip.curveCount;
    const uint32_t cached = count < memory.m_KeyCacheCount ? count : memory.m_KeyCacheCount;
    for (uint32_t k = 0; k < cached; ++k)
        destination[k] = CubicAt(cache[k], time);
    for (uint32_t k = cached; k < count; ++k)
        destination[k] = 0.0f;
}

float EvaluateStreamedClipAtIndex(const Clip& clip, ClipMemory& memory, uint32_t index, float time)
{
    // This moves the state shared with whole-clip evaluation, so alternating between an earlier
    // and a later time replays the stream at each step back.
    SeekStreamedClip(clip, memory, time);
    if (index >= memory.m_KeyCacheCount)
        return 0.0f;
    return CubicAt(memory.m_KeyCache[index], time);
}

// ---- Dense part

void EvaluateDenseClip(const DenseClip& clip, float time, float* destination)
{
    EvaluateDenseClipRange(clip, time, 0, clip.m_CurveCount, destination);
}

namespace
{
// store(j, value) for each of the dense curves first to first + count at time, four at a time
// through store4(j, values) while four are left (each lane rounded as the one-value form).
template<class Store, class Store4> void SampleDenseRange(const DenseClip& clip, float time, uint32_t first, uint32_t count, Store store, Store4 store4)
{
    if (!DenseClipReadable(clip))
    {
        // Zeros go through store as well, so a plain copy writes 0 and a weighted sum gets a zero
        // term.
        for (uint32_t j = 0; j < count; ++j)
            store(j, 0.0f);
        return;
    }
    const DenseFrames frames = FindDenseFrames(clip, time);
    const float* a = frames.a + first;
    const float* b = frames.b + first;
    const Float4 fraction = Splat(frames.fraction);
    uint32_t j = 0;
    // Ten curves run as 0 to 3 and 4 to 7 in fours, then 8 and 9 singly. Both loops must keep the
    // same formula, or a curve's value would depend on its place in the range.
    for (; j + 4 <= count; j += 4)
    {
        const Float4 from = Load4(a + j);
        store4(j, from + fraction * (Load4(b + j) - from));
    }
    for (; j < count; ++j)
        store(j, a[j] + frames.fraction * (b[j] - a[j]));
}
} // namespace

void EvaluateDenseClipRange(const DenseClip& clip, float time, uint32_t first, uint32_t count, float* destination)
{
    SampleDenseRange(
        clip, time, first, count, [destination](uint32_t j, float value) { destination[j] = value; },
        [destination](uint32_t j, Float4 values) { Store4(destination + j, values); });
}

void AddWeightedDenseClipRange(const DenseClip& clip, float time, uint32_t first, uint32_t count, float weight, bool start, float* sum)
{
    const Float4 weights = Splat(weight);
    // The start form doesn't read sum, so the array may be uninitialized. Adding to 0.0f turns a
    // negative zero product into +0, just as adding it to a cleared sum would.
    if (start)
        SampleDenseRange(
            clip, time, first, count, [sum, weight](uint32_t j, float value) { sum[j] = 0.0f + weight * value; },
            [sum, weights](uint32_t j, Float4 values) { Store4(sum + j, Splat(0.0f) + weights * values); });
    else
        SampleDenseRange(
            clip, time, first, count, [sum, weight](uint32_t j, float value) { sum[j] += weight * value; },
            [sum, weights](uint32_t j, Float4 values) { Store4(sum + j, Load4(sum + j) + weights * values); });
}

float EvaluateDenseClipAtIndex(const DenseClip& clip, uint32_t index, float time)
{
    if (index >= clip.m_CurveCount || !DenseClipReadable(clip))
        return 0.0f;
    const DenseFrames frames = FindDenseFrames(clip, time);
    return frames.a[index] + frames.fraction * (frames.b[index] - frames.a[index]);
}

// ---- Constant part

void EvaluateConstantClip(const ConstantClip& clip, uint32_t count, float* destination)
{
    const float* data = clip.data.Get();
    const uint32_t stored = data ? clip.dataSize : 0;
    const uint32_t copied = count < stored ? count : stored;
    // The guard keeps a null data pointer out of memcpy when nothing is stored.
    if (copied)
        std::memcpy(destination, data, size_t(copied) * sizeof(float));
    for (uint32_t i = copied; i < count; ++i)
        destination[i] = 0.0f;
}

float EvaluateConstantClipAtIndex(const ConstantClip& clip, uint32_t index)
{
    const float* data = clip.data.Get();
    return data && index < clip.dataSize ? data[index] : 0.0f;
}

// ---- Whole clip

void EvaluateClip(const Clip& clip, const ClipSampleInput& input, ClipMemory& memory, ClipOutput& output)
{
    // The cursor advances by each part's full curve count, which is what keeps positions in the
    // output equal to the indexes EvaluateClipAtIndex takes.
    float* cursor = output.m_Values.Get();
    if (clip.m_StreamedClip.curveCount > 0)
    {
        EvaluateStreamedClip(clip, memory, input.m_Time, cursor);
        cursor += clip.m_StreamedClip.curveCount;
    }
    if (clip.m_DenseClip.m_CurveCount > 0)
    {
        EvaluateDenseClip(clip.m_DenseClip, input.m_Time, cursor);
        cursor += clip.m_DenseClip.m_CurveCount;
    }
    // The count comes from the memory, not the clip, so constants beyond it are left out and their
    // output slots aren't written.
    if (memory.m_ConstantCount != 0)
        EvaluateConstantClip(clip.m_ConstantClip, memory.m_ConstantCount, cursor);
}

float EvaluateClipAtIndex(const Clip& clip, const ClipSampleInput& input, ClipMemory& memory, uint32_t index)
{
    const uint32_t streamed = clip.m_StreamedClip.curveCount;
    if (index < streamed)
        return EvaluateStreamedClipAtIndex(clip, memory, index, input.m_Time);
    const uint32_t dense = index - streamed;
    if (dense < clip.m_DenseClip.m_CurveCount)
        return EvaluateDenseClipAtIndex(clip.m_DenseClip, dense, input.m_Time);
    // With 3 streamed and 4 dense curves, index 8 becomes dense 5 and then constant 1. The limit
    // here is the stored data, not m_ConstantCount, so a constant that EvaluateClip leaves out can
    // still be read.
    return EvaluateConstantClipAtIndex(clip.m_ConstantClip, dense - clip.m_DenseClip.m_CurveCount);
}
} // namespace motivo
