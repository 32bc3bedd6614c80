/*
 * Turns outline paths into convex Box2D fixtures, and stores, resets or generates those paths.
 * CreateShape finds the body to attach to; DecomposePolygon2D maps the paths into that body's
 * space, tessellates them, welds the triangles' corners into shared indices and has
 * MergeNeighbours join triangles into larger convex pieces. Each piece that passes the library's
 * validity check becomes one polygon shape. Replacing the paths does not by itself rebuild the
 * fixtures: that is RefreshShape's work, and CreatePrimitive calls it after making its path.
 */
#include "Physics2D/PolygonCollider2D.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Renderers/LocalBounds.h"
#include "Sprites/ContourTessellator.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteRenderer.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace
{
// Squared so that distances are compared without a root: 2.5e-5 is 0.005 squared and 1e12 is
// 1000000 squared.
const float kPathDropDistanceSquared = 2.5e-5f;
const float kFarDistanceSquared = 1e12f;
const int kMaxPieceVertices = b2_maxPolygonVertices;

// The stored form of the paths: a "Polygon2D" holding "m_Paths", a vector of point vectors.
struct StoredPolygon2D
{
    // A reference, so a read writes straight into the collider's own polygon.
    Polygon2D& polygon;
    static const char* GetTypeString() { return "Polygon2D"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        std::vector<std::vector<Vector2f>> paths;
        for (const Polygon2D::Path& path : polygon.GetPaths())
            paths.emplace_back(path.begin(), path.end());
        // The reader checks each count against what is left of the file before taking points.
        transfer.Transfer(paths, "m_Paths");
        // The size is capped at one above the limit before the cast to int, since a huge count
        // could otherwise wrap to a small or negative number.
        if constexpr (TransferFunction::IsReading())
        {
            // A stored count above the most a polygon holds is refused as a script's is, and the
            // paths stay as they were.
            if (!SetPolygonPathCount(polygon, int(std::min(paths.size(), size_t(kMostPolygonPaths) + 1))))
                return;
            for (size_t i = 0; i < paths.size(); ++i)
                polygon.GetPaths()[i].assign(paths[i].data(), paths[i].data() + paths[i].size());
        }
    }
};

// Twice the signed area of the triangle o, a, b: positive when it runs counter-clockwise, 0 when
// the points lie on one line. For (0, 0), (1, 0), (0, 1) it is 1. The sums are done in double
// because float rounding could flip the sign for thin triangles.
double CrossOf(const Vector2f& o, const Vector2f& a, const Vector2f& b)
{
    return (double(a.x) - o.x) * (double(b.y) - o.y) - (double(a.y) - o.y) * (double(b.x) - o.x);
}

// Fails on the first corner that turns right. A straight corner (cross product 0) passes, so a
// merged loop may hold collinear points; DecomposePolygon2D runs each loop through
// IsValidPolygon2D afterwards.
bool IsConvexLoop(const std::vector<int>& loop, const std::vector<Vector2f>& points)
{
    const size_t n = loop.size();
    for (size_t i = 0; i < n; ++i)
        if (CrossOf(points[size_t(loop[i])], points[size_t(loop[(i + 1) % n])], points[size_t(loop[(i + 2) % n])]) < 0.0)
            return false;
    return true;
}

// Joins neighbouring counter-clockwise pieces across their shared edge while the join stays
// convex and within the vertex limit.
void MergeNeighbours(std::vector<std::vector<int>>& pieces, const std::vector<Vector2f>& points)
{
    std::vector<bool> alive(pieces.size(), true);
    // Directed edge (a, b) -> the piece that runs along it.
    std::map<std::pair<int, int>, size_t> owner;
    // Files each edge in its loop's own direction. Two counter-clockwise neighbours run along
    // their shared edge in opposite directions, so the piece across (a, b) is found under (b, a).
    auto file = [&](size_t p) {
        const std::vector<int>& loop = pieces[p];
        for (size_t i = 0; i < loop.size(); ++i)
            owner[{loop[i], loop[(i + 1) % loop.size()]}] = p;
    };
    for (size_t p = 0; p < pieces.size(); ++p)
        file(p);
    for (size_t p = 0; p < pieces.size(); ++p)
    {
        bool merged = true;
        // A merged piece has new edges, so it is searched again from its first edge until no
        // neighbour fits.
        while (alive[p] && merged)
        {
            merged = false;
            // A copy, because the for condition below still reads loop after pieces[p] has been
            // replaced.
            const std::vector<int> loop = pieces[p];
            for (size_t i = 0; i < loop.size() && !merged; ++i)
            {
                const int a = loop[i], b = loop[(i + 1) % loop.size()];
                auto found = owner.find({b, a});
                if (found == owner.end() || found->second == p || !alive[found->second])
                    continue;
                const size_t q = found->second;
                const std::vector<int>& other = pieces[q];
                // The two ends of the shared edge are counted in both loops, hence the minus 2:
                // two triangles give 3 + 3 - 2 = 4 vertices.
                if (loop.size() + other.size() - 2 > size_t(kMaxPieceVertices))
                    continue;
                // p from b round to a, then q's vertices strictly between a and b.
                std::vector<int> joined;
                // With p = [0, 1, 2], q = [0, 2, 3] and the shared edge a = 2, b = 0, this loop
                // adds 0, 1, 2 and the one over q adds 3, giving [0, 1, 2, 3].
                for (size_t k = 0; k < loop.size(); ++k)
                    joined.push_back(loop[(i + 1 + k) % loop.size()]);
                size_t start = 0;
                // Ends because q was found through an edge that has a as one end.
                while (other[start] != a)
                    ++start;
                for (size_t k = 1; k + 1 < other.size(); ++k)
                    joined.push_back(other[(start + k) % other.size()]);
                if (!IsConvexLoop(joined, points))
                    continue;
                // Both old loops leave the map before the joined one is filed; otherwise the
                // shared edge would stay filed although no outline runs along it any more.
                for (size_t k = 0; k < loop.size(); ++k)
                    owner.erase({loop[k], loop[(k + 1) % loop.size()]});
                for (size_t k = 0; k < other.size(); ++k)
                    owner.erase({other[k], other[(k + 1) % other.size()]});
                alive[q] = false;
                pieces[p] = joined;
                file(p);
                merged = true;
            }
        }
    }
    // Closes the gaps left by absorbed pieces and keeps the order; the test against p avoids
    // moving a vector onto itself.
    size_t kept = 0;
    for (size_t p = 0; p < pieces.size(); ++p)
        if (alive[p])
        {
            if (kept != p)
                pieces[kept] = std::move(pieces[p]);
            ++kept;
        }
    pieces.resize(kept);
}

// The path in body space: nothing when a point maps to a non-finite place or farther than
// 1000000 from the body origin; points within the drop distance of the last kept are dropped.
std::vector<Vector2f> TransformPath(const Polygon2D::Path& path, const Matrix4x4f& toBody)
{
    std::vector<Vector2f> out;
    out.reserve(path.size());
    for (const Vector2f& point : path)
    {
        // The range test covers z too, although only x and y are kept. One bad point gives up the
        // whole path, and the caller's minimum of 3 points then leaves it out.
        const Vector3f p = toBody.MultiplyPoint3({point.x, point.y, 0.0f});
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) || p.x * p.x + p.y * p.y + p.z * p.z > kFarDistanceSquared)
            return {};
        const Vector2f mapped = {p.x, p.y};
        if (!out.empty())
        {
            const Vector2f d = mapped - out.back();
            if (d.x * d.x + d.y * d.y <= kPathDropDistanceSquared)
                continue;
        }
        out.push_back(mapped);
    }
    return out;
}

} // namespace

