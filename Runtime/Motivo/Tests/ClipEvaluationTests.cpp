#include "Motivo/Clip/ClipEvaluation.h"
#include "Motivo/Clip/ClipMuscle.h"
#include "Motivo/Memory/Allocator.h"

#include "TestSupport/MotivoTestClips.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

using namespace motivo;
using namespace motivo_test;

namespace
{
// Memory and output for all the clip's curves, through the heap.
struct ClipRun
{
    ClipRun(const Clip& clip, uint32_t curveCount) : clip(clip), memory(CreateClipMemory(clip, curveCount, heap)), output(CreateClipOutput(curveCount, heap)) {}
    ~ClipRun()
    {
        DestroyClipMemory(memory, heap);
        DestroyClipOutput(output, heap);
    }
    const float* At(float time)
    {
        ClipSampleInput input;
        input.m_Time = time;
        EvaluateClip(clip, input, *memory, *output);
        return output->m_Values.Get();
    }

    memory::MotivoAllocator heap{kMemAnimation};
    const Clip& clip;
    ClipMemory* memory;
    ClipOutput* output;
};

// Seven curves over twelve frames; curves 5 and 6 get their first key late, and not every
// frame keys every curve.
std::vector<StreamFrame> MakeFrames(std::mt19937& random)
{
    std::uniform_real_distribution<float> coefficient(-2.0f, 2.0f);
    std::vector<StreamFrame> frames;
    for (int f = 0; f < 12; ++f)
    {
        StreamFrame frame{0.25f * float(f), {}};
        for (uint32_t curve = 0; curve < 7; ++curve)
        {
            if ((curve >= 5 && f < 6) || (f > 0 && (random() % 3) == 0))
                continue;
            frame.keys.push_back({curve, {coefficient(random), coefficient(random), coefficient(random), coefficient(random)}});
        }
        if (frame.keys.empty())
            frame.keys.push_back({0, {0, 0, 1, 0}});
        frames.push_back(frame);
    }
    return frames;
}

DenseSpec TenFrames()
{
    DenseSpec dense;
    dense.frameCount = 10;
    dense.curveCount = 1;
    dense.sampleRate = 30.0f;
    for (int f = 0; f < 10; ++f)
        dense.samples.push_back(float(f * f));
    return dense;
}
} // namespace

TEST(ClipEvaluation, CurvesComeStreamedThenDenseThenConstant)
{
    const std::vector<StreamFrame> frames = {{0.0f, {{0, {0, 0, 1, 10}}, {1, {0, 0, 0, 20}}}}, {5.0f, {{0, {0, 0, 0, 0}}}}};
    DenseSpec dense;
    dense.frameCount = 2;
    dense.curveCount = 3;
    dense.sampleRate = 1.0f;
    dense.samples = {1, 2, 3, 11, 12, 13};
    TestClip test(WriteKeyStream(frames), 2, dense, {7.0f, 8.0f});
    EXPECT_EQ(ClipCurveCount(test.Get()), 7u);
    ClipRun run(test.Get(), 6);
    EXPECT_EQ(run.memory->m_ConstantCount, 1u);
    const float* values = run.At(0.5f);
    const float expected[] = {10.5f, 20.0f, 6.0f, 7.0f, 8.0f, 7.0f};
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(values[i], expected[i]) << i;
    ClipSampleInput input;
    input.m_Time = 0.5f;
    EXPECT_EQ(EvaluateClipAtIndex(test.Get(), input, *run.memory, 5), 7.0f);
    EXPECT_EQ(EvaluateClipAtIndex(test.Get(), input, *run.memory, 6), 8.0f);
    EXPECT_EQ(EvaluateClipAtIndex(test.Get(), input, *run.memory, 4), 8.0f);
    EXPECT_EQ(EvaluateClipAtIndex(test.Get(), input, *run.memory, 7), 0.0f);
    EXPECT_EQ(EvaluateClipAtIndex(test.Get(), input, *run.memory, UINT32_MAX), 0.0f);
}

