// The corners of one chunk of 5,333 billboards (rotation, size, colour, normals facing the
// camera, a 2 × 2 texture sheet) built by the particle renderer's quad builder from a particle
// set and its render data, beside a plain loop over an array of structures writing the same
// 52-byte vertices with the same arithmetic. The ratio is the cost of the builder's structure of
// arrays, its per-draw settings and its mode and sheet handling.
#include <benchmark/benchmark.h>

#include "Particles/ParticleQuads.h"
#include "Particles/ParticleRenderData.h"
#include "Particles/ParticleSystemParticles.h"
#include "Particles/ParticleSystemRenderer.h"

#include <cmath>
#include <vector>

namespace
{
// Both loops handle exactly one full chunk, so each writes 4 × 5,333 = 21,332 vertices a pass.
const uint32_t kQuadBenchCount = kMaxParticlesPerChunk;

// Rows of 73 with 0.1 between neighbours, at depths 5 to 15 down negative z. Particle 100 lies at
// (2.7, 0.1, -6).
Vector3f QuadBenchPosition(uint32_t i)
{
    return Vector3f{float(i % 73) * 0.1f, float(i / 73) * 0.1f, -5.0f - float(i % 11)};
}

// The render data points into this struct's own vectors, so they must not be resized, nor the
// struct copied, once the constructor has run.
struct QuadBenchData
{
    ParticleSystemParticles ps;
    std::vector<ColorRGBA32> colors;
    std::vector<float> sizes;
    std::vector<float> sheet;
    ParticleRenderData data;
    QuadBenchData() : colors(kQuadBenchCount), sizes(kQuadBenchCount), sheet(kQuadBenchCount)
    {
        ps.SetParticleCount(kQuadBenchCount);
        for (uint32_t i = 0; i < kQuadBenchCount; ++i)
        {
            ps.position[i] = QuadBenchPosition(i);
            ps.rotation[i] = float(i % 360) * 0.0174533f;
            sizes[i] = 0.5f + float(i % 5) * 0.1f;
            // The bytes wrap at 256: particle 100 gets red 100 and green 300 - 256 = 44.
            colors[i] = ColorRGBA32{uint8_t(i), uint8_t(i * 3), 200, 255};
            // Stays below 1 (at most 0.9801), so a sheet of four tiles never gives a tile index
            // above 3.
            sheet[i] = float(i % 100) * 0.0099f;
        }
        data.colors = colors.data();
        data.sizes = sizes.data();
        data.sheetPositions = sheet.data();
        data.capacity = kQuadBenchCount;
    }
};

void BM_RendererQuads(benchmark::State& state)
{
    QuadBenchData bench;
    ParticleQuadStyle style;
    style.tilesX = style.tilesY = 2;
    style.maxParticleSize = 100.0f;
    ParticleQuadCamera camera;
    Matrix4x4f identity;
    identity.SetIdentity();
    ParticleQuadSettings settings;
    // Made once ahead of the timed loop, which therefore measures the corner building alone.
    MakeParticleQuadSettings(settings, style, camera, identity, identity);
    std::vector<ParticleQuadVertex> out(4 * kQuadBenchCount);
    for (auto _ : state)
    {
        BuildParticleQuads(bench.ps, bench.data, settings, 0, kQuadBenchCount, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.counters["particles"] = kQuadBenchCount;
}

struct PlainQuadParticle
{
    Vector3f position;
    float rotation, size, sheet;
    ColorRGBA32 color;
};

void BM_PlainQuadLoop(benchmark::State& state)
{
    std::vector<PlainQuadParticle> particles(kQuadBenchCount);
    // The same values as QuadBenchData's; a change to one must be made in the other, or the ratio
    // compares different work.
    for (uint32_t i = 0; i < kQuadBenchCount; ++i)
        particles[i] = {QuadBenchPosition(i), float(i % 360) * 0.0174533f, 0.5f + float(i % 5) * 0.1f, float(i % 100) * 0.0099f,
                        ColorRGBA32{uint8_t(i), uint8_t(i * 3), 200, 255}};
    std::vector<ParticleQuadVertex> out(4 * kQuadBenchCount);
    const float limit = 100.0f / 1000.0f;
    for (auto _ : state)
    {
        ParticleQuadVertex* v = out.data();
        for (const PlainQuadParticle& p : particles)
        {
            // The size is capped in proportion to depth, then halved. Particle 44 has size 0.9 at
            // depth 5, so the cap of 0.5 wins and h is 0.25; from depth 9 on nothing is capped.
            const float h = std::min(p.size, -p.position.z * limit) * 0.5f;
            const float s = std::sin(p.rotation), k = std::cos(p.rotation);
            // One sine and cosine serve all four corners, as opposite ones are mirrored. At
            // rotation 0 these are (-1, 1) and (1, 1), the upper left and upper right.
            const Vector3f d1{s - k, s + k, 0.0f}, d2{s + k, k - s, 0.0f};
            const float f = p.sheet * 4.0f;
            // The whole part picks the tile and the fraction blends towards the next, with rows
            // counted from the top. Particle 50 has sheet 0.495, so f is 1.98: tile 1 at (0.5,
            // 0.5), blended 0.98 towards tile 2 at (0, 0). After tile 3, v1 is -0.5, which a
            // repeating texture reads as tile 0.
            const uint32_t t = uint32_t(f);
            const float blend = f - float(t);
            const float u0 = float(t % 2) * 0.5f, v0 = 0.5f - float(t / 2) * 0.5f;
            const float u1 = float((t + 1) % 2) * 0.5f, v1 = 0.5f - float((t + 1) / 2) * 0.5f;
            const Vector3f corners[4] = {p.position + d1 * h, p.position + d2 * h, p.position - d1 * h, p.position - d2 * h};
            const float us[4] = {u0, u0 + 0.5f, u0 + 0.5f, u0}, vs[4] = {v0 + 0.5f, v0 + 0.5f, v0, v0};
            const float nus[4] = {u1, u1 + 0.5f, u1 + 0.5f, u1}, nvs[4] = {v1 + 0.5f, v1 + 0.5f, v1, v1};
            for (int c = 0; c < 4; ++c, ++v)
            {
                v->position = corners[c];
                v->normal = Vector3f{0, 0, 1};
                v->color = p.color;
                v->uv[0] = us[c];
                v->uv[1] = vs[c];
                // The tangent carries the next tile's coordinates and the blend weight, not a
                // direction.
                v->tangent[0] = nus[c];
                v->tangent[1] = nvs[c];
                v->tangent[2] = blend;
                v->tangent[3] = 0.0f;
            }
        }
        benchmark::DoNotOptimize(out.data());
        // Makes the vertex writes count as observed, so the compiler cannot drop them.
        benchmark::ClobberMemory();
    }
    state.counters["particles"] = kQuadBenchCount;
}
} // namespace

BENCHMARK(BM_RendererQuads);
BENCHMARK(BM_PlainQuadLoop);
// Defines main, so no other source linked into this program may define it.
BENCHMARK_MAIN();
