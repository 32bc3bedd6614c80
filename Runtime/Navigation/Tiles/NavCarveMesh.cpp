/*
 * Cuts convex hulls out of a tile's polygons and rebuilds the links between neighbours. Vertices
 * and polygons are added first; CarveHulls then sends the polygons through CarvePolygon, which
 * clips a copy to get the hole, splits the rest into triangles around it, merges these and appends
 * them in place of the old polygon. Finish has to come last, because carving removes and appends
 * polygons without updating neighbour indices. Points are compared exactly, which works because
 * stored coordinates have been through NavCarveSnap. m_Polys and m_Data run in parallel and must
 * change together.
 */
#include "Navigation/Tiles/NavCarveMesh.h"

#include <cmath>
#include <cstring>

namespace
{
// A clipped polygon gains at most one corner per plane.
const int kMaxClipPoints = 6 + NavCarveHull::kMaxPlanes + 2;

// Twice the signed area seen from above, in the winding the tile library uses (positive for
// its polygons), of the corner (a, b, c).
inline float Corner(const float* a, const float* b, const float* c)
{
    // Only x and z count. For (x, z) corners a = (0, 0), b = (0, 1), c = (1, 0) the result is 1 *
    // 1 - 0 * 0 = 1; swapping b and c gives -1.
    return (b[2] - a[2]) * (c[0] - a[0]) - (b[0] - a[0]) * (c[2] - a[2]);
}

// No tolerance is needed: two points snapped to the same grid step have bit-identical coordinates.
inline bool Same(const float* a, const float* b)
{
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

void SnapPoint(float* dest, const float* p)
{
    for (int k = 0; k < 3; ++k)
        dest[k] = NavCarveSnap(p[k]);
}

// Clips the points by every plane of the hull; the number left (0: the polygon misses the hull).
int ClipByHull(float (*points)[3], int count, const NavCarveHull& hull)
{
    // The result is copied back over the input, so `points` needs room for kMaxClipPoints corners
    // even when few are passed in.
    float scratch[kMaxClipPoints][3];
    for (int p = 0; p < hull.planeCount && count > 0; ++p)
    {
        const NavCarvePlane& plane = hull.planes[p];
        // Signed distances, scaled by the length of the normal: negative inside the plane,
        // positive outside.
        float s[kMaxClipPoints];
        for (int i = 0; i < count; ++i)
            s[i] = plane.normal[0] * points[i][0] + plane.normal[1] * points[i][1] + plane.normal[2] * points[i][2] + plane.d;
        int out = 0;
        for (int i = 0; i < count; ++i)
        {
            const int prev = i == 0 ? count - 1 : i - 1;
            // Both signs must be strict. A corner lying on the plane is kept by the test below, so
            // a crossing here would duplicate it; strictness also keeps the divisor from being
            // zero.
            if ((s[prev] < 0.0f && s[i] > 0.0f) || (s[prev] > 0.0f && s[i] < 0.0f))
            {
                // With distances -1 and 3, t = -1 / (-1 - 3) = 0.25, a quarter of the way from the
                // previous corner.
                const float t = s[prev] / (s[prev] - s[i]);
                for (int k = 0; k < 3; ++k)
                    scratch[out][k] = points[prev][k] + (points[i][k] - points[prev][k]) * t;
                ++out;
            }
            if (s[i] <= 0.0f)
            {
                std::memcpy(scratch[out], points[i], sizeof(scratch[out]));
                ++out;
            }
            // One corner of input can add two points, so stopping at 19 of the 20 entries keeps
            // the next round from writing past the end.
            if (out >= kMaxClipPoints - 1)
                break;
        }
        std::memcpy(points, scratch, sizeof(float) * 3 * size_t(out));
        count = out;
    }
    return count;
}
} // namespace

// The normal points out of the volume. It need not have unit length, since clipping uses only
// signs and ratios of distances. Once kMaxPlanes planes are stored, further ones are ignored.
void NavCarveHull::AddPlane(const float* normal, const float* point)
{
    if (planeCount >= kMaxPlanes)
        return;
    NavCarvePlane& plane = planes[planeCount++];
    std::memcpy(plane.normal, normal, sizeof(plane.normal));
    plane.d = -(normal[0] * point[0] + normal[1] * point[1] + normal[2] * point[2]);
}

float NavCarveSnap(float c)
{
    float g = c * 100.0f + 0.5f;
    // The cast truncates towards zero, which would round negative values up; the shift turns it
    // into a floor. For c = -0.014, g is -0.9, then about -1.9, which truncates to -1 and gives
    // -0.01.
    if (g < 0.0f)
        g -= 0.99999994f;
    return float(int64_t(g)) * 0.01f;
}

bool NavCarveValidPolygon(const float* points, int count)
{
    if (count < 3)
        return false;
    const float* q0 = points;
    // Sums a triangle fan from the first corner, giving twice the signed area; a polygon wound the
    // wrong way comes out negative and fails.
    float area = 0.0f;
    for (int i = 1; i + 1 < count; ++i)
        area += Corner(q0, points + i * 3, points + (i + 1) * 3);
    // The largest squared distance from the first corner, used to scale the sliver test to the
    // polygon's size.
    float reach = 0.0f;
    for (int i = 1; i < count; ++i)
    {
        const float* q = points + i * 3;
        const float dx = q[0] - q0[0], dy = q[1] - q0[1], dz = q[2] - q0[2];
        const float d = dx * dx + dy * dy + dz * dz;
        reach = d > reach ? d : reach;
    }
    // Twice the area divided by the reach is a thickness, compared here in squared form to avoid a
    // root. A triangle whose longest side from the first corner is 1 needs a height of roughly
    // 0.0001 over that side.
    return area > 0.0f && area * area > reach * 9.999999e-9f;
}

void NavCarveMesh::Reserve(uint32_t vertexCount, uint32_t polygonCount)
{
    m_Verts.Reserve(vertexCount * 3);
    m_Polys.Reserve(polygonCount);
    m_Data.Reserve(polygonCount);
}

// Equal points added twice keep separate indices. Finish links polygons by index, so polygons that
// share an edge must name the same vertices.
void NavCarveMesh::AddVertex(const float* point)
{
    for (int k = 0; k < 3; ++k)
        m_Verts.push_back(NavCarveSnap(point[k]));
}

void NavCarveMesh::AddPolygon(const uint16_t* verts, int count, uint32_t data)
{
    NavCarvePolygon poly{};
    // Corners past the sixth are dropped, as the arrays of a polygon hold six.
    poly.vertCount = uint32_t(count < 6 ? count : 6);
    std::memcpy(poly.verts, verts, sizeof(uint16_t) * poly.vertCount);
    m_Polys.push_back(poly);
    m_Data.push_back(data);
}

bool NavCarveMesh::PolygonIsValid(const NavCarvePolygon& poly) const
{
    float points[6][3];
    for (uint32_t i = 0; i < poly.vertCount; ++i)
        std::memcpy(points[i], GetVertex(poly.verts[i]), sizeof(points[i]));
    return NavCarveValidPolygon(&points[0][0], int(poly.vertCount));
}

bool NavCarveMesh::CarveHulls(const NavCarveHull* hulls, int hullCount)
{
    bool cut = false;
    for (int h = 0; h < hullCount; ++h)
    {
        // Pieces appended for this hull lie past `count` and are not visited again for it.
        uint32_t count = m_Polys.size();
        for (uint32_t i = 0; i < count;)
        {
            // A cut polygon is removed and the later ones move down, so i stays put and count
            // shrinks. If polygon 1 of 5 becomes 3 pieces, old polygon 2 is now at 1, count is 4
            // and the pieces sit at 4 to 6, where the next hull will meet them.
            if (CarvePolygon(i, hulls[h]))
            {
                cut = true;
                --count;
            }
            else
                ++i;
        }
    }
    return cut;
}

bool NavCarveMesh::CarvePolygon(uint32_t index, const NavCarveHull& hull)
{
    const NavCarvePolygon poly = m_Polys[index];
    float points[6][3];
    float hole[kMaxClipPoints][3];
    for (uint32_t i = 0; i < poly.vertCount; ++i)
    {
        std::memcpy(points[i], GetVertex(poly.verts[i]), sizeof(points[i]));
        // The hole starts as the whole polygon and is clipped down to the part inside the hull.
        std::memcpy(hole[i], points[i], sizeof(hole[i]));
    }
    const int holeCount = ClipByHull(hole, int(poly.vertCount), hull);
    if (holeCount == 0)
        return false;
    // A hull that only touches the polygon (along an edge or at a corner) leaves a hole without
    // area; cutting around it would give pieces that overlap, so the polygon stays whole.
    if (!NavCarveValidPolygon(&hole[0][0], holeCount))
        return false;

    dynamic_array<Piece> pieces;
    // When the hull covers the whole polygon, the hole equals it and no pieces come out: the
    // polygon just disappears.
    SplitAroundHole(points, int(poly.vertCount), hole, holeCount, pieces);
    MergePieces(pieces);
    // Read before the removal, which moves the next polygon's data into this index.
    const uint32_t data = m_Data[index];
    RemovePolygon(index);
    for (const Piece& piece : pieces)
        AddPiece(piece, data);
    return true;
}

void NavCarveMesh::SplitAroundHole(const float (*poly)[3], int polyCount, const float (*hole)[3], int holeCount,
                                   dynamic_array<Piece>& pieces) const
{
    // A triangle is a piece when it is valid as given and again with its snapped corner(s).
    auto addTriangle = [&pieces](const float* a, const float* b, const float* c, const float* sa, const float* sb,
                                 const float* sc) {
        // The unsnapped test drops triangles that have area only through snapping; the second
        // drops those that snapping flattens or flips. The snapped corners are what is stored, so
        // adjoining pieces agree exactly.
        Piece piece;
        piece.count = 3;
        std::memcpy(piece.points[0], a, sizeof(piece.points[0]));
        std::memcpy(piece.points[1], b, sizeof(piece.points[1]));
        std::memcpy(piece.points[2], c, sizeof(piece.points[2]));
        if (!NavCarveValidPolygon(&piece.points[0][0], 3))
            return;
        std::memcpy(piece.points[0], sa, sizeof(piece.points[0]));
        std::memcpy(piece.points[1], sb, sizeof(piece.points[1]));
        std::memcpy(piece.points[2], sc, sizeof(piece.points[2]));
        if (NavCarveValidPolygon(&piece.points[0][0], 3))
            pieces.push_back(piece);
    };

    const int L = polyCount;
    if (holeCount == 1)
    {
        float snapped[3];
        SnapPoint(snapped, hole[0]);
        for (int i = 0; i < L; ++i)
        {
            const float* a = poly[i];
            const float* b = poly[(i + 1) % L];
            addTriangle(a, b, hole[0], a, b, snapped);
        }
        return;
    }

    const int K = holeCount;
    // For hole vertex v, first[v] is the polygon corner joined to the hole edge ending at v, and
    // last[v] the one joined to the edge starting at v; -1 means that edge has no triangle.
    int first[kMaxClipPoints];
    int last[kMaxClipPoints];
    for (int w = 0; w < K; ++w)
        first[w] = last[w] = -1;
    for (int w = 0; w < K; ++w)
    {
        const int wp = w == 0 ? K - 1 : w - 1;
        const float* hw = hole[w];
        const float* hp = hole[wp];
        int best = -1;
        float bestValue = 0.0f;
        for (int i = 0; i < L; ++i)
        {
            // The hole edge is taken backwards, so corners outside it score positive, and more the
            // farther away they are. No positive score means the edge runs along the border. On a
            // tie the lowest index wins.
            const float value = Corner(hw, hp, poly[i]);
            if (value > bestValue)
            {
                bestValue = value;
                best = i;
            }
        }
        if (best < 0)
            continue;
        first[w] = best;
        last[wp] = best;
        float sw[3], sp[3];
        SnapPoint(sw, hw);
        SnapPoint(sp, hp);
        addTriangle(hw, hp, poly[best], sw, sp, poly[best]);
    }

    // The fan around each hole vertex covers the polygon's edges between the triangles of its two
    // hole edges. A hole vertex on the polygon's border has no triangle on the side where the hole
    // edge runs along the border: its walk ends at the border edge it lies on (the edges beyond
    // belong to the fans of other hole vertices).
    auto onEdge = [&](int i, const float* h) { return Corner(poly[i], poly[(i + 1) % L], h) <= 1e-6f; };
    // Marks polygon edges that already have a triangle, so the two walks and the fans of different
    // hole vertices don't cover an edge twice.
    bool used[6] = {};
    for (int v = 0; v < K; ++v)
    {
        float sv[3];
        SnapPoint(sv, hole[v]);
        if (first[v] >= 0)
        {
            // Take the square (0,0), (0,4), (4,4), (4,0) in x, z with the hole (1,1), (1,3),
            // (3,3), (3,1). Hole vertex 3 has first 2 and last 0, so it fans over edges 2 and 3;
            // vertex 0 has 0 and 0 and gets none. Four hole-edge triangles and four fan triangles
            // cover the area of 12.
            int i = first[v];
            for (int walked = 0; i != last[v] && walked < L && !onEdge(i, hole[v]); ++walked)
            {
                const int next = (i + 1) % L;
                if (!used[i])
                {
                    addTriangle(poly[i], poly[next], hole[v], poly[i], poly[next], sv);
                    used[i] = true;
                }
                i = next;
            }
        }
        if (last[v] < 0)
            continue;
        // Walks back from the other end, for edges the forward walk missed because it met the
        // border or had no start.
        int i = last[v];
        for (int walked = 0; i != first[v] && walked < L; ++walked)
        {
            const int prev = (i + L - 1) % L;
            if (onEdge(prev, hole[v]))
                break;
            if (!used[prev])
            {
                addTriangle(poly[prev], poly[i], hole[v], poly[prev], poly[i], sv);
                used[prev] = true;
            }
            i = prev;
        }
    }
}

void NavCarveMesh::MergePieces(dynamic_array<Piece>& pieces)
{
    for (uint32_t i = 0; i < pieces.size(); ++i)
    {
        // Runs downwards so that removing piece j shifts only pieces already tried against i.
        // Piece i may grow several times in one pass.
        for (uint32_t j = pieces.size() - 1; j > i; --j)
        {
            const Piece& a = pieces[i];
            const Piece& b = pieces[j];
            const int n = a.count, m = b.count;
            // Joining on an edge loses two corners: two quads give 4 + 4 - 2 = 6, the most a
            // polygon can hold.
            if (n <= 2 || m <= 2 || n + m - 2 > 6)
                continue;
            int ea = -1, eb = -1;
            for (int x = 0; x < n && ea < 0; ++x)
                for (int y = 0; y < m; ++y)
                    if (Same(a.points[x], b.points[y]) && Same(a.points[(x + 1) % n], b.points[(y + m - 1) % m]))
                    {
                        ea = x;
                        eb = y;
                        break;
                    }
            if (ea < 0)
                continue;
            Piece merged;
            merged.count = 0;
            // Takes a from the end of the shared edge round to the corner before its start, then b
            // from that start onwards, so each shared corner appears once.
            for (int k = 0; k < n - 1; ++k)
                std::memcpy(merged.points[merged.count++], a.points[(ea + 1 + k) % n], sizeof(merged.points[0]));
            for (int k = 0; k < m - 1; ++k)
                std::memcpy(merged.points[merged.count++], b.points[(eb + k) % m], sizeof(merged.points[0]));
            bool convex = true;
            // The strict test also refuses a merge that leaves a corner on a straight line.
            for (int k = 0; k < merged.count && convex; ++k)
                convex = Corner(merged.points[(k + merged.count - 1) % merged.count], merged.points[k],
                                merged.points[(k + 1) % merged.count]) > 0.0f;
            if (!convex)
                continue;
            pieces[i] = merged;
            std::memmove(&pieces[j], &pieces[j] + 1, sizeof(Piece) * (pieces.size() - j - 1));
            pieces.pop_back();
        }
    }
}

int NavCarveMesh::WeldVertex(const float* p)
{
    const uint32_t count = GetVertexCount();
    for (uint32_t i = 0; i < count; ++i)
        if (Same(GetVertex(i), p))
            return int(i);
    // Polygons name their corners with 16 bits.
    if (count >= 0xFFFFu)
        return -1;
    for (int k = 0; k < 3; ++k)
        m_Verts.push_back(p[k]);
    return int(count);
}

void NavCarveMesh::AddPiece(const Piece& piece, uint32_t data)
{
    // Tested before welding, so a rejected piece adds no vertices.
    if (!NavCarveValidPolygon(&piece.points[0][0], piece.count))
        return;
    NavCarvePolygon poly{};
    poly.vertCount = uint32_t(piece.count);
    poly.carved = 1;
    for (int k = 0; k < piece.count; ++k)
    {
        const int index = WeldVertex(piece.points[k]);
        if (index < 0)
            return;
        poly.verts[k] = uint16_t(index);
    }
    if (!PolygonIsValid(poly))
        return;
    m_Polys.push_back(poly);
    m_Data.push_back(data);
}

// Keeps the order of the remaining polygons, which CarveHulls and Finish rely on while looping.
// Neighbour indices are left as they were.
void NavCarveMesh::RemovePolygon(uint32_t index)
{
    const uint32_t after = m_Polys.size() - index - 1;
    std::memmove(&m_Polys[index], &m_Polys[index] + 1, sizeof(NavCarvePolygon) * after);
    std::memmove(&m_Data[index], &m_Data[index] + 1, sizeof(uint32_t) * after);
    m_Polys.pop_back();
    m_Data.pop_back();
}

void NavCarveMesh::Finish()
{
    // Removal shifts polygon indices, so it must be complete before any index is recorded as a
    // neighbour.
    for (uint32_t i = 0; i < m_Polys.size();)
    {
        if (m_Polys[i].vertCount < 3 || !PolygonIsValid(m_Polys[i]))
            RemovePolygon(i);
        else
            ++i;
    }

    // Edge records, chained per smaller vertex index so each edge is found without a scan.
    struct EdgeRecord
    {
        uint16_t vert[2];
        uint16_t poly[2];
        uint16_t edge[2];
        int32_t next;
    };
    // Marks the second side of an edge as empty, so polygon indices must stay below 0xFFFF.
    const uint16_t kFree = 0xFFFF;
    dynamic_array<EdgeRecord> edges;
    dynamic_array<int32_t> heads;
    heads.resize_initialized(GetVertexCount(), -1);
    for (uint32_t i = 0; i < m_Polys.size(); ++i)
    {
        NavCarvePolygon& poly = m_Polys[i];
        std::memset(poly.neis, 0, sizeof(poly.neis));
        const uint32_t n = poly.vertCount;
        for (uint32_t step = 0; step < n; ++step)
        {
            const uint32_t j = step == 0 ? n - 1 : step - 1;
            const uint16_t va = poly.verts[j];
            const uint16_t vb = poly.verts[(j + 1) % n];
            // Sorting the two ends lets both directions of an edge find the same record: 4 to 7
            // and 7 to 4 are both looked up under 4 with 7 as the other end.
            const uint16_t lo = va < vb ? va : vb;
            const uint16_t hi = va < vb ? vb : va;
            int32_t found = heads[lo];
            while (found >= 0 && edges[uint32_t(found)].vert[1] != hi)
                found = edges[uint32_t(found)].next;
            if (found >= 0)
            {
                EdgeRecord& record = edges[uint32_t(found)];
                // The first two polygons on an edge become neighbours; a further one gets no link
                // there.
                if (record.poly[1] == kFree)
                {
                    record.poly[1] = uint16_t(i);
                    record.edge[1] = uint16_t(j);
                }
                continue;
            }
            // The record takes the old chain head as its next, so it has to be built before the
            // head is replaced.
            EdgeRecord record{{lo, hi}, {uint16_t(i), kFree}, {uint16_t(j), kFree}, heads[lo]};
            heads[lo] = int32_t(edges.size());
            edges.push_back(record);
        }
    }
    for (const EdgeRecord& record : edges)
    {
        if (record.poly[1] == kFree)
            continue;
        // Stored plus one, as 0 means no neighbour. If edge 2 of polygon 0 meets edge 0 of polygon
        // 1, they store 2 and 1.
        m_Polys[record.poly[0]].neis[record.edge[0]] = uint16_t(record.poly[1] + 1);
        m_Polys[record.poly[1]].neis[record.edge[1]] = uint16_t(record.poly[0] + 1);
    }
}