// Whatever the order of the times asked for, a clip's memory gives what a fresh memory gives
// at each time, and both give the stream's definition.
TEST(ClipEvaluation, StreamedSamplesMatchAFreshMemoryAlongRandomTimes)
{
    std::mt19937 random(156);
    const std::vector<StreamFrame> frames = MakeFrames(random);
    TestClip test(WriteKeyStream(frames), 7, DenseSpec(), {});
    ClipRun playing(test.Get(), 7);
    std::uniform_real_distribution<float> anyTime(-0.5f, 3.5f);
    float time = 0.0f;
    for (int step = 0; step < 400; ++step)
    {
        switch (random() % 4)
        {
            case 0: time = anyTime(random); break;   // a jump anywhere
            case 1: break;                           // the same time again
            default: time += 0.01f * float(random() % 20); break; // forward play
        }
        const float* values = playing.At(time);
        ClipRun fresh(test.Get(), 7);
        const float* expected = fresh.At(time);
        for (uint32_t curve = 0; curve < 7; ++curve)
        {
            ASSERT_EQ(values[curve], expected[curve]) << "step " << step << " time " << time << " curve " << curve;
            ASSERT_NEAR(values[curve], StreamValue(frames, curve, time), 1e-3f) << "time " << time << " curve " << curve;
        }
    }
}

TEST(ClipEvaluation, TheStreamIsReadForwardOnceAndReplayedAfterAStepBack)
{
    const std::vector<StreamFrame> frames = {{0.0f, {{0, {0, 0, 1, 0}}}}, {0.6f, {{0, {0, 0, 0, 6}}}}, {1.0f, {{0, {0, 0, 0, 9}}}}};
    TestClip test(WriteKeyStream(frames), 1, DenseSpec(), {});
    ClipRun run(test.Get(), 1);
    EXPECT_EQ(run.memory->m_Time, -std::numeric_limits<float>::infinity());
    EXPECT_EQ(run.memory->m_ReadOffset, 0u);
    EXPECT_FLOAT_EQ(run.At(0.5f)[0], 0.5f);
    EXPECT_EQ(run.memory->m_ReadOffset, 28u); // past the first frame: 2 + 5 words
    EXPECT_FLOAT_EQ(run.At(0.7f)[0], 6.0f);
    EXPECT_EQ(run.memory->m_ReadOffset, 56u);
    // The same time again leaves the cache as it is.
    run.memory->m_KeyCache[0].m_Coefficients[3] = 100.0f;
    EXPECT_FLOAT_EQ(run.At(0.7f)[0], 100.0f);
    // A step back replays from the start.
    EXPECT_FLOAT_EQ(run.At(0.3f)[0], 0.3f);
    EXPECT_EQ(run.memory->m_ReadOffset, 28u);
    EXPECT_FLOAT_EQ(run.At(2.0f)[0], 9.0f);
    EXPECT_EQ(run.memory->m_ReadOffset, 84u);

    // Without streamed curves there is no key cache and no seek.
    TestClip constantsOnly({}, 0, DenseSpec(), {4.0f});
    ClipRun plain(constantsOnly.Get(), 1);
    EXPECT_TRUE(plain.memory->m_KeyCache.IsNull());
    EXPECT_EQ(plain.At(1.0f)[0], 4.0f);
    EXPECT_EQ(plain.memory->m_ReadOffset, 0u);
}

