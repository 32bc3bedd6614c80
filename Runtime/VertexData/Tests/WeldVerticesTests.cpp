/*
 * Checks WeldVertices, which merges vertices at equal positions in place, rewrites the indices to
 * match and fills a remap from old vertex to new. The first test compares its output with a slow
 * scan that serves as the reference, the second feeds meshes that must come back unchanged with a
 * false result, and the third covers signed zeros and the limit on the vertex count. Because the
 * call edits its arguments, the tests that compare before and after work from a separate copy.
 */
#include "VertexData/WeldVertices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// The distinct positions in first-occurrence order and each vertex's place among them, by a
// plain quadratic scan.
void ScanDistinct(const std::vector<Vector3f>& positions, std::vector<Vector3f>& distinct, std::vector<uint16_t>& place)
{
    for (const Vector3f& p : positions)
    {
        size_t k = 0;
        // Components are compared with ==, so 0 and -0 match, while a NaN matches nothing and
        // would be appended each time it occurs. Stopping at the first match yields the earliest
        // place.
        while (k < distinct.size() && !(distinct[k].x == p.x && distinct[k].y == p.y && distinct[k].z == p.z))
            ++k;
        if (k == distinct.size())
            distinct.push_back(p);
        place.push_back(uint16_t(k));
    }
}

bool Same(const Vector3f& a, const Vector3f& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
} // namespace

TEST(WeldVertices, ACubeWithFaceNormalsKeepsItsEightCornersInFirstOccurrenceOrder)
{
    // Six faces of four corners each, as a mesh with per-face normals stores them.
    const int faces[6][4][3] = {
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 0, 1}},
        {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}}, {{0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1}},
        {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}}, {{1, 0, 0}, {1, 0, 1}, {1, 1, 1}, {1, 1, 0}},
    };
    std::vector<Vector3f> positions;
    std::vector<uint16_t> indices;
    for (int f = 0; f < 6; ++f)
    {
        for (const auto& c : faces[f])
            positions.push_back({float(c[0]) - 0.5f, float(c[1]) - 0.5f, float(c[2]) - 0.5f});
        // Two triangles share the diagonal from corner 0 to corner 2; face 1 gives 4, 5, 6, 4, 6,
        // 7.
        for (int corner : {0, 1, 2, 0, 2, 3})
            indices.push_back(uint16_t(f * 4 + corner));
    }
    std::vector<Vector3f> distinct;
    std::vector<uint16_t> place;
    ScanDistinct(positions, distinct, place);
    ASSERT_EQ(8u, distinct.size());

    // The call overwrites indices, so the old values are kept to look up what each one should have
    // become.
    const std::vector<uint16_t> original = indices;
    std::vector<uint16_t> remap;
    ASSERT_TRUE(WeldVertices(positions, indices, remap));
    ASSERT_EQ(8u, positions.size());
    for (size_t k = 0; k < 8; ++k)
        EXPECT_TRUE(Same(distinct[k], positions[k])) << k;
    EXPECT_EQ(place, remap);
    for (size_t i = 0; i < indices.size(); ++i)
        EXPECT_EQ(place[original[i]], indices[i]) << i;
}

TEST(WeldVertices, NothingToMergeOrNothingSafeToMergeLeavesTheMeshAlone)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* what;
        std::vector<Vector3f> positions;
        std::vector<uint16_t> indices;
    };
    const Case cases[] = {
        {"no vertices", {}, {}},
        {"one vertex", {{1, 2, 3}}, {0, 0, 0}},
        {"all distinct", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}},
        {"a NaN equals nothing, not even itself", {{nan, 0, 0}, {nan, 0, 0}, {0, 0, 0}}, {0, 1, 2}},
        {"an index past the vertices", {{0, 0, 0}, {0, 0, 0}}, {0, 1, 2}},
    };
    for (const Case& c : cases)
    {
        std::vector<Vector3f> positions = c.positions;
        std::vector<uint16_t> indices = c.indices;
        std::vector<uint16_t> remap;
        EXPECT_FALSE(WeldVertices(positions, indices, remap)) << c.what;
        ASSERT_EQ(c.positions.size(), positions.size()) << c.what;
        // Bytes are compared because == would report an untouched NaN position as changed.
        for (size_t i = 0; i < positions.size(); ++i)
            EXPECT_EQ(0, std::memcmp(&c.positions[i], &positions[i], sizeof(Vector3f))) << c.what;
        EXPECT_EQ(c.indices, indices) << c.what;
    }
}

TEST(WeldVertices, SignedZerosMergeAndHugeMeshesAreRefused)
{
    // The hash drops the sign bit of its sum, so -0 and 0 share a bucket and compare equal.
    std::vector<Vector3f> positions = {{0, 1, 0}, {-0.0f, 1, -0.0f}, {2, -0.0f, 3}, {2, 0, 3}};
    std::vector<uint16_t> indices = {0, 1, 2, 3, 1, 2};
    std::vector<uint16_t> remap;
    ASSERT_TRUE(WeldVertices(positions, indices, remap));
    EXPECT_EQ(2u, positions.size());
    // Vertex 1 joins vertex 0 and vertex 3 joins vertex 2, so the survivors are renumbered 0 and
    // 1; old index 3 therefore ends as 1.
    EXPECT_EQ((std::vector<uint16_t>{0, 0, 1, 1}), remap);
    EXPECT_EQ((std::vector<uint16_t>{0, 0, 1, 1, 0, 1}), indices);

    // 65,536 vertices do not fit the 16-bit remap: refused untouched, though two are equal.
    std::vector<Vector3f> huge(65536);
    for (size_t i = 0; i < huge.size(); ++i)
        huge[i] = {float(i), 0, 0};
    // This makes the only equal pair: 65,536 vertices hold 65,535 distinct positions, and after
    // pop_back 65,535 vertices hold 65,534.
    huge[1] = huge[0];
    std::vector<uint16_t> none;
    EXPECT_FALSE(WeldVertices(huge, none, remap));
    EXPECT_EQ(65536u, huge.size());
    huge.pop_back();
    EXPECT_TRUE(WeldVertices(huge, none, remap)) << "65,535 still fit";
    EXPECT_EQ(65534u, huge.size());
}
