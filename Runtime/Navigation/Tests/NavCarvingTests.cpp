// Carving: the grid, the hulls of obstacle boxes turned every way, the working mesh cutting
// holes, the rebuilt tile (portals, detail meshes, connections), the failed allocation, and
// carving obstacles in a scene cutting and restoring the ground as they move or stop carving.
#include "NavSceneTestSupport.h"

#include "Navigation/NavMeshCarving.h"
#include "Navigation/Tiles/NavCarveMesh.h"

#include "SerializedWriter/SerializedFileWriter.h"
#include "Transfer/Cache/MemoryCache.h"
#include "Transfer/Transfer.h"

#include <cmath>

namespace
{
// The tests build small tile meshes and oriented boxes in memory, run the carving code on them,
// and judge the result by probing points on the ground, summing polygon areas and reading the
// tile's arrays. Boxes travel as a matrix, half extents and world bounds, which must agree with
// each other unless a test spoils one on purpose. A tile's data pointer serves as the sign of a
// rebuild: the same pointer after a carve means the baked or earlier tile was kept. The scene
// tests drive the same carving through obstacle components, where changes to the ground show up
// after the next Step. The tile allocator is shared by all tests, so the one that replaces it has
// to put it back.
const float kCarvePi = 3.14159265358979323846f;

// A column-major box matrix: rotation Rz(z) * Rx(x) * Ry(y) (radians) with per-axis scale and
// the box centre t.
void BoxMatrix(float* m, float x, float y, float z, const float* scale, const float* t)
{
    const float cx = std::cos(x), sx = std::sin(x), cy = std::cos(y), sy = std::sin(y), cz = std::cos(z),
                sz = std::sin(z);
    const float ry[3][3] = {{cy, 0, sy}, {0, 1, 0}, {-sy, 0, cy}};
    const float rx[3][3] = {{1, 0, 0}, {0, cx, -sx}, {0, sx, cx}};
    const float rz[3][3] = {{cz, -sz, 0}, {sz, cz, 0}, {0, 0, 1}};
    float a[3][3] = {}, r[3][3] = {};
    // First a = rx * ry, then r = rz * a, so a point is turned about y first, then x, then z. The
    // sums add onto a and r, which is why both start zeroed.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                a[i][j] += rx[i][k] * ry[k][j];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                r[i][j] += rz[i][k] * a[k][j];
    for (int c = 0; c < 3; ++c)
    {
        // Column c is the box's local axis c in world space, stretched by its scale. Storing it at
        // m[4 * c + row] puts the x axis in m[0..2], y in m[4..6] and z in m[8..10], the slots the
        // degenerate cases overwrite.
        for (int row = 0; row < 3; ++row)
            m[4 * c + row] = r[row][c] * scale[c];
        m[4 * c + 3] = 0.0f;
    }
    m[12] = t[0];
    m[13] = t[1];
    m[14] = t[2];
    m[15] = 1.0f;
}

// The world bounds of the box's 8 corners.
void BoxBounds(float* bounds, const float* m, const float* e)
{
    for (int corner = 0; corner < 8; ++corner)
    {
        // The three bits of the corner number pick the sign on each axis: corner 5 is binary 101,
        // so it is (+e0, -e1, +e2).
        const float l[3] = {corner & 1 ? e[0] : -e[0], corner & 2 ? e[1] : -e[1], corner & 4 ? e[2] : -e[2]};
        for (int a = 0; a < 3; ++a)
        {
            const float w = m[a] * l[0] + m[4 + a] * l[1] + m[8 + a] * l[2] + m[12 + a];
            // Corner 0 seeds both minimum and maximum, so the caller may pass uninitialised
            // bounds. The layout is min x, y, z and then max x, y, z.
            bounds[a] = corner == 0 ? w : std::min(bounds[a], w);
            bounds[3 + a] = corner == 0 ? w : std::max(bounds[3 + a], w);
        }
    }
}

// Plane normals point out of the hull, so a positive distance to one plane is enough to be
// outside. A point exactly on a plane counts as inside.
bool InsideHull(const NavCarveHull& hull, const float* p)
{
    for (int i = 0; i < hull.planeCount; ++i)
    {
        const NavCarvePlane& pl = hull.planes[i];
        if (pl.normal[0] * p[0] + pl.normal[1] * p[1] + pl.normal[2] * p[2] + pl.d > 0.0f)
            return false;
    }
    return true;
}

// One obstacle: matrix, extents and bounds as the carving records hold them.
struct Box
{
    float matrix[16];
    float extents[3];
    float bounds[6];
};

// Extents are half sizes: {1, 1, 1} gives a box 2 wide. The bounds are derived from the finished
// matrix, so a turned box gets the larger bounds of its turned corners.
Box MakeBox(const float* centre, const float* extents, float x = 0, float y = 0, float z = 0)
{
    Box box;
    const float one[3] = {1, 1, 1};
    BoxMatrix(box.matrix, x, y, z, one, centre);
    std::memcpy(box.extents, extents, sizeof(box.extents));
    BoxBounds(box.bounds, box.matrix, box.extents);
    return box;
}

// Carves the boxes into tile slot `slot` of the mesh.
void Carve(dtNavMesh& mesh, int slot, const std::vector<Box>& boxes)
{
    // CarveTile reads three parallel flat arrays, 16, 3 and 6 floats per box, so box i must sit at
    // the same index in all three.
    std::vector<float> matrices, extents, bounds;
    for (const Box& b : boxes)
    {
        matrices.insert(matrices.end(), b.matrix, b.matrix + 16);
        extents.insert(extents.end(), b.extents, b.extents + 3);
        bounds.insert(bounds.end(), b.bounds, b.bounds + 6);
    }
    NavMeshCarving::CarveTile(mesh.GetTile(slot), mesh, int(boxes.size()), matrices.data(), extents.data(), bounds.data());
}

// Twice the area seen from above of a tile polygon (positive in the library's winding).
float PolyArea2(const dtMeshTile* tile, const NavPoly& poly)
{
    // Adds signed cross products over a triangle fan from corner 0. For the unit square (0,0),
    // (0,1), (1,1), (1,0) in x and z each of the two triangles gives 1, so the result is 2.
    // Corners in the opposite order give a negative value.
    float area = 0.0f;
    const float* v0 = &tile->verts[poly.verts[0] * 3];
    for (int i = 1; i + 1 < poly.vertCount; ++i)
    {
        const float* a = &tile->verts[poly.verts[i] * 3];
        const float* b = &tile->verts[poly.verts[i + 1] * 3];
        area += (a[2] - v0[2]) * (b[0] - v0[0]) - (a[0] - v0[0]) * (b[2] - v0[2]);
    }
    return area;
}

float GroundArea(const dtMeshTile* tile)
{
    float area = 0.0f;
    // Connection polygons are skipped, since they stand for links and not for walkable surface.
    // Because the areas are signed, a piece wound the wrong way lowers the total and shows up in
    // the tests.
    for (int i = 0; i < tile->header->polyCount; ++i)
        if (tile->polys[i].GetType() == kNavPolyTypeGround)
            area += PolyArea2(tile, tile->polys[i]) * 0.5f;
    return area;
}

// Whether some ground polygon of any tile covers (x, z).
bool GroundCovers(const dtNavMesh& mesh, float x, float z)
{
    const float p[3] = {x, 0.0f, z};
    for (int t = 0; t < mesh.GetMaxTiles(); ++t)
    {
        const dtMeshTile* tile = mesh.GetTile(t);
        // A slot without a header holds no tile, so its other arrays must not be read.
        if (!tile->header)
            continue;
        for (int i = 0; i < tile->header->polyCount; ++i)
        {
            const NavPoly& poly = tile->polys[i];
            if (poly.GetType() != kNavPolyTypeGround)
                continue;
            // Tile polygons hold indices into the shared vertex array, while the point test wants
            // the corners packed one after another.
            float verts[kNavMaxPolyVerts * 3];
            for (int j = 0; j < poly.vertCount; ++j)
                NavCopy(&verts[j * 3], &tile->verts[poly.verts[j] * 3]);
            if (NavPointInPolygon(p, verts, poly.vertCount))
                return true;
        }
    }
    return false;
}

// Owns both the serialized set and the mesh loaded from it. The bytes are declared first, so they
// exist before the mesh is filled and are destroyed after it.
struct LoadedMesh
{
    explicit LoadedMesh(const std::vector<uint8_t>& set) : bytes(set)
    {
        EXPECT_EQ(dtNavMesh::LoadTileSet(mesh, bytes.data(), bytes.size()), NavSuccess);
    }
    std::vector<uint8_t> bytes;
    dtNavMesh mesh;
};

std::vector<uint8_t> SetOf(const std::vector<NavWriterTile>& tiles)
{
    NavMeshWriter writer(TestParams());
    for (const NavWriterTile& tile : tiles)
        writer.AddTile(tile);
    return writer.Write();
}

// An allocator that fails every request, for installing with SetTileAllocator.
void* NoTileMemory(size_t)
{
    return nullptr;
}
} // namespace

