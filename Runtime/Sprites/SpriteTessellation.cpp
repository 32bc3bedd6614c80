// Triangulation of sprite outlines through the GLU tessellator.
#include "Sprites/SpriteOutline.h"

#include "Sprites/ContourTessellator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <unordered_map>

namespace
{
struct TessellatedContour
{
    OutlinePointArray points;
    float minX, minY, maxX, maxY;
};

int FindContourGroup(std::vector<int>& parent, int i)
{
    while (parent[size_t(i)] != i)
    {
        parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
        i = parent[size_t(i)];
    }
    return i;
}

// Contours in groups whose bounding boxes overlap (touching is not overlapping), each group in
// the order of its first contour and its contours in their own order. A point lies only inside
// contours whose box holds it, so each group can be tessellated alone: the tessellator's sweep
// costs about (its vertices) x (edges crossing the sweep line), which for many small islands is
// far more together than apart.
std::vector<std::vector<int>> GroupOverlappingContours(const std::vector<TessellatedContour>& contours)
{
    const int n = int(contours.size());
    std::vector<int> parent(contours.size());
    std::iota(parent.begin(), parent.end(), 0);
    std::vector<int> byLeft(parent);
    std::sort(byLeft.begin(), byLeft.end(), [&](int a, int b) { return contours[size_t(a)].minX < contours[size_t(b)].minX; });
    std::vector<int> open;
    for (int i : byLeft)
    {
        const TessellatedContour& c = contours[size_t(i)];
        open.erase(std::remove_if(open.begin(), open.end(), [&](int j) { return contours[size_t(j)].maxX <= c.minX; }), open.end());
        for (int j : open)
        {
            const TessellatedContour& o = contours[size_t(j)];
            if (o.minY < c.maxY && c.minY < o.maxY)
                parent[size_t(FindContourGroup(parent, i))] = FindContourGroup(parent, j);
        }
        open.push_back(i);
    }
    std::vector<std::vector<int>> groups;
    std::vector<int> groupOfRoot(contours.size(), -1);
    for (int i = 0; i < n; ++i)
    {
        const int root = FindContourGroup(parent, i);
        if (groupOfRoot[size_t(root)] < 0)
        {
            groupOfRoot[size_t(root)] = int(groups.size());
            groups.emplace_back();
        }
        groups[size_t(groupOfRoot[size_t(root)])].push_back(i);
    }
    return groups;
}
} // namespace

bool TriangulateOutlines(const OutlinePathArray& paths, OutlineVertexArray& vertices, OutlineTriangleArray& indices)
{
    vertices.clear();
    indices.clear();
    ContourTessellator tess(ContourTessellator::kWindingNonZero);
    if (!tess.IsValid())
        return false;

    std::vector<TessellatedContour> contours;
    for (const OutlinePath& path : paths)
    {
        TessellatedContour contour{path.points, 0.0f, 0.0f, 0.0f, 0.0f};
        RemoveCollinearPoints(contour.points);
        if (contour.points.empty())
            continue;
        contour.minX = contour.maxX = contour.points[0].x;
        contour.minY = contour.maxY = contour.points[0].y;
        for (const OutlinePoint& p : contour.points)
        {
            contour.minX = std::min(contour.minX, p.x);
            contour.maxX = std::max(contour.maxX, p.x);
            contour.minY = std::min(contour.minY, p.y);
            contour.maxY = std::max(contour.maxY, p.y);
        }
        contours.push_back(std::move(contour));
    }
    for (const std::vector<int>& group : GroupOverlappingContours(contours))
    {
        tess.BeginPolygon();
        for (int index : group)
        {
            tess.BeginContour();
            for (const OutlinePoint& p : contours[size_t(index)].points)
                tess.AddPoint(p.x, p.y);
            tess.EndContour();
        }
        tess.EndPolygon();
    }
    if (tess.Failed())
        return false;

    // Welding: the first vertex within 0.00001 on both axes is reused. Vertices are filed by
    // cells of that size, so every candidate lies in the corner's cell or one beside it. A cell
    // holds its newest vertex, each vertex the one filed in its cell before it: one table entry
    // per cell and no list of its own, since a large mesh has about as many cells as vertices.
    const double kCell = 0.00001;
    const uint32_t kNoVertex = UINT32_MAX;
    const size_t corners = tess.Corners().size() - tess.Corners().size() % 3;
    std::unordered_map<uint64_t, uint32_t, std::hash<uint64_t>, std::equal_to<uint64_t>,
                       LabelledAllocator<std::pair<const uint64_t, uint32_t>, kMemTempAlloc>>
        cells;
    cells.reserve(corners);
    std::vector<uint32_t, LabelledAllocator<uint32_t, kMemTempAlloc>> previousInCell;
    previousInCell.reserve(corners);
    indices.reserve(corners);
    auto cellKey = [](int64_t cx, int64_t cy) { return (uint64_t(uint32_t(int32_t(cx))) << 32) | uint32_t(int32_t(cy)); };
    for (size_t i = 0; i < corners; ++i)
    {
        const float x = float(tess.Corners()[i][0]), y = float(tess.Corners()[i][1]);
        const int64_t cx = int64_t(std::floor(double(x) / kCell)), cy = int64_t(std::floor(double(y) / kCell));
        uint32_t found = uint32_t(vertices.size());
        for (int64_t dx = -1; dx <= 1; ++dx)
            for (int64_t dy = -1; dy <= 1; ++dy)
            {
                auto cell = cells.find(cellKey(cx + dx, cy + dy));
                if (cell == cells.end())
                    continue;
                for (uint32_t v = cell->second; v != kNoVertex; v = previousInCell[v])
                    if (v < found && std::fabs(vertices[v].x - x) < 0.00001f && std::fabs(vertices[v].y - y) < 0.00001f)
                        found = v;
            }
        if (found == vertices.size())
        {
            auto [cell, added] = cells.try_emplace(cellKey(cx, cy), found);
            previousInCell.push_back(added ? kNoVertex : cell->second);
            cell->second = found;
            vertices.push_back(Vector2f{x, y});
        }
        indices.push_back(found);
    }
    for (Vector2f& v : vertices)
    {
        v.x = std::floor(v.x + 0.5f);
        v.y = std::floor(v.y + 0.5f);
    }
    return !indices.empty();
}