TEST(ClipEvaluation, DenseFramesInterpolateAndHoldTheEnds)
{
    TestClip test({}, 0, TenFrames(), {});
    struct Case
    {
        float time;
        float expected;
    };
    const Case cases[] = {
        {0.05f, 2.5f},          // frames 1 and 2, fraction 0.5
        {8.5f / 30.0f, 72.5f},  // frames 8 and 9, the last pair
        {0.3f, 81.0f},          // frame 9 exactly
        {0.0f, 0.0f},           // frame 0 exactly
        {1.0f, 81.0f},          // frame 9
        {-0.01f, -0.3f},        // frames 0 and 1, fraction -0.3
        {-0.1f, 0.0f},          // frame 0
        {100.0f, 81.0f},        {-1e30f, 0.0f}, {1e30f, 81.0f},
        {std::numeric_limits<float>::infinity(), 81.0f},
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(EvaluateDenseClipAtIndex(test.Get().m_DenseClip, 0, c.time), c.expected, 1e-4f) << c.time;
        float value = -1.0f;
        EvaluateDenseClip(test.Get().m_DenseClip, c.time, &value);
        EXPECT_NEAR(value, c.expected, 1e-4f) << c.time;
    }
}

// At a whole frame the fraction is +0, so a first frame of -0 gives -0 + 0 (b - a): +0, at the
// times +0 and -0 alike; just past it the fraction is tiny and positive.
TEST(ClipEvaluation, AWholeFrameWeighsTheNextByPlusZero)
{
    TestClip test({}, 0, DenseSpec{2, 1, 30.0f, 0.0f, {-0.0f, 1.0f}}, {});
    const float tiny = 1e-30f;
    const float cases[][2] = {{0.0f, -0.0f + 0.0f * (1.0f - -0.0f)}, {-0.0f, -0.0f + 0.0f * (1.0f - -0.0f)}, {tiny, -0.0f + (tiny * 30.0f) * 1.0f}};
    for (const auto& c : cases)
    {
        float value = -1.0f;
        EvaluateDenseClip(test.Get().m_DenseClip, c[0], &value);
        EXPECT_EQ(value, c[1]) << c[0];
        EXPECT_EQ(std::signbit(value), std::signbit(c[1])) << c[0];
    }
}

// A range of dense curves (four at a time, then one by one) and the same range weighted into a
// running sum give, value by value, the interpolation and the sum written out by hand.
TEST(ClipEvaluation, DenseRangesSampleAndSumEachCurveAsOne)
{
    DenseSpec dense{3, 9, 10.0f, 0.0f, {}}; // three frames of nine curves at 10 a second
    for (int k = 0; k < 27; ++k)
        dense.samples.push_back(std::sin(0.7f * float(k / 9) + 1.1f * float(k % 9)) * float(k % 9 + 1));
    TestClip test({}, 0, dense, {});
    const DenseClip& clip = test.Get().m_DenseClip;
    const float time = 0.137f; // frames 1 and 2
    const float fraction = time * 10.0f - 1.0f;
    for (uint32_t count : {3u, 4u, 7u})
    {
        const uint32_t first = 2;
        std::vector<float> values(count), sum(count);
        EvaluateDenseClipRange(clip, time, first, count, values.data());
        AddWeightedDenseClipRange(clip, time, first, count, 0.3f, true, sum.data());
        AddWeightedDenseClipRange(clip, time, first, count, 0.7f, false, sum.data());
        for (uint32_t j = 0; j < count; ++j)
        {
            const float a = dense.samples[9 + first + j], b = dense.samples[18 + first + j];
            const float v = a + fraction * (b - a);
            EXPECT_NEAR(values[j], v, 1e-5f) << count << " curves, curve " << j;
            // The sum is the slots' blend: 0 + 0.3 v, then + 0.7 v, bit for bit.
            float expected = 0.0f + 0.3f * values[j];
            expected += 0.7f * values[j];
            EXPECT_EQ(sum[j], expected) << count << " curves, curve " << j;
        }
    }
}