TEST(NavCarveMesh, SnapsToTheNearestHundredthHalvesUp)
{
    struct Case
    {
        float in, out;
    };
    // The two half cases fix the direction of rounding: 0.005 goes up to 0.01 and -0.005 goes up
    // to 0, where rounding away from zero would give -0.01. The other values lie clearly to one
    // side of a half.
    const Case cases[] = {{0.004f, 0.0f},  {0.006f, 0.01f}, {-0.004f, 0.0f}, {-0.006f, -0.01f},
                          {0.005f, 0.01f}, {-0.005f, 0.0f}, {1.234f, 1.23f}, {-2.346f, -2.35f}};
    for (const Case& c : cases)
        EXPECT_NEAR(NavCarveSnap(c.in), c.out, 1e-6f) << c.in;
}

TEST(NavCarveMesh, HullPlanesOfBoxesTurnedEveryWay)
{
    // A unit box (half extents 1) at the tile centre, grown by radius 0.5 sideways and height 2
    // downward.
    struct Case
    {
        const char* name;
        float x, y, z;
        int planes;
    };
    const float d = kCarvePi / 180.0f;
    // The counts fit the six box faces plus one bevel for each world axis direction that no face
    // points along. Turned 45 degrees about y, the box lacks faces towards +x, -x, +z and -z, so 6
    // + 4 = 10; tilted about all three axes it lacks all six, so 12. At 5 degrees the faces still
    // count as aligned.
    const Case cases[] = {{"upright", 0, 0, 0, 6},
                          {"5 degrees about y", 0, 5 * d, 0, 6},
                          {"45 degrees about y", 0, 45 * d, 0, 10},
                          {"90 degrees about y", 0, 90 * d, 0, 6},
                          {"30 degrees about x", 30 * d, 0, 0, 10},
                          {"tilted about x, y and z", 30 * d, 45 * d, 30 * d, 12}};
    const float centre[3] = {5, 0, 5};
    const float extents[3] = {1, 1, 1};
    for (const Case& c : cases)
    {
        const Box box = MakeBox(centre, extents, c.x, c.y, c.z);
        NavCarveHull hull;
        // The tile centre equals the box centre here. Hull planes are relative to that centre, so
        // the box's middle is the origin in the points probed below.
        ASSERT_TRUE(NavMeshCarving::BuildHull(hull, box.matrix, box.extents, box.bounds, centre, 2.0f, 0.5f)) << c.name;
        EXPECT_EQ(hull.planeCount, c.planes) << c.name;
        const float middle[3] = {0, 0, 0};
        EXPECT_TRUE(InsideHull(hull, middle)) << c.name;
        // Far outside the grown box on every side.
        const float outside[][3] = {{3, 0, 0}, {-3, 0, 0}, {0, 0, 3}, {0, 0, -3}, {0, 4, 0}, {0, -6, 0}};
        for (const auto& p : outside)
            EXPECT_FALSE(InsideHull(hull, p)) << c.name << " " << p[0] << " " << p[1] << " " << p[2];
    }

    // The upright box's grown faces: radius sideways, height below, nothing above.
    const Box upright = MakeBox(centre, extents);
    NavCarveHull hull;
    ASSERT_TRUE(NavMeshCarving::BuildHull(hull, upright.matrix, upright.extents, upright.bounds, centre, 2.0f, 0.5f));
    // Each point lies 0.01 within a face: 1 + 0.5 = 1.5 sideways, -(1 + 2) = -3 below and 1 above.
    // The downward growth also blocks ground that lies less than the height under the box.
    const float inside[][3] = {{1.49f, 0, 0}, {-1.49f, 0, 1.49f}, {0, -2.99f, 0}, {0, 0.99f, 0}};
    for (const auto& p : inside)
        EXPECT_TRUE(InsideHull(hull, p)) << p[0] << " " << p[1] << " " << p[2];
    const float beyond[][3] = {{1.51f, 0, 0}, {0, 0, -1.51f}, {0, -3.01f, 0}, {0, 1.01f, 0}};
    for (const auto& p : beyond)
        EXPECT_FALSE(InsideHull(hull, p)) << p[0] << " " << p[1] << " " << p[2];
    // Turned 45 degrees about y, the box reaches sqrt(2) along x; the bevels add the radius.
    const Box turned = MakeBox(centre, extents, 0, 45 * d, 0);
    // The same hull object is filled again, so BuildHull has to drop the old planes. If the
    // upright box's face at x = 1.5 were still there, the point at 1.90 below would wrongly be
    // outside.
    ASSERT_TRUE(NavMeshCarving::BuildHull(hull, turned.matrix, turned.extents, turned.bounds, centre, 2.0f, 0.5f));
    // The bevel stands at sqrt(2) + 0.5, about 1.914, between the probes at 1.90 and 1.93.
    EXPECT_TRUE(InsideHull(hull, (const float[]){1.41f + 0.49f, 0, 0}));
    EXPECT_FALSE(InsideHull(hull, (const float[]){1.42f + 0.51f, 0, 0}));
    // The box face along the diagonal moves out by the radius in x and in z: 1 + 0.5 sqrt(2).
    const float face = (1.0f + 0.5f * std::sqrt(2.0f)) / std::sqrt(2.0f);
    EXPECT_TRUE(InsideHull(hull, (const float[]){face - 0.01f, 0, face - 0.01f}));
    EXPECT_FALSE(InsideHull(hull, (const float[]){face + 0.01f, 0, face + 0.01f}));
}

