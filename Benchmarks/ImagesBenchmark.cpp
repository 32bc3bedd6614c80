// The CPU image and vertex routines beside plain scalar loops doing the same work: a full mip chain
// of a 1024x1024 RGBA32 image, an RGB565 to BGRA32 conversion of 1024x1024 pixels, and the batch
// transform of 10,000 vertices (position, normal, UV in one stream).
#include "Foundation/Math/BatchVertexTransform.h"
#include "Foundation/Math/Matrix4x4.h"
#include "Images/ImageBuffer.h"
#include "Images/MipMaps.h"
#include "Images/TextureFormat.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace
{
// Pairs each library routine with a hand-written loop that is fed the same seeded data, so the two
// times of a pair can be compared directly. Buffers and inputs are built before the timed loop,
// which leaves only the work itself in the measurement. DoNotOptimize on the output keeps the
// compiler from dropping work whose result is never read. Throughput is set after the loop from
// the iteration count, with the same formula on both sides of a pair.
const int kSide = 1024;

std::vector<uint8_t> RandomBytes(size_t count)
{
    // The fixed seed gives both benchmarks of a pair identical bytes, and repeats them from run to
    // run.
    std::mt19937 random(42);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& b : bytes)
        b = uint8_t(random());
    return bytes;
}

void BM_BuildMipMaps_RGBA32_1024(benchmark::State& state)
{
    // The buffer has room for every level, because the smaller ones are written behind the top
    // level in the same allocation.
    std::vector<uint8_t> chain = RandomBytes(size_t(CalculateFullMipChainSize(kSide, kSide, kTexFormatRGBA32)));
    for (auto _ : state)
    {
        BuildMipMaps(chain.data(), kSide, kSide, 1, kTexFormatRGBA32);
        benchmark::DoNotOptimize(chain.data());
    }
    // Only the top level is counted, 1024 * 1024 * 4 = 4,194,304 bytes an iteration, although the
    // lower levels are written too. The plain loop counts the same way, so the rates stay
    // comparable.
    state.SetBytesProcessed(state.iterations() * int64_t(kSide) * kSide * 4);
}

// Each level from the one above: the mean of every 2x2 block, pairs first.
void BM_BuildMipMaps_PlainLoop(benchmark::State& state)
{
    std::vector<uint8_t> chain = RandomBytes(size_t(CalculateFullMipChainSize(kSide, kSide, kTexFormatRGBA32)));
    for (auto _ : state)
    {
        uint8_t* level = chain.data();
        // Ten passes, from w = 1024 down to w = 2, the last writing the 1x1 level. Halving w for
        // both sides relies on kSide being a power of two and the image being square.
        for (int w = kSide; w > 1; w /= 2)
        {
            // Levels are packed without gaps: the 512x512 level starts 4,194,304 bytes after the
            // top one.
            uint8_t* next = level + size_t(w) * size_t(w) * 4;
            const int h = w / 2;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < h; ++x)
                    for (int b = 0; b < 4; ++b)
                    {
                        // Points at channel b of the block's top-left pixel; a[4] is the same
                        // channel one pixel to the right, and c is one row below.
                        const uint8_t* a = level + (size_t(2 * y) * size_t(w) + size_t(2 * x)) * 4 + b;
                        const uint8_t* c = a + size_t(w) * 4;
                        // Each of the three halvings rounds down, so the result can be below the
                        // true mean: 1, 2 over 2, 3 gives 1 and 2, then 1, where the exact mean is
                        // 2.
                        next[(size_t(y) * size_t(h) + size_t(x)) * 4 + b] = uint8_t((((a[0] + a[4]) >> 1) + ((c[0] + c[4]) >> 1)) >> 1);
                    }
            level = next;
        }
        benchmark::DoNotOptimize(chain.data());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kSide) * kSide * 4);
}

void BM_Blit_RGB565_to_BGRA32(benchmark::State& state)
{
    std::vector<uint8_t> source = RandomBytes(size_t(kSide) * kSide * 2);
    std::vector<uint8_t> destination(size_t(kSide) * kSide * 4);
    const ImageBuffer from(kSide, kSide, kSide * 2, kTexFormatRGB565, source.data());
    const ImageBuffer to(kSide, kSide, kSide * 4, kTexFormatBGRA32, destination.data());
    for (auto _ : state)
    {
        ImageBuffer::BlitImage(to, from, kBlitCopy);
        benchmark::DoNotOptimize(destination.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kSide) * kSide);
}

