// Triangle strips: the builder's strips for the small cases worked out by hand, random grids
// converted back to exactly their triangles with their winding, the failure cases, and the
// strip-to-triangle conversions.
#include "Meshes/TriangleStrips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

namespace
{
typedef std::array<uint32_t, 3> Triangle;

// A triangle turned so that its smallest index comes first: the same triangle with the same
// winding compares equal.
Triangle Canonical(uint32_t a, uint32_t b, uint32_t c)
{
    // Only rotates, never swaps two indices, so a reversed triangle stays different: (2, 0, 1) and
    // (1, 2, 0) both become (0, 1, 2), while (0, 2, 1) is left as it is.
    if (b < a && b < c)
        return {b, c, a};
    if (c < a && c < b)
        return {c, a, b};
    return {a, b, c};
}

// Puts result and expectation into one order, since Stripify visits the triangles in an order of
// its own. Repeats are kept, so a triangle emitted twice fails the comparison.
std::vector<Triangle> SortedTriangles(const std::vector<uint32_t>& list)
{
    std::vector<Triangle> triangles;
    // Adding to i instead of subtracting from the unsigned size keeps lists shorter than three
    // indices from wrapping round.
    for (size_t i = 0; i + 2 < list.size(); i += 3)
        triangles.push_back(Canonical(list[i], list[i + 1], list[i + 2]));
    std::sort(triangles.begin(), triangles.end());
    return triangles;
}

std::vector<uint32_t> BackToTriangles(const std::vector<uint32_t>& strip)
{
    std::vector<uint32_t> triangles;
    AppendStripAsTriangles(strip.data(), int(strip.size()), triangles);
    return triangles;
}

TEST(TriangleStripTest, SmallCasesGiveTheStripsWorkedOutByHand)
{
    const struct
    {
        const char* what;
        std::vector<uint32_t> triangles;
        std::vector<uint32_t> strip;
        // The triangles in window order: the quad's strip 3 2 1 0 has the windows (3, 2, 1) and
        // (2, 1, 0), and the second, at an odd position, is read as (1, 2, 0).
        std::vector<uint32_t> back;
    } cases[] = {
        {"one triangle", {0, 1, 2}, {2, 0, 1}, {2, 0, 1}},
        {"a quad", {0, 1, 2, 2, 1, 3}, {3, 2, 1, 0}, {3, 2, 1, 1, 2, 0}},
        {"two separate triangles", {0, 1, 2, 3, 4, 5}, {2, 0, 1, 1, 5, 5, 5, 3, 4}, {2, 0, 1, 5, 3, 4}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<uint32_t> strip;
        ASSERT_TRUE(Stripify(c.triangles.data(), c.triangles.size(), strip));
        EXPECT_EQ(strip, c.strip);
        EXPECT_EQ(BackToTriangles(strip), c.back);
    }
    const std::vector<uint16_t> shortIndices = {0, 1, 2, 2, 1, 3};
    std::vector<uint32_t> strip;
    ASSERT_TRUE(Stripify(shortIndices.data(), shortIndices.size(), strip));
    EXPECT_EQ(strip, (std::vector<uint32_t>{3, 2, 1, 0})) << "16-bit indices build the same strip";
}

TEST(TriangleStripTest, RandomGridsComeBackAsExactlyTheirTrianglesWithTheirWinding)
{
    std::mt19937 rng(1234);
    for (int round = 0; round < 40; ++round)
    {
        const int width = 2 + int(rng() % 9), height = 2 + int(rng() % 9);
        std::vector<uint32_t> triangles;
        for (int y = 0; y + 1 < height; ++y)
            for (int x = 0; x + 1 < width; ++x)
            {
                if (rng() % 7 == 0)
                    continue;   // holes make several strips
                const uint32_t a = y * width + x, b = a + 1, c = a + width, d = c + 1;
                // Splits the cell along a-d or b-c. Both splits run their triangles the same way
                // round, so neighbours agree in winding, and no edge has more than two triangles.
                if (rng() % 2)
                    triangles.insert(triangles.end(), {a, b, d, a, d, c});
                else
                    triangles.insert(triangles.end(), {a, b, c, b, d, c});
            }
        // Every cell can turn out a hole, and Stripify returns false for an empty list.
        if (triangles.empty())
            continue;
        std::vector<uint32_t> strip;
        ASSERT_TRUE(Stripify(triangles.data(), triangles.size(), strip)) << round;
        EXPECT_EQ(SortedTriangles(BackToTriangles(strip)), SortedTriangles(triangles)) << round << ": " << width << " x " << height;
    }
}

TEST(TriangleStripTest, EmptyListsAndEdgesOfThreeTrianglesBuildNothing)
{
    std::vector<uint32_t> strip = {9, 9};
    // The cast picks the 32-bit overload; a bare nullptr would fit both pointer types and be
    // ambiguous.
    EXPECT_FALSE(Stripify(static_cast<const uint32_t*>(nullptr), 0, strip));
    EXPECT_TRUE(strip.empty());
    // All three triangles use the edge 0-1, one more than the adjacency can record. The 9 put into
    // the strip shows that a failed call clears it too.
    const std::vector<uint32_t> fan = {0, 1, 2, 1, 0, 3, 0, 1, 4};
    strip = {9};
    EXPECT_FALSE(Stripify(fan.data(), fan.size(), strip));
    EXPECT_TRUE(strip.empty());
}

TEST(TriangleStripTest, IndexListsOfAnyValuesBuildAStripOfTheirOwnIndicesOrNothing)
{
    std::mt19937 rng(77);
    // So few distinct values make repeated indices and crowded edges common, and the large ones
    // would show up any mixing of vertex values with the packed triangle links.
    const uint32_t values[] = {0, 1, 2, 3, 4, 5, 0x3FFFFFFFu, 0x7FFFFFFFu, 0xFFFFFFFFu};
    for (int round = 0; round < 300; ++round)
    {
        std::vector<uint32_t> indices(1 + rng() % 30);
        for (uint32_t& index : indices)
            index = values[rng() % std::size(values)];
        std::vector<uint32_t> strip;
        if (!Stripify(indices.data(), indices.size(), strip))
        {
            EXPECT_TRUE(strip.empty()) << round;
            continue;
        }
        for (uint32_t index : strip)
            EXPECT_NE(std::find(indices.begin(), indices.end(), index), indices.end()) << round;
    }
}

TEST(TriangleStripTest, StripsConvertWindowByWindowSkippingDegenerateOnes)
{
    const struct
    {
        std::vector<uint16_t> strip;
        int count;
        std::vector<uint16_t> triangles;
    } cases[] = {
        {{0, 1, 2, 2, 3}, 1, {0, 1, 2}},
        {{0, 1, 2, 3}, 2, {0, 1, 2, 2, 1, 3}},
        {{0, 1}, 0, {}},
        {{}, 0, {}},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(CountTrianglesInStrip(c.strip.data(), int(c.strip.size())), c.count);
        // More room than needed, as n indices have at most n - 2 windows. Cutting it to the
        // returned count makes the comparison check that count as well.
        std::vector<uint16_t> out(c.strip.size() * 3 + 3);
        const int written = ConvertStripToTriangleList(c.strip.data(), int(c.strip.size()), out.data());
        out.resize(size_t(written));
        EXPECT_EQ(out, c.triangles);
        const std::vector<uint32_t> wide(c.strip.begin(), c.strip.end());
        EXPECT_EQ(CountTrianglesInStrip(wide.data(), int(wide.size())), c.count);
    }
}
} // namespace