TEST(NavCarveMesh, DegenerateAndNonFiniteBoxesGiveNoHull)
{
    const float centre[3] = {5, 0, 5};
    const float extents[3] = {1, 1, 1};
    struct Case
    {
        const char* name;
        // Changes a finished box in place. The bounds are not computed again, so each case has one
        // bad input while the others stay valid and the rejection can be traced to it.
        void (*spoil)(Box& box);
    };
    const Case cases[] = {
        {"flat x axis", [](Box& b) { b.matrix[0] = b.matrix[1] = b.matrix[2] = 0.00001f; }},
        {"zero z axis", [](Box& b) { b.matrix[8] = b.matrix[9] = b.matrix[10] = 0.0f; }},
        {"NaN in the matrix", [](Box& b) { b.matrix[13] = std::nanf(""); }},
        {"infinite extent", [](Box& b) { b.extents[1] = INFINITY; }},
        {"NaN bounds", [](Box& b) { b.bounds[4] = std::nanf(""); }},
    };
    for (const Case& c : cases)
    {
        Box box = MakeBox(centre, extents);
        c.spoil(box);
        NavCarveHull hull;
        EXPECT_FALSE(NavMeshCarving::BuildHull(hull, box.matrix, box.extents, box.bounds, centre, 2.0f, 0.5f)) << c.name;
    }

    // Such an obstacle beside a good one: the good one still carves, the tile is whole otherwise.
    LoadedMesh loaded(SetOf({CellTile(0, 0)}));
    Box bad = MakeBox(centre, extents);
    // The x position is infinite but the bounds still describe a box around (5, 0, 5).
    bad.matrix[12] = INFINITY;
    const unsigned char* baked = loaded.mesh.GetTile(0)->data;
    Carve(loaded.mesh, 0, {bad});
    // With no usable hull there is nothing to cut, so the tile is not replaced at all.
    EXPECT_EQ(loaded.mesh.GetTile(0)->data, baked);
    const float side[3] = {8, 0, 5};
    const float small[3] = {0.5f, 1, 0.5f};
    Carve(loaded.mesh, 0, {bad, MakeBox(side, small)});
    EXPECT_FALSE(GroundCovers(loaded.mesh, 8, 5));
    // The spoiled box's finite bounds cover this point, so ground here shows that the box cut
    // nothing, even though the tile was rebuilt for the other one.
    EXPECT_TRUE(GroundCovers(loaded.mesh, 5, 5));
}