ORBEL_IMPLEMENT_CLASS(PolygonColliderBase2D)
ORBEL_IMPLEMENT_CLASS(PolygonCollider2D)

std::vector<std::vector<Vector2f>> DecomposePolygon2D(const Polygon2D& polygon, const Matrix4x4f& toBody)
{
    std::vector<std::vector<Vector2f>> contours;
    for (const Polygon2D::Path& path : polygon.GetPaths())
    {
        if (path.size() < 3)
            continue;
        std::vector<Vector2f> mapped = TransformPath(path, toBody);
        if (mapped.size() >= 3)
            contours.push_back(std::move(mapped));
    }
    if (contours.empty())
        return {};

    ContourTessellator tess(ContourTessellator::kWindingOdd);
    if (!tess.IsValid())
        return {};
    tess.BeginPolygon();
    for (const std::vector<Vector2f>& contour : contours)
    {
        tess.BeginContour();
        for (const Vector2f& p : contour)
            tess.AddPoint(p.x, p.y);
        tess.EndContour();
    }
    tess.EndPolygon();
    if (tess.Failed())
        return {};

    // Weld the corners by their coordinates, then join the triangles into convex pieces.
    std::vector<Vector2f> points;
    std::map<std::pair<float, float>, int> indexOf;
    std::vector<std::vector<int>> pieces;
    // Rounded down to whole triangles, so that i + k stays inside the list.
    const size_t corners = tess.Corners().size() - tess.Corners().size() % 3;
    for (size_t i = 0; i < corners; i += 3)
    {
        std::vector<int> triangle;
        for (size_t k = 0; k < 3; ++k)
        {
            const Vector2f p = {float(tess.Corners()[i + k][0]), float(tess.Corners()[i + k][1])};
            // The index offered is the one the point gets if it is new; a known coordinate pair
            // answers its old index. Neighbouring triangles must share indices, as MergeNeighbours
            // matches edges by index and not by position.
            auto [it, added] = indexOf.try_emplace({p.x, p.y}, int(points.size()));
            if (added)
                points.push_back(p);
            triangle.push_back(it->second);
        }
        // Different corners can become equal once rounded to float, and such a triangle has no
        // area.
        if (triangle[0] == triangle[1] || triangle[1] == triangle[2] || triangle[0] == triangle[2])
            continue;
        const double area = CrossOf(points[size_t(triangle[0])], points[size_t(triangle[1])], points[size_t(triangle[2])]);
        if (area == 0.0)
            continue;
        // Swapping two corners reverses the direction, so MergeNeighbours gets counter-clockwise
        // triangles even when toBody mirrors the paths.
        if (area < 0.0)
            std::swap(triangle[1], triangle[2]);
        pieces.push_back(triangle);
    }
    MergeNeighbours(pieces, points);

    std::vector<std::vector<Vector2f>> result;
    for (const std::vector<int>& piece : pieces)
    {
        // Thinned once more, because the tessellator's corners need not keep the spacing that
        // TransformPath gave the paths.
        std::vector<Vector2f> kept;
        for (int index : piece)
        {
            const Vector2f p = points[size_t(index)];
            if (!kept.empty())
            {
                const Vector2f d = p - kept.back();
                if (d.x * d.x + d.y * d.y <= kPathDropDistanceSquared)
                    continue;
            }
            kept.push_back(p);
        }
        std::vector<Vector2f> hull;
        if (kept.size() > 2 && IsValidPolygon2D(kept.data(), int(kept.size()), &hull))
            result.push_back(std::move(hull));
    }
    return result;
}

