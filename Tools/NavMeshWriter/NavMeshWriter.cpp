/*
 * Turns tiles given as convex polygons into the bytes of stored navigation tiles and joins them
 * into a set. WriteTile runs its steps in a fixed order over shared lists: the ground polygons
 * collect the common corner list, neighbours are coded against it, and off-mesh connections then
 * append their own corners and polygons. The heights, the tree and the counts come last because
 * they read the finished lists. AddTile and AddEntry gather byte blocks under a reference, and
 * Write puts them behind one set header.
 */
#include "NavMeshWriter/NavMeshWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>

namespace
{
// The bits needed to number value different things from 0: 1 gives 0, 1024 gives 10 and 1025 gives
// 11. Zero and negative values give 0 as well.
unsigned BitsFor(int32_t value)
{
    unsigned bits = 0;
    // The shift is done in 64 bits because a value above 2^30 needs 1 << 31, which does not fit a
    // signed 32-bit integer.
    while ((int64_t(1) << bits) < value)
        ++bits;
    return bits;
}

// Copies the value's memory as it stands, padding and byte order included, so T has to be a plain
// struct or number whose layout in memory is the stored layout.
template<class T>
void Append(std::vector<uint8_t>& out, const T& value)
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), p, p + sizeof(T));
}

// One polygon's box in quantised steps. Subdivide reorders the items in place, so index is what
// still ties a box to its polygon.
struct BVItem
{
    uint16_t bmin[3];
    uint16_t bmax[3];
    int index;
};

// Depth-first tree over items [begin, end): a leaf for one item, else an inner node that
// splits the items at the median of the bounds' longest axis.
void Subdivide(std::vector<BVItem>& items, int begin, int end, std::vector<NavBVNode>& nodes)
{
    // The node takes its place before its children do, so a parent precedes its whole subtree. It
    // is filled in a local copy and stored through self, as the recursive calls may move the
    // vector's memory and leave a reference dangling.
    const int self = int(nodes.size());
    nodes.push_back({});
    NavBVNode node{};
    // The range must hold at least one item, since an empty one would never reach this case.
    // WriteTile asks for a tree only when there are ground polygons.
    if (end - begin == 1)
    {
        std::memcpy(node.bmin, items[begin].bmin, sizeof(node.bmin));
        std::memcpy(node.bmax, items[begin].bmax, sizeof(node.bmax));
        node.index = items[begin].index;
        nodes[self] = node;
        return;
    }
    for (int a = 0; a < 3; ++a)
    {
        node.bmin[a] = 0xffff;
        node.bmax[a] = 0;
    }
    for (int i = begin; i < end; ++i)
        for (int a = 0; a < 3; ++a)
        {
            node.bmin[a] = std::min(node.bmin[a], items[i].bmin[a]);
            node.bmax[a] = std::max(node.bmax[a], items[i].bmax[a]);
        }
    int axis = 0;
    // The comparison is strict, so of equally long axes the lowest is kept.
    for (int a = 1; a < 3; ++a)
        if (node.bmax[a] - node.bmin[a] > node.bmax[axis] - node.bmin[axis])
            axis = a;
    std::sort(items.begin() + begin, items.begin() + end,
              [axis](const BVItem& l, const BVItem& r) { return l.bmin[axis] < r.bmin[axis]; });
    // With two or more items neither half is empty: five items split into two and three.
    const int split = begin + (end - begin) / 2;
    Subdivide(items, begin, split, nodes);
    Subdivide(items, split, end, nodes);
    // An inner node holds the negated size of its subtree, itself included, which lets a walk that
    // misses its box skip the subtree. Three items make five nodes: the root gets -5 and the inner
    // node over the last two items gets -3.
    node.index = -(int(nodes.size()) - self);
    nodes[self] = node;
}

