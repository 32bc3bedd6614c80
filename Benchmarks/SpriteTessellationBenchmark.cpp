// The outlines of a 640 x 640 texture of 128 x 128 one-pixel dots five pixels apart, traced and
// simplified as a tight sprite mesh makes them, triangulated by TriangulateOutlines (which
// tessellates groups of overlapping outlines one by one), beside the same outlines handed to the
// tessellator as one polygon with the same winding rule. The first run checks that both cover the
// outlines with the same number of triangle corners.
#include "Sprites/SpriteOutline.h"

#include "Foundation/Math/Color.h"

#include <GL/glu.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <vector>

namespace
{
constexpr int kDotsTextureSide = 640;

OutlinePathArray& DotOutlines()
{
    static OutlinePathArray s_Paths = [] {
        std::vector<ColorRGBA32> pixels(size_t(kDotsTextureSide) * kDotsTextureSide, ColorRGBA32{0, 0, 0, 0});
        for (int y = 2; y < kDotsTextureSide; y += 5)
            for (int x = 2; x < kDotsTextureSide; x += 5)
                pixels[size_t(y) * kDotsTextureSide + size_t(x)] = ColorRGBA32{255, 255, 255, 255};
        SpriteOutlineGenerator generator;
        const float netArea = generator.Generate(pixels.data(), kDotsTextureSide, kDotsTextureSide, true, 0, true, 1, 1.0f);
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
} // namespace
