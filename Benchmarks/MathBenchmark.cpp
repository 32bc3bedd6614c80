// Four-bone skinning and the 4x4 matrix product, each beside a plain scalar
// reference with the same operation order. The kernel runs first check that
// their output equals the reference's bit for bit.
#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/SkinningKernels.h"
#include "TestSupport/MathKernelReference.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <random>
#include <vector>

namespace
{
constexpr int kVertexCount = 100000;
constexpr int kBoneCount = 64;
constexpr int kFloatsPerVertex = 6;  // position and normal
constexpr int kMatrixPairs = 1024;

// Both skinning benchmarks read this one set of inputs. Members initialise in declaration order,
// so source must stay above destination, which takes its size from it: 100,000 vertices * 6 =
// 600,000 floats.
struct SkinData
{
    std::vector<Matrix4x4f> bones = std::vector<Matrix4x4f>(kBoneCount);
    std::vector<float> source = std::vector<float>(size_t(kVertexCount) * kFloatsPerVertex);
    std::vector<BoneInfluence> influences = std::vector<BoneInfluence>(kVertexCount);
    std::vector<float> destination = std::vector<float>(source.size());

    SkinData()
    {
        // The fixed seed gives the same inputs on each run with the same standard library, so
        // timings stay comparable.
        std::mt19937 rng(5);
        std::uniform_real_distribution<float> value(-2.0F, 2.0F);
        // The four weights are drawn independently and not normalised: their sum can lie anywhere
        // from 0 to about 2. The comparison only needs both sides to read the same values.
        std::uniform_real_distribution<float> weight(0.0F, 0.5F);
        // Both bounds are inclusive, so the highest index is 63, the last of the 64 bones.
        std::uniform_int_distribution<int> bone(0, kBoneCount - 1);
        for (Matrix4x4f& m : bones)
            for (float& e : m.m_Data)
                e = value(rng);
        for (float& f : source)
            f = value(rng);
        // A braced list is evaluated left to right, so the draws keep a fixed order: four weights,
        // then four bone indices.
        for (BoneInfluence& in : influences)
            in = {{weight(rng), weight(rng), weight(rng), weight(rng)}, {bone(rng), bone(rng), bone(rng), bone(rng)}};
    }
};

// Built on the first call and then kept. The benchmarks call it ahead of their timed loops, which
// keeps the random fill out of the measurement.
SkinData& Skin()
{
    static SkinData data;
    return data;
}

void SkinWithKernel(SkinData& d, float* out)
{
    // The kernel gets the end of the source instead of a vertex count. No length goes with the
    // influences or the output, so they must hold one entry and six floats per source vertex.
    SkinVerticesNEON::Bones4PositionNormal(d.bones.data(), d.source.data(), d.source.data() + d.source.size(),
                                           d.influences.data(), out);
}

void SkinWithReference(SkinData& d, float* out)
{
    MathReference::SkinVertices(d.bones.data(), d.source.data(), kVertexCount, kFloatsPerVertex, 4, d.influences.data(), out);
}

void BM_Skin4Bones100k_Kernel(benchmark::State& state)
{
    SkinData& d = Skin();
    std::vector<float> expected(d.source.size());
    SkinWithReference(d, expected.data());
    SkinWithKernel(d, d.destination.data());
    // Comparing bytes is stricter than comparing floats: 0.0 and -0.0 would count as different.
    if (std::memcmp(expected.data(), d.destination.data(), expected.size() * sizeof(float)) != 0)
    {
        state.SkipWithError("kernel output differs from the reference");
        return;
    }
    for (auto _ : state)
    {
        SkinWithKernel(d, d.destination.data());
        // Makes the compiler treat the written vertices as observed, so it can't drop the stores
        // as unused.
        benchmark::ClobberMemory();
    }
    // An item is one vertex, so the reported rate is vertices per second.
    state.SetItemsProcessed(state.iterations() * kVertexCount);
    state.SetLabel("bit-equal to reference");
}

void BM_Skin4Bones100k_Reference(benchmark::State& state)
{
    SkinData& d = Skin();
    for (auto _ : state)
    {
        SkinWithReference(d, d.destination.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}

struct MatrixData
{
    std::vector<Matrix4x4f> a = std::vector<Matrix4x4f>(kMatrixPairs);
    std::vector<Matrix4x4f> b = std::vector<Matrix4x4f>(kMatrixPairs);
    std::vector<Matrix4x4f> out = std::vector<Matrix4x4f>(kMatrixPairs);

    MatrixData()
    {
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> value(-2.0F, 2.0F);
        for (int i = 0; i < kMatrixPairs; ++i)
            for (int e = 0; e < 16; ++e)
            {
                // Draws alternate between a and b, so reordering these lines changes both inputs.
                a[i].m_Data[e] = value(rng);
                b[i].m_Data[e] = value(rng);
            }
    }
};

MatrixData& Matrices()
{
    static MatrixData data;
    return data;
}

void BM_Matrix4x4Product_Kernel(benchmark::State& state)
{
    MatrixData& d = Matrices();
    // Every pair is checked before timing starts, and the first mismatch ends the benchmark.
    for (int i = 0; i < kMatrixPairs; ++i)
    {
        Matrix4x4f expected;
        MathReference::MultiplyMatrices4x4(d.a[i], d.b[i], expected);
        MultiplyMatrices4x4NEON(&d.a[i], &d.b[i], &d.out[i]);
        if (std::memcmp(expected.m_Data, d.out[i].m_Data, sizeof(expected.m_Data)) != 0)
        {
            state.SkipWithError("kernel output differs from the reference");
            return;
        }
    }
    for (auto _ : state)
    {
        for (int i = 0; i < kMatrixPairs; ++i)
            MultiplyMatrices4x4NEON(&d.a[i], &d.b[i], &d.out[i]);
        benchmark::ClobberMemory();
    }
    // One iteration multiplies all 1024 pairs: the time shown is for the whole batch, the item
    // rate for single products.
    state.SetItemsProcessed(state.iterations() * kMatrixPairs);
    state.SetLabel("bit-equal to reference");
}

void BM_Matrix4x4Product_Reference(benchmark::State& state)
{
    MatrixData& d = Matrices();
    for (auto _ : state)
    {
        for (int i = 0; i < kMatrixPairs; ++i)
            MathReference::MultiplyMatrices4x4(d.a[i], d.b[i], d.out[i]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kMatrixPairs);
}
}

BENCHMARK(BM_Skin4Bones100k_Kernel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Skin4Bones100k_Reference)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Matrix4x4Product_Kernel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Matrix4x4Product_Reference)->Unit(benchmark::kMicrosecond);