// Sides run from 0 at +x through 2 at +z, 4 at -x and 6 at -z, with the odd numbers for the
// corners between, matching the portal codes of LinkNeighbours. Height plays no part. The upper
// bounds count as beyond and the lower ones as inside: in a box from 0 to 10, x = 10, z = 5 gives
// 0, while x = 0, z = 5 gives 0xff.
uint8_t SideOfPoint(const NavWriterPoint& p, const float* bmin, const float* bmax)
{
    // Neighbour side numbers by where the point lies beyond the bounds.
    const bool east = p[0] >= bmax[0], north = p[2] >= bmax[2], west = p[0] < bmin[0], south = p[2] < bmin[2];
    if (east && !north && !south)
        return 0;
    if (east && north)
        return 1;
    if (north && !east && !west)
        return 2;
    if (west && north)
        return 3;
    if (west && !north && !south)
        return 4;
    if (west && south)
        return 5;
    if (south && !east && !west)
        return 6;
    if (east && south)
        return 7;
    return 0xff;
}
// The tile's header as far as the tile itself gives it: its place, its agent values and its
// box on the ground plane (the heights and the counts follow from its contents).
NavTileHeader TileHeaderOf(const NavWriterTile& tile, const NavMeshParams& params)
{
    NavTileHeader h{};
    h.magic = kNavTileMagic;
    h.version = kNavTileVersion;
    h.x = tile.x;
    h.y = tile.y;
    h.layer = tile.layer;
    h.userId = tile.userValue;
    h.walkableHeight = tile.walkableHeight;
    h.walkableRadius = tile.walkableRadius;
    h.walkableClimb = tile.walkableClimb;
    h.bvQuantFactor = tile.quantFactor;
    h.flags = tile.detail ? 0u : kNavTileNoDetail;
    // With origin -100 and width 32, column 3 spans -4 to 28. LinkNeighbours compares corners with
    // these very floats, so a border corner has to be computed to the same value; TileBox hands
    // the values out.
    h.bmin[0] = params.origin[0] + float(tile.x) * params.tileWidth;
    h.bmin[2] = params.origin[2] + float(tile.y) * params.tileHeight;
    h.bmax[0] = h.bmin[0] + params.tileWidth;
    h.bmax[2] = h.bmin[2] + params.tileHeight;
    // The heights start inverted so that the first vertex replaces both. WriteTile sets them to 0
    // when there are no vertices.
    h.bmin[1] = INFINITY;
    h.bmax[1] = -INFINITY;
    return h;
}

// The tile's ground polygons, their corners entered once each in verts.
std::vector<NavPoly> GroundPolygons(const NavWriterTile& tile, std::vector<NavWriterPoint>& verts)
{
    // Each corner's index by its position, so a tile of many polygons is not searched whole for each.
    std::map<NavWriterPoint, uint16_t> indices;
    auto vertexIndex = [&verts, &indices](const NavWriterPoint& p) {
        // emplace leaves an existing entry alone, so one lookup both finds and adds. Positions
        // match only when all three floats are equal; corners that differ in the last bit stay two
        // vertices, and their edges do not join.
        const auto [at, added] = indices.emplace(p, uint16_t(verts.size()));
        if (added)
            verts.push_back(p);
        return at->second;
    };

    std::vector<NavPoly> polys;
    for (const NavWriterPolygon& src : tile.polygons)
    {
        // The zeroed neighbour slots matter: LinkNeighbours reads 0 as no neighbour found yet.
        NavPoly poly{};
        poly.firstLink = kNavNullLink;
        poly.vertCount = uint8_t(src.verts.size());
        for (size_t j = 0; j < src.verts.size() && j < size_t(kNavMaxPolyVerts); ++j)
            poly.verts[j] = vertexIndex(src.verts[j]);
        // Area 3 without flags of its own gets flag 1 << 3, which is 8.
        poly.flags = src.flags == 0xFFFFFFFFu ? (1u << src.area) : src.flags;
        poly.areaAndType = uint8_t(src.area & 0x3f);
        polys.push_back(poly);
    }
    return polys;
}

