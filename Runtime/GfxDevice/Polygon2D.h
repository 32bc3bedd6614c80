#pragma once

#include "Foundation/Math/Vector2.h"
#include "Foundation/Memory/StlAllocator.h"
#include "Foundation/Utilities/dynamic_array.h"

#include <cstdint>
#include <vector>

class Sprite;

// The outline of a 2D polygon shape: closed paths of points (the last point joins the first),
// each in its own labelled array. The 2D polygon collider keeps one as its paths and builds its
// physics shapes from it; scripts edit it through the collider.
class Polygon2D
{
public:
    typedef dynamic_array<Vector2f> Path;
    typedef std::vector<Path, LabelledAllocator<Path, kMemPhysics>> Paths;

    // One path: the square (-1, -1), (-1, 1), (1, 1), (1, -1).
    Polygon2D();
    void Reset();
    // Exactly one path holding the points.
    void SetPoints(const Vector2f* points, uint32_t count);
    // Replaces the paths with the sprite's outline (traced with the given detail, alpha tolerance
    // and hole detection, no extrusion) moved by the offset. Without an outline tracer (no
    // sprite module) the paths are left as they are and false comes back.
    bool GenerateFromSprite(const Sprite& sprite, const Vector2f& offset, float detail, uint8_t alphaTolerance, bool holeDetection);

    uint32_t GetPathCount() const { return uint32_t(m_Paths.size()); }
    const Path& GetPath(uint32_t index) const { return m_Paths[index]; }
    uint32_t GetTotalPointCount() const;
    Paths& GetPaths() { return m_Paths; }
    const Paths& GetPaths() const { return m_Paths; }

private:
    Paths m_Paths;
};

// The most paths a polygon holds: far more than any outline has, and few enough that a mistaken
// count (a script's int.MaxValue) is refused instead of asking for gigabytes of empty paths.
const int kMostPolygonPaths = 65536;

// New paths are empty, dropped paths free their points. A negative count, or one above the most,
// logs why and changes nothing (false).
bool SetPolygonPathCount(Polygon2D& polygon, int count);
// Replaces path `index` with a copy of the points; index 0 on a polygon without paths makes
// the first path. Other indices outside the list log "Failed setting path. Index is out of
// bounds." and change nothing (false).
bool SetPolygonPath(Polygon2D& polygon, int index, const Polygon2D::Path& points);

// The sprite module's outline tracer, installed when the sprite module registers its classes:
// fills the paths with the outline of the sprite's opaque pixels (a negative extrude uses the
// sprite's own setting). This module sits below the sprites and reaches them only through it.
typedef void (*SpriteOutlineTracer)(const Sprite& sprite, float detail, uint8_t alphaTolerance, bool holeDetection,
                                    Polygon2D::Paths& outPaths, int extrude);
void SetSpriteOutlineTracer(SpriteOutlineTracer tracer);
SpriteOutlineTracer GetSpriteOutlineTracer();
