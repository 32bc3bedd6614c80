// The outlines of a 640 x 640 texture of 128 x 128 one-pixel dots five pixels apart, traced and
// simplified as a tight sprite mesh makes them, triangulated by TriangulateOutlines (which
// tessellates groups of overlapping outlines one by one), beside the same outlines handed to the
// tessellator as one polygon with the same winding rule. The first run checks that both cover the
// outlines with the same number of triangle corners. The tracing itself is measured beside one
// plain pass over the pixels.
#include "Sprites/SpriteOutline.h"

#include "Foundation/Math/Color.h"

#include <GL/glu.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstdint>
#include <deque>
#include <vector>

namespace
{
constexpr int kDotsTextureSide = 640;

// Built by a plain function, not an immediately called lambda: gcc would first try to run the
// lambda (implicitly constexpr) at compile time and spend seconds building the data there
// before giving up.
std::vector<ColorRGBA32> MakeDotPixels()
{
    std::vector<ColorRGBA32> pixels(size_t(kDotsTextureSide) * kDotsTextureSide, ColorRGBA32{0, 0, 0, 0});
    for (int y = 2; y < kDotsTextureSide; y += 5)
        for (int x = 2; x < kDotsTextureSide; x += 5)
            pixels[size_t(y) * kDotsTextureSide + size_t(x)] = ColorRGBA32{255, 255, 255, 255};
    return pixels;
}

const std::vector<ColorRGBA32>& DotPixels()
{
    static const std::vector<ColorRGBA32> s_Pixels = MakeDotPixels();
    return s_Pixels;
}

// The dots traced, simplified and rounded as a tight sprite mesh makes them.
OutlinePathArray TraceDots(SpriteOutlineGenerator& generator)
{
    const float netArea = generator.Generate(DotPixels().data(), kDotsTextureSide, kDotsTextureSide, true, 0, true, 1, 1.0f);
    OutlinePathArray paths = generator.GetPaths();
    const float detail = SpriteOutlineGenerator::ComputeAutoDetail(paths, netArea);
    for (OutlinePath& path : paths)
    {
        path.Simplify(detail);
        for (OutlinePoint& point : path.points)
        {
            point.x = std::floor(point.x + 0.5f);
            point.y = std::floor(point.y + 0.5f);
        }
    }
    return paths;
}

OutlinePathArray& DotOutlines()
{
    static OutlinePathArray s_Paths = [] {
        SpriteOutlineGenerator generator;
        return TraceDots(generator);
    }();
    return s_Paths;
}

struct RawTessellation
{
    std::deque<GLdouble[3]> storage;
    size_t corners = 0;
};

void GLAPIENTRY RawTessBegin(GLenum, void*) {}
void GLAPIENTRY RawTessEnd(void*) {}
void GLAPIENTRY RawTessEdgeFlag(GLboolean, void*) {}
void GLAPIENTRY RawTessVertex(void*, void* data) { ++static_cast<RawTessellation*>(data)->corners; }
void GLAPIENTRY RawTessCombine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* data)
{
    GLdouble* vertex = static_cast<RawTessellation*>(data)->storage.emplace_back();
    vertex[0] = coords[0];
    vertex[1] = coords[1];
    vertex[2] = 0.0;
    *out = vertex;
}

// Every outline as one contour of one polygon: the triangle corners the tessellator hands out.
size_t TessellateAsOnePolygon(const OutlinePathArray& paths)
{
    RawTessellation raw;
    GLUtesselator* tess = gluNewTess();
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(&RawTessBegin));
    gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<_GLUfuncptr>(&RawTessEnd));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(&RawTessEdgeFlag));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(&RawTessVertex));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&RawTessCombine));
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    gluTessNormal(tess, 0.0, 0.0, 1.0);
    gluTessBeginPolygon(tess, &raw);
    for (const OutlinePath& path : paths)
    {
        OutlinePointArray copy = path.points;
        RemoveCollinearPoints(copy);
        if (copy.empty())
            continue;
        gluTessBeginContour(tess);
        for (const OutlinePoint& p : copy)
        {
            GLdouble* vertex = raw.storage.emplace_back();
            vertex[0] = p.x;
            vertex[1] = p.y;
            vertex[2] = 0.0;
            gluTessVertex(tess, vertex, vertex);
        }
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
    return raw.corners;
}

void BM_TriangulateDotOutlines(benchmark::State& state)
{
    const OutlinePathArray& paths = DotOutlines();
    OutlineVertexArray vertices;
    OutlineTriangleArray indices;
    static bool s_Checked = false;
    if (!s_Checked)
    {
        s_Checked = true;
        const size_t raw = TessellateAsOnePolygon(paths);
        if (!TriangulateOutlines(paths, vertices, indices) || indices.size() != raw - raw % 3)
        {
            std::fprintf(stderr, "triangulation differs: %zu corners, %zu as one polygon\n", indices.size(), raw);
            state.SkipWithError("triangulation differs");
            return;
        }
    }
    for (auto _ : state)
    {
        TriangulateOutlines(paths, vertices, indices);
        benchmark::DoNotOptimize(indices.data());
    }
    state.counters["vertices"] = double(vertices.size());
}
BENCHMARK(BM_TriangulateDotOutlines)->Unit(benchmark::kMillisecond);

void BM_RawTessellatorOnePolygon(benchmark::State& state)
{
    const OutlinePathArray& paths = DotOutlines();
    for (auto _ : state)
        benchmark::DoNotOptimize(TessellateAsOnePolygon(paths));
}
BENCHMARK(BM_RawTessellatorOnePolygon)->Unit(benchmark::kMillisecond);

// Tracing the dots into outlines, beside one plain pass over the same pixels that marks the
// opaque ones in a bit per pixel (the least any tracer reads).
void BM_TraceDotOutlines(benchmark::State& state)
{
    for (auto _ : state)
    {
        SpriteOutlineGenerator generator;
        OutlinePathArray paths = TraceDots(generator);
        benchmark::DoNotOptimize(paths.data());
    }
    state.counters["outlines"] = double(DotOutlines().size());
}
BENCHMARK(BM_TraceDotOutlines)->Unit(benchmark::kMillisecond);

void BM_RawOpaquePixelScan(benchmark::State& state)
{
    const std::vector<ColorRGBA32>& pixels = DotPixels();
    std::vector<uint64_t> bits((pixels.size() + 63) / 64);
    for (auto _ : state)
    {
        std::fill(bits.begin(), bits.end(), 0);
        for (size_t i = 0; i < pixels.size(); ++i)
            bits[i / 64] |= uint64_t(pixels[i].a > 0) << (i % 64);
        benchmark::DoNotOptimize(bits.data());
    }
}
BENCHMARK(BM_RawOpaquePixelScan)->Unit(benchmark::kMillisecond);
} // namespace