// Neighbour codes: an edge shared with another polygon is internal, an edge on the tile's border
// is a portal toward that side's neighbour.
void LinkNeighbours(std::vector<NavPoly>& polys, const std::vector<NavWriterPoint>& verts, const float* bmin, const float* bmax)
{
    // The polygons of each edge from one corner to the next, in polygon order: an edge's
    // neighbour is the first other polygon that runs it the other way.
    std::map<std::pair<uint16_t, uint16_t>, std::vector<size_t>> edges;
    // All edges are entered before any is looked up, so a polygon also finds neighbours that come
    // after it. Corners 4, 7, 9 enter (4,7), (7,9) and (9,4).
    for (size_t i = 0; i < polys.size(); ++i)
        for (int j = 0; j < polys[i].vertCount; ++j)
            edges[{polys[i].verts[j], polys[i].verts[(j + 1) % polys[i].vertCount]}].push_back(i);
    for (size_t i = 0; i < polys.size(); ++i)
    {
        NavPoly& poly = polys[i];
        for (int j = 0; j < poly.vertCount; ++j)
        {
            const uint16_t a = poly.verts[j], b = poly.verts[(j + 1) % poly.vertCount];
            // Polygons wound the same way run a shared edge in opposite directions, hence the
            // swapped key.
            const auto reverse = edges.find({b, a});
            if (reverse != edges.end())
                for (size_t k : reverse->second)
                    if (k != i)
                    {
                        // Stored as the index plus one because 0 is taken for no neighbour:
                        // polygon 0 is written as 1.
                        poly.neis[j] = uint16_t(k + 1);
                        break;
                    }
            // An internal neighbour wins over a portal, so only edges still open are tested
            // against the border.
            if (poly.neis[j] != 0)
                continue;
            const NavWriterPoint& va = verts[a];
            const NavWriterPoint& vb = verts[b];
            // Both ends must lie on the same border line. An edge that meets none of the four
            // tests keeps 0 and is a closed wall.
            if (va[0] == bmax[0] && vb[0] == bmax[0])
                poly.neis[j] = kNavExtLink | 0;
            else if (va[2] == bmax[2] && vb[2] == bmax[2])
                poly.neis[j] = kNavExtLink | 2;
            else if (va[0] == bmin[0] && vb[0] == bmin[0])
                poly.neis[j] = kNavExtLink | 4;
            else if (va[2] == bmin[2] && vb[2] == bmin[2])
                poly.neis[j] = kNavExtLink | 6;
        }
    }
}

// The detail meshes of the ground polygons: a fan over each polygon's corners, or around its first
// detail vertex when it has some.
void DetailMeshes(const NavWriterTile& tile, std::vector<NavPolyDetail>& details, std::vector<NavWriterPoint>& detailVerts,
                  std::vector<uint16_t>& detailTris)
{
    // One entry is made for each ground polygon, in order, so a polygon's index is also that of
    // its detail mesh.
    for (size_t i = 0; i < tile.polygons.size(); ++i)
    {
        const NavWriterPolygon& src = tile.polygons[i];
        NavPolyDetail dm{};
        dm.vertBase = uint32_t(detailVerts.size());
        // Each triangle takes four values in detailTris, three corners and a trailing 0, hence the
        // division. Both bases are read before this polygon adds anything.
        dm.triBase = uint32_t(detailTris.size() / 4);
        dm.vertCount = uint16_t(src.detailVerts.size());
        const int nv = int(src.verts.size());
        if (src.detailVerts.empty())
        {
            // Four corners give the triangles 0,1,2 and 0,2,3.
            for (int t = 1; t + 1 < nv; ++t)
                detailTris.insert(detailTris.end(), {0, uint16_t(t), uint16_t(t + 1), 0});
        }
        else
        {
            // A fan around the first detail vertex over every polygon edge.
            const uint16_t c = uint16_t(nv);
            // Indices below nv name the polygon's own corners and nv is its first detail vertex.
            // Five corners give five triangles, the last one wrapping back to corner 0.
            for (int t = 0; t < nv; ++t)
                detailTris.insert(detailTris.end(), {c, uint16_t(t), uint16_t((t + 1) % nv), 0});
            detailVerts.insert(detailVerts.end(), src.detailVerts.begin(), src.detailVerts.end());
        }
        dm.triCount = uint16_t(detailTris.size() / 4 - dm.triBase);
        details.push_back(dm);
    }
}