TEST(NavCarveMesh, PiecesCoverThePolygonLessTheHole)
{
    // Square A (x 0..1) that no hull reaches and square B (x 4..5), z 0..1, in a tile frame;
    // an upright hull box over B in each case.
    struct Case
    {
        const char* name;
        float x0, x1, z0, z1;
        bool cut;
        float area; // left of B
    };
    // Area is what remains of B's unit square. A hull over its middle takes 0.5 x 0.5, leaving
    // 0.75. A hull that ends exactly on B's left edge at x = 4 shares no area with it, so it must
    // not count as a cut.
    const Case cases[] = {{"B inside the hull", 3, 6, -1, 2, true, 0.0f},
                          {"touching B's left edge", 3.5f, 4, -1, 2, false, 1.0f},
                          {"over B's left half", 3.5f, 4.5f, -1, 2, true, 0.5f},
                          {"in B's middle", 4.25f, 4.75f, 0.25f, 0.75f, true, 0.75f},
                          {"over B's corner", 4.5f, 6, 0.5f, 2, true, 0.75f},
                          {"past B", 5.5f, 7, -1, 2, false, 1.0f}};
    for (const Case& c : cases)
    {
        NavCarveMesh mesh;
        const float points[][3] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}, {4, 0, 0}, {4, 0, 1}, {5, 0, 1}, {5, 0, 0}};
        for (const auto& p : points)
            mesh.AddVertex(p);
        const uint16_t a[4] = {0, 1, 2, 3};
        const uint16_t b[4] = {4, 5, 6, 7};
        // The last argument is a value carried with the polygon. Pieces cut from B have to inherit
        // 11, which is how they can be traced back to their source.
        mesh.AddPolygon(a, 4, 10);
        mesh.AddPolygon(b, 4, 11);
        NavCarveHull hull;
        const float lows[3] = {c.x0, -1, c.z0};
        const float highs[3] = {c.x1, 1, c.z1};
        // Two planes per axis close the box, each given by an outward normal and a point on it.
        // The point's other two coordinates may stay 0 because the normal has no part along them.
        for (int axis = 0; axis < 3; ++axis)
        {
            float n[3] = {0, 0, 0}, q[3] = {0, 0, 0};
            n[axis] = -1;
            q[axis] = lows[axis];
            hull.AddPlane(n, q);
            n[axis] = 1;
            q[axis] = highs[axis];
            hull.AddPlane(n, q);
        }
        EXPECT_EQ(mesh.CarveHulls(&hull, 1), c.cut) << c.name;
        mesh.Finish();
        // A keeps its place, flag and data.
        ASSERT_GE(mesh.GetPolygonCount(), 1u) << c.name;
        EXPECT_EQ(mesh.GetPolygon(0).carved, 0u) << c.name;
        EXPECT_EQ(mesh.GetPolygonData(0), 10u) << c.name;
        EXPECT_EQ(mesh.GetPolygon(0).verts[0], 0) << c.name;
        float area = 0.0f;
        // Everything after A is B or a piece of it. When the hull swallows B whole the loop does
        // not run and the area stays 0.
        for (uint32_t i = 1; i < mesh.GetPolygonCount(); ++i)
        {
            const NavCarvePolygon& poly = mesh.GetPolygon(i);
            EXPECT_EQ(poly.carved, c.cut ? 1u : 0u) << c.name;
            EXPECT_EQ(mesh.GetPolygonData(i), 11u) << c.name;
            float pts[6][3];
            for (uint32_t j = 0; j < poly.vertCount; ++j)
                NavCopy(pts[j], mesh.GetVertex(poly.verts[j]));
            EXPECT_TRUE(NavCarveValidPolygon(&pts[0][0], int(poly.vertCount))) << c.name;
            // The same signed fan as in PolyArea2, halved. Overlapping pieces would raise the sum
            // and a piece wound backwards would lower it, so a matching area checks the cut as a
            // whole.
            for (uint32_t j = 1; j + 1 < poly.vertCount; ++j)
                area += ((pts[j][2] - pts[0][2]) * (pts[j + 1][0] - pts[0][0]) -
                         (pts[j][0] - pts[0][0]) * (pts[j + 1][2] - pts[0][2])) *
                        0.5f;
        }
        EXPECT_NEAR(area, c.area, 1e-4f) << c.name;
    }
}

TEST(NavCarveMesh, FinishNamesNeighboursOfSharedEdgesOnly)
{
    // Three triangles on the edge 0-1: the first two found share it, the third stays alone.
    NavCarveMesh mesh;
    const float points[][3] = {{0, 0, 0}, {0, 0, 2}, {2, 0, 1}, {-2, 0, 1}, {-1, 0, 1}};
    for (const auto& p : points)
        mesh.AddVertex(p);
    // The triangle runs along the shared edge from 0 to 1 and the other two run from 1 to 0, so
    // both are candidates for its neighbour and the order of adding decides.
    const uint16_t a[3] = {0, 1, 2};
    const uint16_t b[3] = {1, 0, 3};
    const uint16_t c[3] = {1, 0, 4};
    mesh.AddPolygon(a, 3, 0);
    mesh.AddPolygon(b, 3, 1);
    mesh.AddPolygon(c, 3, 2);
    mesh.Finish();
    ASSERT_EQ(mesh.GetPolygonCount(), 3u);
    // Neighbours are stored as polygon index plus one, because 0 means none: 2 here names polygon
    // 1, and the 1 in the next check names polygon 0.
    EXPECT_EQ(mesh.GetPolygon(0).neis[0], 2);
    EXPECT_EQ(mesh.GetPolygon(1).neis[0], 1);
    for (int j = 0; j < 3; ++j)
        EXPECT_EQ(mesh.GetPolygon(2).neis[j], 0) << j;
    EXPECT_EQ(mesh.GetPolygon(0).neis[1], 0);
}

