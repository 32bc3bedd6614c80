// The halo strip for 3,000 halos (21 vertices each) beside a plain loop that writes the same
// vertices from the same view-space centres without the tests the strip makes (distance, layer,
// near fade).
#include "Camera/Halo.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace
{
constexpr int kHaloCount = 3000;

struct HaloScene
{
    std::vector<HaloRecord> records;
    Matrix4x4f view;
    std::vector<HaloVertex> vertices = std::vector<HaloVertex>(size_t(kHaloCount) * kHaloStripVertices);

    HaloScene()
    {
        std::mt19937 rng(5);
        std::uniform_real_distribution<float> lateral(-50.0f, 50.0f);
        std::uniform_real_distribution<float> depth(-200.0f, -10.0f);
        std::uniform_real_distribution<float> size(0.5f, 4.0f);
        for (int i = 0; i < kHaloCount; ++i)
        {
            const uint8_t shade = uint8_t(rng());
            records.push_back({{lateral(rng), lateral(rng), depth(rng)}, {shade, shade, 200, 255}, size(rng), i + 1, 1});
        }
        // A camera at (0, 0, 5) looking along -z: every halo is in front of it and drawn.
        view.MakeTranslation({0, 0, -5});
    }
};

HaloScene& Scene()
{
    static HaloScene scene;
    return scene;
}

void BM_WriteHaloStrip(benchmark::State& state)
{
    HaloScene& scene = Scene();
    for (auto _ : state)
    {
        const int written = WriteHaloStrip(scene.records.data(), kHaloCount, scene.view, ~0u, scene.vertices.data());
        benchmark::DoNotOptimize(written);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kHaloCount);
}
BENCHMARK(BM_WriteHaloStrip);

// Baseline: the same 21 vertices per halo from the transformed centre, in straight-line code.
void BM_PlainStripLoop(benchmark::State& state)
{
    HaloScene& scene = Scene();
    for (auto _ : state)
    {
        HaloVertex* o = scene.vertices.data();
        for (const HaloRecord& record : scene.records)
        {
            const Vector3f v = scene.view.MultiplyPoint3(record.position);
            const float r = record.size;
            const ColorRGBA32 color = record.color;
            const HaloVertex c{{v.x, v.y, v.z + 0.333f * r}, color, 0.5f, 0.5f};
            const float l = v.x - r, rr = v.x + r, b = v.y - r, t = v.y + r;
            o[0] = c;
            o[1] = c;
            o[2] = {{l, v.y, v.z}, color, 0.0f, 0.5f};
            o[3] = c;
            o[4] = {{l, b, v.z}, color, 0.0f, 0.0f};
            o[5] = c;
            o[6] = {{v.x, b, v.z}, color, 0.5f, 0.0f};
            o[7] = c;
            o[8] = {{rr, b, v.z}, color, 1.0f, 0.0f};
            o[9] = c;
            o[10] = {{rr, v.y, v.z}, color, 1.0f, 0.5f};
            o[11] = c;
            o[12] = {{rr, t, v.z}, color, 1.0f, 1.0f};
            o[13] = c;
            o[14] = {{v.x, t, v.z}, color, 0.5f, 1.0f};
            o[15] = c;
            o[16] = {{l, t, v.z}, color, 0.0f, 1.0f};
            o[17] = c;
            o[18] = {{l, v.y, v.z}, color, 0.0f, 0.5f};
            o[19] = c;
            o[20] = c;
            o += kHaloStripVertices;
        }
        benchmark::DoNotOptimize(scene.vertices.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kHaloCount);
}
BENCHMARK(BM_PlainStripLoop);
} // namespace