// The tile's off-mesh connections, each with its two-vertex polygon after the ground polygons.
std::vector<NavOffMeshConnection> OffMeshConnections(const NavWriterTile& tile, std::vector<NavPoly>& polys,
                                                     std::vector<NavWriterPoint>& verts, const float* bmin, const float* bmax)
{
    // Taken before the loop appends to polys. With 10 ground polygons the third connection refers
    // to polygon 12.
    const int groundCount = int(polys.size());
    std::vector<NavOffMeshConnection> cons;
    for (size_t i = 0; i < tile.connections.size(); ++i)
    {
        const NavWriterConnection& src = tile.connections[i];
        NavPoly poly{};
        poly.firstLink = kNavNullLink;
        poly.vertCount = 2;
        // The end points always get vertices of their own, even where a ground corner has the same
        // position.
        poly.verts[0] = uint16_t(verts.size());
        verts.push_back(src.start);
        poly.verts[1] = uint16_t(verts.size());
        verts.push_back(src.end);
        // A two-vertex polygon leaves its later corner slots free, and the sixth carries the link
        // type.
        poly.verts[5] = src.linkType;
        poly.flags = 1u << src.area;
        poly.areaAndType = uint8_t((src.area & 0x3f) | (kNavPolyTypeOffMeshConnection << 6));
        polys.push_back(poly);
        NavOffMeshConnection con{};
        std::memcpy(con.start, src.start.data(), 12);
        std::memcpy(con.end, src.end.data(), 12);
        con.radius = src.radius;
        con.costOverride = src.costOverride;
        con.poly = uint16_t(groundCount + int(i));
        con.flags = src.bidirectional ? kNavOffMeshBidirectional : 0;
        con.side = SideOfPoint(src.end, bmin, bmax);
        con.userId = src.userId;
        cons.push_back(con);
    }
    return cons;
}

// A box's offset from the tile's corner in the tree's 16-bit steps: a vertex beyond the tile's
// reach (NavWriterTileReach) takes the last step rather than a value the steps do not hold.
uint16_t QuantisedStep(float steps)
{
    // The limits are applied before the cast, as converting a float outside the integer's range is
    // undefined. A value that is not a number fails the comparison and gives 0.
    return uint16_t(steps > 0.0f ? std::min(steps, 65535.0f) : 0.0f);
}

// The bounding-volume tree over the ground polygons, their boxes quantised from the tile's corner.
std::vector<NavBVNode> TreeNodes(const std::vector<NavPoly>& polys, int groundCount, const std::vector<NavWriterPoint>& verts,
                                 const float* bmin, float quantFactor)
{
    std::vector<NavBVNode> nodes;
    std::vector<BVItem> items;
    for (int i = 0; i < groundCount; ++i)
    {
        float lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
        for (int j = 0; j < polys[i].vertCount; ++j)
            for (int a = 0; a < 3; ++a)
            {
                lo[a] = std::min(lo[a], verts[polys[i].verts[j]][a]);
                hi[a] = std::max(hi[a], verts[polys[i].verts[j]][a]);
            }
        BVItem item{};
        for (int a = 0; a < 3; ++a)
        {
            // Rounding down below and up above keeps the stored box around the true one. At factor
            // 20 the offsets 1.27 and 2.51 are 25.4 and 50.2 steps and become 25 and 51.
            item.bmin[a] = QuantisedStep(std::floor((lo[a] - bmin[a]) * quantFactor));
            item.bmax[a] = QuantisedStep(std::ceil((hi[a] - bmin[a]) * quantFactor));
        }
        item.index = i;
        items.push_back(item);
    }
    Subdivide(items, 0, int(items.size()), nodes);
    return nodes;
}
} // namespace

// The default factor of 20 gives 3276.75 units. A larger factor makes finer steps but a shorter
// reach.
float NavWriterTileReach(const NavWriterTile& tile) { return 65535.0f / tile.quantFactor; }

void NavMeshWriter::TileBox(const NavWriterTile& tile, float* bmin, float* bmax) const
{
    const NavTileHeader h = TileHeaderOf(tile, m_Params);
    // The step of 2 skips y, whose header values are still infinite here.
    for (int a = 0; a < 3; a += 2)
    {
        bmin[a] = h.bmin[a];
        bmax[a] = h.bmax[a];
    }
    bmin[1] = bmax[1] = 0.0f;
}

// Packs salt, slot and polygon from the high bits to the low, leaving the polygon part 0. With 256
// tiles (8 bits) and 1024 polygons (10 bits), slot 3 and salt 1 give (1 << 18) | (3 << 10) =
// 265216.
uint32_t NavMeshWriter::TileRef(int slot, uint32_t salt) const
{
    const unsigned tileBits = BitsFor(m_Params.maxTiles), polyBits = BitsFor(m_Params.maxPolys);
    return (salt << (tileBits + polyBits)) | (uint32_t(slot) << polyBits);
}