TEST(NavCarveTile, HoleInTheMiddleOfADetailedTile)
{
    LoadedMesh loaded(SetOf({CellTile(0, 0), CellTile(1, 0)}));
    const NavPolyRef ref = loaded.mesh.GetTileRef(loaded.mesh.GetTile(0));
    const float centre[3] = {5, 0, 5};
    const float extents[3] = {1, 1, 1};
    Carve(loaded.mesh, 0, {MakeBox(centre, extents)});

    const dtMeshTile* tile = loaded.mesh.GetTile(0);
    ASSERT_NE(tile->header, nullptr);
    // The cut tile takes the place of the baked one under the same tile reference.
    EXPECT_EQ(loaded.mesh.GetTileRef(tile), ref);
    // A rebuilt tile carries no bounding volume nodes, so a count of 0 also tells it apart from a
    // baked tile.
    EXPECT_EQ(tile->header->bvNodeCount, 0);
    EXPECT_GT(tile->header->polyCount, 1);
    // The cell less the box grown by the radius 0.5: 100 - 3 x 3.
    EXPECT_NEAR(GroundArea(tile), 91.0f, 1e-3f);
    EXPECT_FALSE(GroundCovers(loaded.mesh, 5, 5));
    // The hole spans 3.5 to 6.5 in x and z. This point lies just within one of its corners, and
    // the next one lies 0.1 beyond its right side.
    EXPECT_FALSE(GroundCovers(loaded.mesh, 6.4f, 3.6f));
    EXPECT_TRUE(GroundCovers(loaded.mesh, 6.6f, 5));
    EXPECT_TRUE(GroundCovers(loaded.mesh, 1, 1));
    // All vertices sit on the hundredth grid, so a hundred times each coordinate must be close to
    // a whole number.
    for (int i = 0; i < tile->header->vertCount * 3; ++i)
        EXPECT_NEAR(tile->verts[i] * 100.0f, std::round(tile->verts[i] * 100.0f), 1e-3f) << i;

    // Every polygon has a fan of detail triangles over its own corners; the edges on x = 10 are
    // portals to side 0 and linked to the next tile.
    int portals = 0;
    for (int i = 0; i < tile->header->polyCount; ++i)
    {
        const NavPoly& poly = tile->polys[i];
        EXPECT_EQ(tile->detailMeshes[i].triCount, poly.vertCount - 2) << i;
        EXPECT_EQ(poly.flags, 1u);
        for (int j = 0; j < poly.vertCount; ++j)
        {
            const float* a = &tile->verts[poly.verts[j] * 3];
            const float* b = &tile->verts[poly.verts[(j + 1) % poly.vertCount] * 3];
            // The comparison is exact because cutting must leave border vertices exactly on the
            // tile's edge. Border edges hold 0x8000 plus the side: 0 for +x, 2 for +z, 4 for -x
            // and 6 for -z, even where no tile lies beyond. Any other edge must have a neighbour
            // inside the tile, or else start within the hole's span in x, where an edge on the rim
            // may have none.
            if (a[0] == 10.0f && b[0] == 10.0f)
            {
                EXPECT_EQ(poly.neis[j], 0x8000) << i;
                ++portals;
                bool linked = false;
                // The neighbour value marks the edge as a portal; the link is what joins it to the
                // loaded tile next door, so both are checked.
                for (const NavLink& link : TileLinks(tile, i))
                    linked = linked || (link.edge == j && link.side == 0);
                EXPECT_TRUE(linked) << i;
            }
            else if (a[2] == 0.0f && b[2] == 0.0f)
                EXPECT_EQ(poly.neis[j], 0x8006) << i;
            else if (a[0] == 0.0f && b[0] == 0.0f)
                EXPECT_EQ(poly.neis[j], 0x8004) << i;
            else if (a[2] == 10.0f && b[2] == 10.0f)
                EXPECT_EQ(poly.neis[j], 0x8002) << i;
            else
                EXPECT_TRUE(poly.neis[j] != 0 || std::fabs(a[0] - 5) <= 1.51f) << i << " " << j;
        }
    }
    EXPECT_GT(portals, 0);
}

TEST(NavCarveTile, ObstacleOverNoGroundKeepsTheBakedTile)
{
    NavWriterTile gap = CellTile(0, 0);
    // Ground covers x from 0 to 4, while the grown box spans 6.5 to 9.5 and so misses it, although
    // it lies within the tile.
    gap.polygons = {Rect(0, 0, 4, 10)};
    LoadedMesh loaded(SetOf({gap}));
    const unsigned char* baked = loaded.mesh.GetTile(0)->data;
    const float centre[3] = {8, 0, 5};
    const float extents[3] = {1, 1, 1};
    Carve(loaded.mesh, 0, {MakeBox(centre, extents)});
    EXPECT_EQ(loaded.mesh.GetTile(0)->data, baked);
    EXPECT_GT(loaded.mesh.GetTile(0)->header->bvNodeCount, 0);
}

