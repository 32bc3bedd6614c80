/*
 * Stores and edits a polygon's paths, and fills them from a sprite through an outline tracer held
 * in one file-wide pointer. The free functions check a requested path count or index before
 * touching the path list, so a refused call leaves the polygon as it was.
 */
#include "GfxDevice/Polygon2D.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Utilities/Word.h"

namespace
{
SpriteOutlineTracer gSpriteOutlineTracer = nullptr;
}

Polygon2D::Polygon2D()
{
    Reset();
}

void Polygon2D::Reset()
{
    static const Vector2f kSquare[4] = {{-1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}};
    SetPoints(kSquare, 4);
}

void Polygon2D::SetPoints(const Vector2f* points, uint32_t count)
{
    // The old paths go before the copy is made, so the points must not lie inside this polygon's
    // own paths. Null points or a zero count leave one empty path, not zero paths.
    m_Paths.clear();
    m_Paths.emplace_back(kMemPhysics);
    if (points && count)
        m_Paths[0].assign(points, points + count);
}

uint32_t Polygon2D::GetTotalPointCount() const
{
    uint32_t total = 0;
    for (const Path& path : m_Paths)
        total += path.size();
    return total;
}

bool Polygon2D::GenerateFromSprite(const Sprite& sprite, const Vector2f& offset, float detail, uint8_t alphaTolerance, bool holeDetection)
{
    // Checked before the clear, so that a missing tracer doesn't cost the polygon its present
    // outline.
    if (!gSpriteOutlineTracer)
        return false;
    m_Paths.clear();
    gSpriteOutlineTracer(sprite, detail, alphaTolerance, holeDetection, m_Paths, 0);
    // A zero offset would move nothing, so the walk over every point is skipped.
    if (offset.x == 0.0f && offset.y == 0.0f)
        return true;
    for (Path& path : m_Paths)
        for (Vector2f& point : path)
            point = point + offset;
    return true;
}

bool SetPolygonPathCount(Polygon2D& polygon, int count)
{
    if (count < 0)
    {
        ErrorString("Failed setting path count. The count is negative.");
        return false;
    }
    if (count > kMostPolygonPaths)
    {
        ErrorString(FormatString("Failed setting path count. The count is more than %d.", kMostPolygonPaths).c_str());
        return false;
    }
    Polygon2D::Paths& paths = polygon.GetPaths();
    // The checks above make this cast safe to compare: -1 would otherwise become 4294967295. With
    // 5 paths and a count of 2, paths 2 to 4 are erased and the loop below adds none.
    if (uint32_t(count) < paths.size())
        paths.erase(paths.begin() + count, paths.end());
    while (paths.size() < uint32_t(count))
        paths.emplace_back(kMemPhysics);
    return true;
}

bool SetPolygonPath(Polygon2D& polygon, int index, const Polygon2D::Path& points)
{
    Polygon2D::Paths& paths = polygon.GetPaths();
    if (index == 0 && paths.empty())
        paths.emplace_back(kMemPhysics);
    if (index < 0 || uint32_t(index) >= paths.size())
    {
        ErrorString("Failed setting path. Index is out of bounds.");
        return false;
    }
    paths[index].assign(points.begin(), points.end());
    return true;
}

void SetSpriteOutlineTracer(SpriteOutlineTracer tracer) { gSpriteOutlineTracer = tracer; }
SpriteOutlineTracer GetSpriteOutlineTracer() { return gSpriteOutlineTracer; }