std::vector<uint8_t> NavMeshWriter::WriteTile(const NavWriterTile& tile) const
{
    NavTileHeader h = TileHeaderOf(tile, m_Params);
    std::vector<NavWriterPoint> verts;
    std::vector<NavPoly> polys = GroundPolygons(tile, verts);
    LinkNeighbours(polys, verts, h.bmin, h.bmax);
    std::vector<NavPolyDetail> details;
    std::vector<NavWriterPoint> detailVerts;
    std::vector<uint16_t> detailTris;
    if (tile.detail)
        DetailMeshes(tile, details, detailVerts, detailTris);
    // Read before the connections add their polygons: the tree covers only this many, and the
    // header gives it as the first off-mesh polygon.
    const int groundCount = int(polys.size());
    const std::vector<NavOffMeshConnection> cons = OffMeshConnections(tile, polys, verts, h.bmin, h.bmax);
    // Runs after the connections, so their end points count toward the height, and before the
    // tree, which measures y from this lower bound.
    for (const NavWriterPoint& v : verts)
    {
        h.bmin[1] = std::min(h.bmin[1], v[1]);
        h.bmax[1] = std::max(h.bmax[1], v[1]);
    }
    if (verts.empty())
        h.bmin[1] = h.bmax[1] = 0.0f;

    std::vector<NavBVNode> nodes;
    if (tile.tree && groundCount > 0)
        nodes = TreeNodes(polys, groundCount, verts, h.bmin, h.bvQuantFactor);

    // Room for four links per polygon corner and four more per connection. Two quads and one
    // connection take 32 + 8 + 4 = 44, plus the tile's extra.
    int links = tile.extraLinks;
    for (const NavPoly& poly : polys)
        links += poly.vertCount * 4;
    links += int(cons.size()) * 4;

    h.polyCount = int32_t(polys.size());
    h.vertCount = int32_t(verts.size());
    h.maxLinkCount = links;
    h.detailMeshCount = int32_t(details.size());
    h.detailVertCount = int32_t(detailVerts.size());
    h.detailTriCount = int32_t(detailTris.size() / 4);
    h.bvNodeCount = int32_t(nodes.size());
    h.offMeshConCount = int32_t(cons.size());
    h.offMeshBase = groundCount;

    std::vector<uint8_t> out;
    // The blocks follow one another without markers, so their order and the header's counts are
    // all that tells a reader where each begins.
    Append(out, h);
    for (const NavWriterPoint& v : verts)
        Append(out, v);
    for (const NavPoly& poly : polys)
        Append(out, poly);
    // Link records are written blank, only to reserve their space; the polygons' firstLink is null
    // to match.
    const NavLink unused{0, kNavNullLink, 0xff, 0xff, 0, 0};
    for (int i = 0; i < links; ++i)
        Append(out, unused);
    for (const NavPolyDetail& dm : details)
        Append(out, dm);
    for (const NavWriterPoint& v : detailVerts)
        Append(out, v);
    for (uint16_t t : detailTris)
        Append(out, t);
    for (const NavBVNode& node : nodes)
        Append(out, node);
    for (const NavOffMeshConnection& con : cons)
        Append(out, con);
    return out;
}

// The slot is the number of entries so far, raw ones included, so the order of calls decides the
// references: after two AddEntry calls a tile gets slot 2.
void NavMeshWriter::AddTile(const NavWriterTile& tile)
{
    m_Entries.emplace_back(TileRef(int(m_Entries.size())), WriteTile(tile));
}

void NavMeshWriter::AddEntry(uint32_t ref, std::vector<uint8_t> data)
{
    m_Entries.emplace_back(ref, std::move(data));
}

// Changes nothing in the writer, so entries may be added afterwards and the set written again.
std::vector<uint8_t> NavMeshWriter::Write() const
{
    NavTileSetHeader header{};
    header.magic = kNavTileSetMagic;
    header.version = kNavTileSetVersion;
    header.tileCount = int32_t(m_Entries.size());
    header.params = m_Params;
    std::vector<uint8_t> out;
    Append(out, header);
    for (const auto& entry : m_Entries)
    {
        Append(out, entry.first);
        // The byte size lets a reader step to the next entry without parsing the tile.
        Append(out, uint32_t(entry.second.size()));
        out.insert(out.end(), entry.second.begin(), entry.second.end());
    }
    return out;
}