TEST(NavCarveTile, ConnectionsAndUntouchedDetailAreKept)
{
    NavWriterTile tile = GapTileWithConnection();
    NavWriterConnection second;
    second.start = {1, 0, 9};
    second.end = {9, 0, 9};
    second.costOverride = 7.0f;
    tile.connections.push_back(second);
    // The right polygon has detail vertices of its own.
    tile.polygons[1].detailVerts = {{8.5f, 0.1f, 5}};
    LoadedMesh loaded(SetOf({tile}));
    const dtMeshTile* before = loaded.mesh.GetTile(0);
    // Connection endpoints are the last vertices of the tile, two for each connection, so two
    // connections take the final four. They are copied now because carving may replace the arrays
    // they live in.
    const std::vector<float> ends(before->verts + 3 * (before->header->vertCount - 4),
                                  before->verts + 3 * before->header->vertCount);
    const NavPolyDetail rightDetail = before->detailMeshes[1];
    const float rightDetailVert[3] = {before->detailVerts[3 * rightDetail.vertBase],
                                      before->detailVerts[3 * rightDetail.vertBase + 1],
                                      before->detailVerts[3 * rightDetail.vertBase + 2]};

    // The grown hole spans x 0.5 to 2.5 and z 2 to 4, which leaves the second connection's start
    // at (1, 0, 9) on solid ground.
    const float centre[3] = {1.5f, 0, 3};
    const float extents[3] = {0.5f, 1, 0.5f};
    Carve(loaded.mesh, 0, {MakeBox(centre, extents)});

    const dtMeshTile* after = loaded.mesh.GetTile(0);
    const NavTileHeader& h = *after->header;
    ASSERT_EQ(h.offMeshConCount, 2);
    // Connection polygons come after all ground polygons, so the base moves when the ground is cut
    // into a different number of pieces, and each connection's polygon index has to move with it.
    EXPECT_EQ(h.offMeshBase, h.polyCount - 2);
    EXPECT_EQ(std::vector<float>(after->verts + 3 * (h.vertCount - 4), after->verts + 3 * h.vertCount), ends);
    for (int i = 0; i < 2; ++i)
    {
        const NavOffMeshConnection& con = after->offMeshCons[i];
        EXPECT_EQ(con.poly, h.offMeshBase + i);
        const NavPoly& poly = after->polys[con.poly];
        EXPECT_EQ(poly.GetType(), kNavPolyTypeOffMeshConnection);
        // Connection i uses the vertex pair starting at vertCount - 4 + 2 * i, so the pairs keep
        // their order after the rebuild.
        EXPECT_EQ(poly.verts[0], h.vertCount - 4 + 2 * i);
        // Linked again to the ground at both ends.
        EXPECT_EQ(TileLinks(after, con.poly).size(), 2u) << i;
    }
    EXPECT_EQ(after->offMeshCons[1].costOverride, 7.0f);
    EXPECT_FALSE(GroundCovers(loaded.mesh, 1.5f, 3));
    // The untouched right polygon is still first of its kind with its detail copied.
    int right = -1;
    // The polygon's index may have changed, so it is found again by position: a first corner at x
    // of 7 or more lies on the right side of the gap.
    for (int i = 0; i < h.offMeshBase; ++i)
        if (after->verts[after->polys[i].verts[0] * 3] >= 7.0f)
            right = i;
    ASSERT_GE(right, 0);
    const NavPolyDetail& dm = after->detailMeshes[right];
    EXPECT_EQ(dm.vertCount, rightDetail.vertCount);
    EXPECT_EQ(dm.triCount, rightDetail.triCount);
    // The detail vertices may start at another base in the new tile, so the values are compared
    // through the new base and not the base itself.
    EXPECT_EQ(after->detailVerts[3 * dm.vertBase], rightDetailVert[0]);
    EXPECT_EQ(after->detailVerts[3 * dm.vertBase + 1], rightDetailVert[1]);
}

TEST(NavCarveTile, AFailedAllocationKeepsTheBakedTile)
{
    LoadedMesh loaded(SetOf({CellTile(0, 0), CellTile(1, 0)}));
    const dtMeshTile* tile = loaded.mesh.GetTile(0);
    const unsigned char* baked = tile->data;
    const NavPolyRef ref = loaded.mesh.GetTileRef(tile);
    const float centre[3] = {5, 0, 5};
    const float extents[3] = {1, 1, 1};
    NavMeshCarving::SetTileAllocator(&NoTileMemory);
    Carve(loaded.mesh, 0, {MakeBox(centre, extents)});
    // Null brings back the default allocator. This comes before the first ASSERT, which would
    // leave the test early on failure and let later tests run with the failing allocator.
    NavMeshCarving::SetTileAllocator(nullptr);
    ASSERT_NE(tile->header, nullptr);
    EXPECT_EQ(tile->data, baked);
    EXPECT_EQ(loaded.mesh.GetTileRef(tile), ref);
    // Both tiles are still loaded, so the failure was met without the old tile being lost.
    EXPECT_EQ(loaded.mesh.GetLoadedTileCount(), 2);
    EXPECT_TRUE(GroundCovers(loaded.mesh, 5, 5));
    // Still linked to its neighbour.
    bool linked = false;
    for (const NavLink& link : TileLinks(tile, 0))
        linked = linked || link.side == 0;
    EXPECT_TRUE(linked);
}

TEST(NavCarveTile, MorePolygonsThanATileHoldsKeepTheBakedTile)
{
    // A mesh whose tiles hold at most 2 polygons: the cut tile would need more.
    NavMeshWriter writer(TestParams(16, 2));
    writer.AddTile(CellTile(0, 0));
    const std::vector<uint8_t> set = writer.Write();
    LoadedMesh loaded(set);
    const unsigned char* baked = loaded.mesh.GetTile(0)->data;
    const float centre[3] = {5, 0, 5};
    const float extents[3] = {1, 1, 1};
    // The hole leaves a ring of ground, which cannot be split into two convex polygons, so the
    // limit of 2 is exceeded and the carve is given up.
    Carve(loaded.mesh, 0, {MakeBox(centre, extents)});
    EXPECT_EQ(loaded.mesh.GetTile(0)->data, baked);
}

