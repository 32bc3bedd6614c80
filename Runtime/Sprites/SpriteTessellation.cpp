// Triangulation of sprite outlines through the GLU tessellator.
#include "Sprites/SpriteOutline.h"

#include "Sprites/ContourTessellator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <utility>

namespace
{
struct TessellatedContour
{
    OutlinePointArray points;
    float minX, minY, maxX, maxY;
};

// Group g's contours are members[starts[g]] .. members[starts[g + 1] - 1].
struct ContourGroups
{
    std::vector<int> starts;
    std::vector<int> members;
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
ContourGroups GroupOverlappingContours(const std::vector<TessellatedContour>& contours)
{
    const int n = int(contours.size());
    std::vector<int> parent(contours.size());
    std::iota(parent.begin(), parent.end(), 0);
    std::vector<int> byLeft(parent);
    std::sort(byLeft.begin(), byLeft.end(), [&](int a, int b) { return contours[size_t(a)].minX < contours[size_t(b)].minX; });
    std::vector<int> open;
    for (int i : byLeft)
    {
        // One pass drops the contours that end left of this one (they end left of every later
        // one too) and joins the rest that overlap it.
        const TessellatedContour& c = contours[size_t(i)];
        int* const opened = open.data();
        size_t kept = 0;
        for (size_t k = 0, count = open.size(); k < count; ++k)
        {
            const int j = opened[k];
            const TessellatedContour& o = contours[size_t(j)];
            if (o.maxX <= c.minX)
                continue;
            opened[kept++] = j;
            if (o.minY < c.maxY && c.minY < o.maxY)
                parent[size_t(FindContourGroup(parent, i))] = FindContourGroup(parent, j);
        }
        open.resize(kept);
        open.push_back(i);
    }
    // Counted first, then filled: the groups lie one after another in one array.
    ContourGroups groups;
    std::vector<int> groupOfRoot(contours.size(), -1);
    std::vector<int> groupOf(contours.size());
    for (int i = 0; i < n; ++i)
    {
        const int root = FindContourGroup(parent, i);
        if (groupOfRoot[size_t(root)] < 0)
        {
            groupOfRoot[size_t(root)] = int(groups.starts.size());
            groups.starts.push_back(0);
        }
        groupOf[size_t(i)] = groupOfRoot[size_t(root)];
        ++groups.starts[size_t(groupOf[size_t(i)])];
    }
    int start = 0;
    for (int& s : groups.starts)
        start += std::exchange(s, start);
    groups.starts.push_back(start);
    groups.members.resize(contours.size());
    std::vector<int> filled(groups.starts.begin(), groups.starts.end() - 1);
    for (int i = 0; i < n; ++i)
        groups.members[size_t(filled[size_t(groupOf[size_t(i)])]++)] = i;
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
    contours.reserve(paths.size());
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
    const ContourGroups groups = GroupOverlappingContours(contours);
    for (size_t g = 0; g + 1 < groups.starts.size(); ++g)
    {
        tess.BeginPolygon();
        for (int member = groups.starts[g]; member < groups.starts[g + 1]; ++member)
        {
            const int index = groups.members[size_t(member)];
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
    // holds its newest vertex, each vertex the one filed in its cell before it: one table slot
    // per cell and no list of its own, since a large mesh has about as many cells as vertices.
    // The table is one open-addressed array (a slot per cell, at most half of them used), so
    // filing a vertex allocates nothing.
    const double kCell = 0.00001;
    const uint32_t kNoVertex = UINT32_MAX;
    const size_t corners = tess.Corners().size() - tess.Corners().size() % 3;
    struct CellSlot
    {
        uint64_t key;
        uint32_t newest;   // kNoVertex: an empty slot
    };
    size_t tableSize = 16;
    while (tableSize < corners * 2)
        tableSize *= 2;
    std::vector<CellSlot, LabelledAllocator<CellSlot, kMemTempAlloc>> cells(tableSize, CellSlot{0, kNoVertex});
    auto slotOf = [&](uint64_t key) {
        size_t slot = size_t((key * 0x9E3779B97F4A7C15ull) >> 32) & (tableSize - 1);
        while (cells[slot].newest != kNoVertex && cells[slot].key != key)
            slot = (slot + 1) & (tableSize - 1);
        return slot;
    };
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
                for (uint32_t v = cells[slotOf(cellKey(cx + dx, cy + dy))].newest; v != kNoVertex; v = previousInCell[v])
                    if (v < found && std::fabs(vertices[v].x - x) < 0.00001f && std::fabs(vertices[v].y - y) < 0.00001f)
                        found = v;
        if (found == vertices.size())
        {
            CellSlot& cell = cells[slotOf(cellKey(cx, cy))];
            previousInCell.push_back(cell.newest);
            cell.key = cellKey(cx, cy);
            cell.newest = found;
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