void PolygonColliderBase2D::CreateShape(Rigidbody2D* excluded)
{
    if (!IsActiveInHierarchy())
        return;
    const Polygon2D& polygon = GetPolygon();
    // Too few points in the first path counts as nothing to build and sets no error, unlike a
    // decomposition that yields no piece.
    if (polygon.GetPathCount() == 0 || polygon.GetPath(0).size() < 3)
        return;
    Matrix4x4f toBody;
    b2Body* body = FindAttachBody(excluded, toBody);
    if (body == nullptr)
        return;
    const std::vector<std::vector<Vector2f>> pieces = DecomposePolygon2D(polygon, toBody);
    if (pieces.empty())
    {
        SetErrorState();
        return;
    }
    // Sized once up front: list holds pointers into this vector, and growing it would move the
    // shapes.
    std::vector<b2PolygonShape> shapes(pieces.size());
    std::vector<const b2Shape*> list;
    for (size_t i = 0; i < pieces.size(); ++i)
    {
        b2Vec2 vertices[b2_maxPolygonVertices];
        for (size_t k = 0; k < pieces[i].size(); ++k)
            vertices[k].Set(pieces[i][k].x, pieces[i][k].y);
        shapes[i].Set(vertices, int32(pieces[i].size()));
        shapes[i].m_radius = 0.01f;
        list.push_back(&shapes[i]);
    }
    b2FixtureDef def;
    // Category 1, a full mask and group 0 let any two fixtures with these values pass the
    // library's own filter test.
    def.filter.categoryBits = 1;
    def.filter.maskBits = 0xFFFF;
    def.filter.groupIndex = 0;
    CreateFixtures(def, *body, &list);
}