// Clips come from downloaded data: each malformed stream ends where it goes wrong, the curves
// keep the keys read before, and nothing is read past the stream's words.
TEST(ClipEvaluation, MalformedStreamsEndWithoutReadingPastThem)
{
    const std::vector<StreamFrame> good = {{0.0f, {{0, {0, 0, 1, 1}}, {1, {0, 0, 0, 2}}}}, {1.0f, {{1, {0, 0, 1, 3}}}}};
    const std::vector<uint32_t> goodWords = WriteKeyStream(good);
    const std::vector<StreamFrame> next = {{2.0f, {{0, {0, 0, 0, 50}}, {1, {0, 0, 0, 60}}}}};
    std::vector<uint32_t> nextWords = WriteKeyStream(next);

    struct Case
    {
        const char* what;
        std::vector<uint32_t> tail; // words after the good frames
    };
    std::vector<uint32_t> noKeys = nextWords;
    noKeys[1] = 0;
    std::vector<uint32_t> badCurve = nextWords;
    badCurve[2 + 5] = 2; // the second key names curve 2 of 2
    std::vector<uint32_t> hugeCurve = nextWords;
    hugeCurve[2] = 0xFFFFFFFFu;
    std::vector<uint32_t> tooManyKeys = nextWords;
    tooManyKeys[1] = 3;
    std::vector<uint32_t> hugeKeyCount = nextWords;
    hugeKeyCount[1] = 0x40000000u;
    std::vector<uint32_t> cut = nextWords;
    cut.pop_back();
    const Case cases[] = {
        {"a frame without keys", noKeys},
        {"a curve index past the streamed count", badCurve},
        {"a huge curve index", hugeCurve},
        {"keys past the end", tooManyKeys},
        {"a key count that overflows", hugeKeyCount},
        {"a frame cut short", cut},
        {"a lone time word", {nextWords[0]}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<uint32_t> words = goodWords;
        words.insert(words.end(), c.tail.begin(), c.tail.end());
        TestClip test(words, 2, DenseSpec(), {});
        ClipRun run(test.Get(), 2);
        const float times[] = {2.5f, 0.5f, 5.0f, 1.5f};
        for (float time : times)
        {
            const float* values = run.At(time);
            EXPECT_NEAR(values[0], StreamValue(good, 0, time), 1e-5f) << time;
            EXPECT_NEAR(values[1], StreamValue(good, 1, time), 1e-5f) << time;
        }
        EXPECT_EQ(run.memory->m_ReadOffset, goodWords.size() * 4);
    }
    // The well-formed stream reads its last frame too.
    std::vector<uint32_t> words = goodWords;
    words.insert(words.end(), nextWords.begin(), nextWords.end());
    TestClip whole(words, 2, DenseSpec(), {});
    ClipRun run(whole.Get(), 2);
    EXPECT_FLOAT_EQ(run.At(2.5f)[1], 60.0f);
}

TEST(ClipEvaluation, DenseAndConstantPartsShortOfTheirCountsGiveZero)
{
    struct Case
    {
        const char* what;
        int32_t frameCount;
        size_t samples;
    };
    const Case cases[] = {
        {"samples fewer than frames x curves", 10, 19},
        {"no frame", 0, 20},
        {"a negative frame count", -3, 20},
        {"frames x curves past 32 bits", 0x7FFFFFFF, 20},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        DenseSpec dense;
        dense.frameCount = c.frameCount;
        dense.curveCount = 2;
        dense.samples.assign(c.samples, 5.0f);
        TestClip test({}, 0, dense, {});
        ClipRun run(test.Get(), 2);
        const float* values = run.At(0.4f);
        EXPECT_EQ(values[0], 0.0f);
        EXPECT_EQ(values[1], 0.0f);
        EXPECT_EQ(EvaluateDenseClipAtIndex(test.Get().m_DenseClip, 1, 0.4f), 0.0f);
    }
    // Asking for more constants than are stored copies those stored.
    TestClip constants({}, 0, DenseSpec(), {1.0f, 2.0f});
    ClipRun run(constants.Get(), 4);
    EXPECT_EQ(run.memory->m_ConstantCount, 4u);
    const float* values = run.At(0.0f);
    EXPECT_EQ(values[0], 1.0f);
    EXPECT_EQ(values[1], 2.0f);
    EXPECT_EQ(values[2], 0.0f);
    EXPECT_EQ(values[3], 0.0f);
}