namespace
{
// Makes a carving obstacle whose box reaches 1 to each side of the position. Carving is switched
// on last, when position, size and threshold are already set.
NavMeshObstacle& MakeCarver(const Vector3f& position, float threshold = 0.0f)
{
    const char* components[] = {"Transform", "NavMeshObstacle", nullptr};
    GameObject& gameObject = CreateGameObject("Crate", components);
    gameObject.GetComponent<Transform>()->SetPosition(position);
    NavMeshObstacle& obstacle = *gameObject.GetComponent<NavMeshObstacle>();
    obstacle.SetRadius(1.0f);
    obstacle.SetHeight(1.0f);
    obstacle.SetCarvingMoveThreshold(threshold);
    obstacle.SetCarving(true);
    return obstacle;
}

// The obstacle must be carving: otherwise its index is -1, which the cast turns into a huge record
// number. The index is read on each call because removing another record can change it.
const NavMeshCarving::CarveRecord& RecordOf(const NavMeshObstacle& obstacle)
{
    return GetNavMeshManager()->GetCarving()->GetRecord(uint32_t(obstacle.GetCarveIndex()));
}
} // namespace

TEST_F(NavSceneTest, CarvingCutsAtTheNextStepAndRestoresWhenItStops)
{
    NavMesh& mesh = LoadGroundStrip(2);
    const dtNavMesh& tiles = *mesh.GetTileMesh();
    NavMeshObstacle& crate = MakeCarver({5, 0, 5});
    // A carving obstacle has a carve record and no crowd slot; switching carving off swaps the two
    // at once, while the ground waits for the next step.
    EXPECT_EQ(crate.GetCrowdSlot(), -1);
    EXPECT_GE(crate.GetCarveIndex(), 0);
    EXPECT_TRUE(GroundCovers(tiles, 5, 5));
    Step();
    // Box 4..6 grown by the radius 0.5.
    EXPECT_FALSE(GroundCovers(tiles, 5, 5));
    EXPECT_FALSE(GroundCovers(tiles, 6.4f, 5));
    EXPECT_TRUE(GroundCovers(tiles, 6.6f, 5));
    EXPECT_TRUE(GroundCovers(tiles, 15, 5));

    // Nothing changed: the carve stays, no tile is rebuilt.
    const unsigned char* carved = tiles.GetTile(0)->data;
    Step();
    EXPECT_EQ(tiles.GetTile(0)->data, carved);

    crate.SetCarving(false);
    EXPECT_GE(crate.GetCrowdSlot(), 0);
    EXPECT_EQ(crate.GetCarveIndex(), -1);
    Step();
    EXPECT_TRUE(GroundCovers(tiles, 5, 5));
    // One polygon again means the whole baked ground is back, not the cut pieces with the hole
    // filled in.
    EXPECT_EQ(tiles.GetTile(0)->header->polyCount, 1);
}

TEST_F(NavSceneTest, SmallMovesAddUpAgainstTheThreshold)
{
    NavMesh& mesh = LoadGroundStrip(2);
    NavMeshObstacle& crate = MakeCarver({5, 0, 5}, 0.5f);
    Step();
    Transform& transform = *crate.GetComponent<Transform>();
    const float xs[] = {5.2f, 5.4f, 5.6f};
    // Distance is measured from the last carved position, not from the last step. At 5.2 and 5.4
    // the crate is 0.2 and 0.4 away and the record stays at 5.0; at 5.6 it is 0.6 away, past 0.5,
    // and the carve is redone. Each single move is just 0.2, so comparing step by step would never
    // trigger.
    const float carvedAt[] = {5.0f, 5.0f, 5.6f};
    for (int i = 0; i < 3; ++i)
    {
        transform.SetPosition({xs[i], 0, 5});
        Step();
        EXPECT_FLOAT_EQ(RecordOf(crate).matrix[12], carvedAt[i]) << i;
    }
    // The hole has moved from 3.5..6.5 to 4.1..7.1: x = 3.6 is ground again and x = 7.0 is now
    // cut.
    EXPECT_TRUE(GroundCovers(*mesh.GetTileMesh(), 3.6f, 5));
    EXPECT_FALSE(GroundCovers(*mesh.GetTileMesh(), 7.0f, 5));

    // A threshold of 0 redoes the carve on every change.
    crate.SetCarvingMoveThreshold(0.0f);
    transform.SetPosition({5.61f, 0, 5});
    Step();
    EXPECT_FLOAT_EQ(RecordOf(crate).matrix[12], 5.61f);
}