template<class TransferFunction>
void PolygonCollider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The paths are plain coordinates, with no object references to remap.
    if constexpr (TransferFunction::IsRemapping())
        return;
    StoredPolygon2D stored{m_Poly};
    transfer.Transfer(stored, "m_Poly");
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(PolygonCollider2D)

void CreateRegularPolygonPath(int sides, const Vector2f& scale, const Vector2f& offset, Polygon2D& polygon)
{
    std::vector<Vector2f> points;
    // For 4 sides, scale (1, 1) and no offset the points are about (0, 1), (1, 0), (0, -1) and
    // (-1, 0).
    const float step = 6.2831855f / float(sides);
    float angle = 0.0f;
    for (int i = 0; i < sides; ++i)
    {
        points.push_back({offset.x + scale.x * std::sin(angle), offset.y + scale.y * std::cos(angle)});
        angle += step;
    }
    polygon.SetPoints(points.data(), uint32_t(points.size()));
}

void PolygonCollider2D::Reset()
{
    Super::Reset();
    CreateRegularPolygonPath(5, {1.0f, 1.0f}, {0.0f, 0.0f}, m_Poly);
}

// Tries three sources in turn: the sprite's outline, a pentagon sized to the local bounds, then a
// unit pentagon. Without a game object the paths stay as they were.
void PolygonCollider2D::ResetForOwner()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    if (const SpriteRenderer* renderer = gameObject->GetComponent<SpriteRenderer>())
        if (const Sprite* sprite = renderer->GetSprite().Resolve())
        {
            // Traced into a local polygon, so a failed attempt leaves m_Poly untouched.
            Polygon2D traced;
            if (traced.GenerateFromSprite(*sprite, {0.0f, 0.0f}, 0.25f, 200, true) && traced.GetPathCount() > 0)
            {
                m_Poly = traced;
                return;
            }
        }
    AABB bounds;
    if (GetRendererOrMeshLocalAABB(*gameObject, bounds))
    {
        float s = std::max(bounds.m_Extent.x, bounds.m_Extent.y);
        // Written this way round to catch NaN as well as 0. Extents (2, 0.5) give s = 2, so the
        // first corner lies 2 above the centre of the bounds.
        if (!(s > 0.0f))
            s = 1.0f;
        CreateRegularPolygonPath(5, {s, s}, {bounds.m_Center.x, bounds.m_Center.y}, m_Poly);
        return;
    }
    CreateRegularPolygonPath(5, {1.0f, 1.0f}, {0.0f, 0.0f}, m_Poly);
}

void PolygonCollider2D::RefreshShape()
{
    RecreateFixtures(true, nullptr);
}

void PolygonCollider2D::CreatePrimitive(int sides, const Vector2f& scale, const Vector2f& offset)
{
    CreateRegularPolygonPath(sides, scale, offset, m_Poly);
    RefreshShape();
}