void BM_Blit_RGB565_to_BGRA32_PlainLoop(benchmark::State& state)
{
    std::vector<uint8_t> source = RandomBytes(size_t(kSide) * kSide * 2);
    std::vector<uint8_t> destination(size_t(kSide) * kSide * 4);
    for (auto _ : state)
    {
        for (size_t i = 0; i < size_t(kSide) * kSide; ++i)
        {
            // Joining the two bytes low byte first makes the value independent of the host's byte
            // order.
            const uint32_t p = uint32_t(source[2 * i]) | uint32_t(source[2 * i + 1]) << 8;
            uint8_t* out = &destination[4 * i];
            // Blue sits in the low five bits. The shifts leave the low bits zero, so a white pixel
            // becomes 248, 252, 248 rather than 255 throughout.
            out[0] = uint8_t((p & 31) << 3);
            out[1] = uint8_t(((p >> 5) & 63) << 2);
            out[2] = uint8_t(((p >> 11) & 31) << 3);
            out[3] = 255;
        }
        benchmark::DoNotOptimize(destination.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kSide) * kSide);
}

const int kVertices = 10000;
const int kStride = 32; // position, normal, UV

struct BatchInput
{
    std::vector<float> vertices;
    Matrix4x4f matrix;
    // The stride is in bytes, hence the division by 4: 10,000 * 32 / 4 = 80,000 floats, eight to a
    // vertex.
    BatchInput() : vertices(size_t(kVertices) * kStride / 4)
    {
        // Each benchmark builds its own BatchInput, and the fixed seed makes their vertices and
        // matrices equal.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> value(-1.0f, 1.0f);
        for (float& v : vertices)
            v = value(random);
        for (float& e : matrix.m_Data)
            e = value(random);
    }
};

void BM_TransformVerticesForBatch_10000(benchmark::State& state)
{
    BatchInput input;
    std::vector<uint8_t> out(size_t(kVertices) * kStride);
    const uint8_t* base = reinterpret_cast<const uint8_t*>(input.vertices.data());
    for (auto _ : state)
    {
        // The normal starts 12 bytes in, after three floats, and the UV 24 bytes in. The null
        // entries stand for channels this vertex layout does not have.
        TransformVerticesForBatch({base, kStride}, {base + 12, kStride}, {nullptr, 0}, {base + 24, kStride}, {nullptr, 0},
                                  {nullptr, 0}, out.data(), input.matrix, kVertices, false);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}

void BM_TransformVerticesForBatch_PlainLoop(benchmark::State& state)
{
    BatchInput input;
    std::vector<float> out(size_t(kVertices) * kStride / 4);
    const float* m = input.matrix.m_Data;
    for (auto _ : state)
    {
        for (int i = 0; i < kVertices; ++i)
        {
            const float* v = &input.vertices[size_t(i) * 8];
            float* o = &out[size_t(i) * 8];
            for (int r = 0; r < 3; ++r)
            {
                // The matrix is stored by columns, with the translation in elements 12 to 14. The
                // brackets fix the order of the additions, which affects the last bits of a float
                // sum.
                o[r] = ((m[12 + r] + m[r] * v[0]) + m[4 + r] * v[1]) + m[8 + r] * v[2];
                // Normals are directions, so the translation is left out; the result is not
                // normalised.
                o[3 + r] = (m[r] * v[3] + m[4 + r] * v[4]) + m[8 + r] * v[5];
            }
            o[6] = v[6];
            o[7] = v[7];
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}
} // namespace

BENCHMARK(BM_BuildMipMaps_RGBA32_1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildMipMaps_PlainLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Blit_RGB565_to_BGRA32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Blit_RGB565_to_BGRA32_PlainLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransformVerticesForBatch_10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TransformVerticesForBatch_PlainLoop)->Unit(benchmark::kMicrosecond);