TEST_F(NavSceneTest, RemovingOneOfTwoOverlappingCarversCutsTheOtherBackIn)
{
    NavMesh& mesh = LoadGroundStrip(2);
    const dtNavMesh& tiles = *mesh.GetTileMesh();
    NavMeshObstacle& first = MakeCarver({4, 0, 5});
    NavMeshObstacle& second = MakeCarver({6, 0, 5});
    Step();
    // The holes span 2.5 to 5.5 and 4.5 to 7.5, so they overlap between 4.5 and 5.5. Each probe
    // here lies in one hole alone.
    EXPECT_FALSE(GroundCovers(tiles, 2.6f, 5));
    EXPECT_FALSE(GroundCovers(tiles, 7.4f, 5));
    first.SetEnabled(false);
    // The record goes as soon as the component is disabled, and the remaining one is found at
    // index 0. The ground follows at the next step.
    EXPECT_EQ(GetNavMeshManager()->GetCarving()->GetRecordCount(), 1u);
    EXPECT_EQ(second.GetCarveIndex(), 0);
    Step();
    EXPECT_TRUE(GroundCovers(tiles, 3.0f, 5));
    // This point was in both holes. Restoring the tile for the first carver has to be followed by
    // cutting the second one again, or it would turn back into ground.
    EXPECT_FALSE(GroundCovers(tiles, 5.0f, 5));
    EXPECT_FALSE(GroundCovers(tiles, 7.4f, 5));

    // A carver across the tile border cuts both tiles.
    second.GetComponent<Transform>()->SetPosition({10, 0, 5});
    Step();
    EXPECT_FALSE(GroundCovers(tiles, 9.0f, 5));
    EXPECT_FALSE(GroundCovers(tiles, 11.0f, 5));
    EXPECT_TRUE(GroundCovers(tiles, 5.0f, 5));
}

TEST_F(NavSceneTest, AgentsWalkAroundAHoleCutInFrontOfThem)
{
    LoadGroundStrip(3);
    NavMeshAgent& agent = MakeAgent("Walker", {2, 0, 5});
    ASSERT_TRUE(agent.SetDestination({25, 0, 5}));
    // The agent gets a step with its destination set before the crate appears, so the hole lands
    // in the way of a walk already under way.
    Step();
    // Box 9..11 grown by the agent radius 0.5: the agent's centre keeps out of it.
    MakeCarver({10, 0, 5});
    bool entered = false;
    // Stops when the agent is within 0.5 of its goal or after 600 steps, so an agent that gets
    // stuck fails the final check and does not hang the test.
    for (int i = 0; i < 600 && Magnitude(TransformOf(agent).GetPosition() - Vector3f{25, 0, 5}) > 0.5f; ++i)
    {
        Step();
        const Vector3f p = TransformOf(agent).GetPosition();
        // The hole reaches 1.5 from its centre, but the test looks at 1.2, which allows the agent
        // to graze the rim by up to 0.3. The flag stays set once raised, so a brief entry is
        // caught too.
        entered = entered || (std::fabs(p.x - 10.0f) < 1.2f && std::fabs(p.z - 5.0f) < 1.2f);
    }
    EXPECT_FALSE(entered);
    EXPECT_NEAR(TransformOf(agent).GetPosition().x, 25.0f, 0.5f);
}

TEST_F(NavSceneTest, LoadingClampsAStoredNegativeThreshold)
{
    NavMeshObstacle& obstacle = MakeCarver({5, 0, 5});
    SerializedFileWriter writer;
    const float thresholds[] = {-1.0f, std::nanf(""), 0.25f};
    // NaN has to load as 0 like a negative number, although it compares false against everything;
    // 0.25 passes unchanged.
    const float loaded[] = {0.0f, 0.0f, 0.25f};
    for (int i = 0; i < 3; ++i)
    {
        obstacle.SetCarvingMoveThreshold(thresholds[i]);
        const std::vector<uint8_t> bytes = writer.WriteObjectData(obstacle);
        const char* components[] = {"Transform", "NavMeshObstacle", nullptr};
        // A fresh object for each value, so neither the threshold nor the carving flag can be left
        // over from the previous round.
        NavMeshObstacle& other = *CreateGameObject("Other", components).GetComponent<NavMeshObstacle>();
        MemoryCacheReader cache(bytes);
        BinaryReadTransfer transfer(0);
        transfer.GetReader().InitRead(cache, 0, bytes.size());
        other.TransferRead(transfer);
        EXPECT_EQ(other.GetCarvingMoveThreshold(), loaded[i]) << i;
        EXPECT_TRUE(other.GetCarving());
    }
}

TEST_F(NavSceneTest, AnAgentOnALinkKeepsItWhenCarvingRebuildsTheTile)
{
    NavMeshWriter writer(TestParams());
    writer.AddTile(GapTileWithConnection());
    NavMesh& mesh = MakeMesh(writer.Write());
    LoadScene(&mesh);
    NavMeshAgent& agent = MakeAgent("Jumper", {1, 0, 5});
    // Without automatic traversal the agent waits on the link, which gives the test time to carve
    // while the traversal is still active.
    agent.SetAutoTraverseOffMeshLink(false);
    ASSERT_TRUE(agent.SetDestination({9, 0, 5}));
    for (int i = 0; i < 200 && !agent.IsOnOffMeshLink(); ++i)
        Step();
    ASSERT_TRUE(agent.IsOnOffMeshLink());
    const NavPolyRef before = Crowd().GetLinkTraversal(agent.GetCrowdSlot())->linkRef;
    // Makes sure the agent is on the tile's first connection, so that looking up connection 0
    // after the rebuild gives the reference its traversal should hold.
    ASSERT_EQ(before, mesh.GetTileMesh()->GetOffMeshConnectionRef(0, 0));

    // A crate on the left ground, away from the link's ends: the tile is rebuilt under a new
    // reference and the agent's traversal follows it.
    MakeCarver({1.5f, 0, 9});
    Step();
    EXPECT_FALSE(GroundCovers(*mesh.GetTileMesh(), 1.5f, 9));
    const NavPolyRef after = mesh.GetTileMesh()->GetOffMeshConnectionRef(0, 0);
    EXPECT_NE(after, before);
    EXPECT_TRUE(agent.IsOnOffMeshLink());
    // The reference stored in the crowd must equal the new one; keeping the old value would leave
    // the agent on a link the mesh no longer names that way.
    EXPECT_EQ(Crowd().GetLinkTraversal(agent.GetCrowdSlot())->linkRef, after);
}
