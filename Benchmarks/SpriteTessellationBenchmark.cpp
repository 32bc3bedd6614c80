// The outlines of a 640 x 640 texture of 128 x 128 one-pixel dots five pixels apart, traced and
// simplified as a tight sprite mesh makes them, triangulated by TriangulateOutlines (which
// tessellates groups of overlapping outlines one by one), beside the same work in plain calls:
// each outline's box, the overlapping boxes grouped by a sweep, each group one polygon of the
// library's tessellator with the same winding rule, and the corners welded by a hash of their
// cells. The first run checks that both cover the outlines with the same number of triangle
// corners. The outlines handed to the tessellator as one polygon stay as a second reference.
// The tracing itself is measured beside one plain pass over the pixels.
#include "Sprites/SpriteOutline.h"

#include "Foundation/Math/Color.h"

#include <GL/glu.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstdint>
#include <deque>
#include <numeric>
#include <unordered_map>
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
    // The welded corners (by hand): each cell's vertex number, and the triangles' indices.
    std::unordered_map<uint64_t, uint32_t> welded;
    std::vector<uint32_t> indices;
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

// A corner handed out: counted, and welded to the first vertex of its 0.00001 cell.
void GLAPIENTRY RawWeldVertex(void* vertexData, void* data)
{
    RawTessellation& raw = *static_cast<RawTessellation*>(data);
    const GLdouble* vertex = static_cast<const GLdouble*>(vertexData);
    const uint64_t cell = (uint64_t(uint32_t(int32_t(std::floor(vertex[0] * 1e5)))) << 32) |
                          uint32_t(int32_t(std::floor(vertex[1] * 1e5)));
    const auto [slot, added] = raw.welded.emplace(cell, uint32_t(raw.welded.size()));
    raw.indices.push_back(slot->second);
    (void)added;
    ++raw.corners;
}

// A tessellator with the counting callbacks (welding the corners when `weld` is set), the
// non-zero winding rule and the plane's normal.
GLUtesselator* NewCountingTessellator(bool weld)
{
    GLUtesselator* tess = gluNewTess();
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(&RawTessBegin));
    gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<_GLUfuncptr>(&RawTessEnd));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(&RawTessEdgeFlag));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, weld ? reinterpret_cast<_GLUfuncptr>(&RawWeldVertex)
                                                     : reinterpret_cast<_GLUfuncptr>(&RawTessVertex));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&RawTessCombine));
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    gluTessNormal(tess, 0.0, 0.0, 1.0);
    return tess;
}

// One contour of the points, each stored where the tessellator can keep pointing at it.
void FeedContour(GLUtesselator* tess, RawTessellation& raw, const OutlinePointArray& points)
{
    gluTessBeginContour(tess);
    for (const OutlinePoint& p : points)
    {
        GLdouble* vertex = raw.storage.emplace_back();
        vertex[0] = p.x;
        vertex[1] = p.y;
        vertex[2] = 0.0;
        gluTessVertex(tess, vertex, vertex);
    }
    gluTessEndContour(tess);
}

// Every outline as one contour of one polygon: the triangle corners the tessellator hands out.
size_t TessellateAsOnePolygon(const OutlinePathArray& paths)
{
    RawTessellation raw;
    GLUtesselator* tess = NewCountingTessellator(false);
    gluTessBeginPolygon(tess, &raw);
    for (const OutlinePath& path : paths)
    {
        OutlinePointArray copy = path.points;
        RemoveCollinearPoints(copy);
        if (!copy.empty())
            FeedContour(tess, raw, copy);
    }
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
    return raw.corners;
}

// The engine's work in plain calls: the outlines without collinear points and their boxes,
// groups of overlapping boxes (a sweep along x over the boxes sorted by their left edge, joined
// in a union-find), each group tessellated as one polygon, every corner welded to the first
// vertex of its 0.00001 cell. Returns the triangle corners.
size_t TessellateGroupsByHand(const OutlinePathArray& paths, RawTessellation& raw)
{
    struct Box
    {
        OutlinePointArray points;
        float minX, maxX, minY, maxY;
    };
    std::vector<Box> boxes;
    boxes.reserve(paths.size());
    for (const OutlinePath& path : paths)
    {
        OutlinePointArray points = path.points;
        RemoveCollinearPoints(points);
        if (points.empty())
            continue;
        const auto byX = [](const OutlinePoint& a, const OutlinePoint& b) { return a.x < b.x; };
        const auto byY = [](const OutlinePoint& a, const OutlinePoint& b) { return a.y < b.y; };
        const auto [left, right] = std::minmax_element(points.begin(), points.end(), byX);
        const auto [bottom, top] = std::minmax_element(points.begin(), points.end(), byY);
        boxes.push_back(Box{std::move(points), left->x, right->x, bottom->y, top->y});
    }
    std::vector<int> order(boxes.size()), parent(boxes.size());
    std::iota(order.begin(), order.end(), 0);
    std::iota(parent.begin(), parent.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return boxes[size_t(a)].minX < boxes[size_t(b)].minX; });
    auto root = [&](int i) {
        while (parent[size_t(i)] != i)
            i = parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
        return i;
    };
    std::vector<int> open;
    for (int i : order)
    {
        const Box& box = boxes[size_t(i)];
        open.erase(std::remove_if(open.begin(), open.end(), [&](int o) { return boxes[size_t(o)].maxX < box.minX; }), open.end());
        for (int o : open)
            if (boxes[size_t(o)].minY <= box.maxY && box.minY <= boxes[size_t(o)].maxY)
                parent[size_t(root(o))] = root(i);
        open.push_back(i);
    }
    std::unordered_map<int, std::vector<int>> groups;
    for (size_t i = 0; i < boxes.size(); ++i)
        groups[root(int(i))].push_back(int(i));

    GLUtesselator* tess = NewCountingTessellator(true);
    for (const auto& group : groups)
    {
        gluTessBeginPolygon(tess, &raw);
        for (int member : group.second)
            FeedContour(tess, raw, boxes[size_t(member)].points);
        gluTessEndPolygon(tess);
    }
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

void BM_RawGroupsTessellatedAndWelded(benchmark::State& state)
{
    const OutlinePathArray& paths = DotOutlines();
    {
        RawTessellation raw;
        OutlineVertexArray vertices;
        OutlineTriangleArray indices;
        const size_t corners = TessellateGroupsByHand(paths, raw);
        if (!TriangulateOutlines(paths, vertices, indices) || indices.size() != corners - corners % 3)
        {
            std::fprintf(stderr, "triangulation differs: %zu corners, %zu by hand\n", indices.size(), corners);
            return state.SkipWithError("triangulation differs");
        }
    }
    for (auto _ : state)
    {
        RawTessellation raw;
        benchmark::DoNotOptimize(TessellateGroupsByHand(paths, raw));
    }
}
BENCHMARK(BM_RawGroupsTessellatedAndWelded)->Unit(benchmark::kMillisecond);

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
