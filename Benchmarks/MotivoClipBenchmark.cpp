/*
 * Compares sampling a whole clip at once with evaluating the same 200 keyframe curves one at a
 * time. MakeCurve generates the curves; StreamCurves turns the first hundred into per-segment
 * cubics and BakeCurves samples the second hundred at a fixed rate, and the two results form one
 * test clip. The shared fixture keeps the source curves beside the clip, and both benchmarks step
 * through its list of times.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Foundation/Animation/AnimationCurve.h"
#include "Motivo/Clip/ClipEvaluation.h"
#include "Motivo/Memory/Allocator.h"
#include "TestSupport/MotivoTestClips.h"

using namespace motivo;
using namespace motivo_test;

namespace
{
const int kStreamedCurves = 100;
const int kDenseCurves = 100;
const int kKeys = 31;          // per curve, over two seconds
const float kLength = 2.0f;
const float kSampleRate = 30.0f;
const int kTimes = 1000;

// Curve c: keys every 1/15 s with values and slopes of its own.
AnimationCurve MakeCurve(int c)
{
    AnimationCurve curve;
    for (int k = 0; k < kKeys; ++k)
    {
        // Key k sits at 2 * k / 30 seconds, so key 15 is at 1.0 and the last, key 30, at 2.0.
        Keyframe key(kLength * float(k) / float(kKeys - 1), std::sin(0.37f * float(k) + 0.11f * float(c)));
        key.inSlope = key.outSlope = std::cos(0.5f * float(k) + 0.07f * float(c));
        curve.AddKey(key);
    }
    return curve;
}

// The streamed form of the first curves: at each key a frame giving every curve the cubic of
// its segment (Hermite through the two keys, in the time since the frame).
std::vector<uint32_t> StreamCurves(const std::vector<AnimationCurve>& curves)
{
    std::vector<StreamFrame> frames;
    for (int k = 0; k < kKeys; ++k)
    {
        // The frame takes its time from curve 0 alone. That holds because MakeCurve gives every
        // curve the same key times; curves with times of their own would need separate frames.
        StreamFrame frame{curves[0].GetKey(k).time, {}};
        for (int c = 0; c < kStreamedCurves; ++c)
        {
            const Keyframe& a = curves[size_t(c)].GetKey(k);
            // The last key has no segment after it, so its cubic is just the constant value.
            if (k + 1 == kKeys)
            {
                frame.keys.push_back({uint32_t(c), {0.0f, 0.0f, 0.0f, a.value}});
                continue;
            }
            const Keyframe& b = curves[size_t(c)].GetKey(k + 1);
            const float dt = b.time - a.time;
            // Slopes are per second; multiplying by the segment's length gives the tangents for a
            // parameter running from 0 to 1.
            const float m0 = a.outSlope * dt;
            const float m1 = b.inSlope * dt;
            const float cubic = 2.0f * a.value - 2.0f * b.value + m0 + m1;
            const float square = -3.0f * a.value + 3.0f * b.value - 2.0f * m0 - m1;
            // Dividing by powers of dt turns the coefficients from that 0 to 1 parameter into
            // seconds since the frame, highest power first. With values 0 and 1 and flat slopes,
            // cubic is -2 and square is 3, so at the segment's end they add up to 1, the next
            // key's value.
            frame.keys.push_back({uint32_t(c), {cubic / (dt * dt * dt), square / (dt * dt), a.outSlope, a.value}});
        }
        frames.push_back(frame);
    }
    return WriteKeyStream(frames);
}

// The last curves baked at the sample rate, frame after frame.
DenseSpec BakeCurves(std::vector<AnimationCurve>& curves)
{
    DenseSpec dense;
    // The extra frame covers the end point: 2 x 30 + 1 = 61 frames, the last at 2.0 s.
    dense.frameCount = int32_t(kLength * kSampleRate) + 1;
    dense.curveCount = kDenseCurves;
    dense.sampleRate = kSampleRate;
    for (int f = 0; f < dense.frameCount; ++f)
        for (int c = 0; c < kDenseCurves; ++c)
            dense.samples.push_back(curves[size_t(kStreamedCurves + c)].Evaluate(float(f) / kSampleRate));
    return dense;
}

struct ClipFixture
{
    ClipFixture()
    {
        for (int c = 0; c < kStreamedCurves + kDenseCurves; ++c)
            curves.push_back(MakeCurve(c));
        // Both conversions read the curves, so the list must be complete by now.
        clip.reset(new TestClip(StreamCurves(curves), kStreamedCurves, BakeCurves(curves), {}));
        // Times rise in steps of 0.002 s and stop at 1.998, short of the clip's end.
        for (int i = 0; i < kTimes; ++i)
            times.push_back(kLength * float(i) / float(kTimes));
    }

    std::vector<AnimationCurve> curves;
    std::unique_ptr<TestClip> clip;
    std::vector<float> times;
};

ClipFixture& Fixture()
{
    static ClipFixture fixture;
    return fixture;
}

void BM_MotivoClipSampling_EngineVsEngine(benchmark::State& state)
{
    ClipFixture& fixture = Fixture();
    memory::MotivoAllocator heap(kMemAnimation);
    const uint32_t count = ClipCurveCount(fixture.clip->Get());
    // One memory block serves all evaluations, including the jump back from 1.998 to 0 between
    // passes.
    ClipMemory* memory = CreateClipMemory(fixture.clip->Get(), count, heap);
    ClipOutput* output = CreateClipOutput(count, heap);
    ClipSampleInput input;
    for (auto _ : state)
        for (float time : fixture.times)
        {
            input.m_Time = time;
            EvaluateClip(fixture.clip->Get(), input, *memory, *output);
            benchmark::DoNotOptimize(output->m_Values.Get()[count - 1]);
        }
    // An item is one curve at one time, as in the baseline. The cast comes first so that the
    // product is worked out in 64 bits.
    state.SetItemsProcessed(int64_t(state.iterations()) * kTimes * count);
    // Both blocks go back to the allocator they came from, while it is still in scope.
    DestroyClipOutput(output, heap);
    DestroyClipMemory(memory, heap);
}
BENCHMARK(BM_MotivoClipSampling_EngineVsEngine);

// The baseline, the engine again: the same 200 curves as the engine's keyframe curves, each
// evaluated by itself.
void BM_EngineKeyframeCurvesOneByOne(benchmark::State& state)
{
    ClipFixture& fixture = Fixture();
    // Sized before timing, so the loop does no allocation for its results.
    std::vector<float> values(fixture.curves.size());
    for (auto _ : state)
        for (float time : fixture.times)
        {
            for (size_t c = 0; c < fixture.curves.size(); ++c)
                values[c] = fixture.curves[c].Evaluate(time);
            benchmark::DoNotOptimize(values.back());
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * kTimes * int64_t(fixture.curves.size()));
}
BENCHMARK(BM_EngineKeyframeCurvesOneByOne);
} // namespace
