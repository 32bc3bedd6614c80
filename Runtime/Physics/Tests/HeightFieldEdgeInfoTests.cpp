// The edge information a height field shares with its smooth shapes, filled as contacts reach
// it and worked out again around written samples, against the library's pass over a whole field.
#include "TestSupport/PhysicsTestSupport.h"
#include "Physics/Kit/BulletKit.h"
#include "ObjectModel/ModuleInterfaces.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include <vector>

namespace
{
// Heights of a field of 40 rows by 30 columns, each sample its own (in kit sample form).
std::vector<uint32_t> RuggedSamples(int rows, int columns, int seed)
{
    std::vector<uint32_t> samples(size_t(rows) * size_t(columns));
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            samples[size_t(row) * size_t(columns) + size_t(column)] = uint32_t((row * 7 + column * 13 + seed) * 37 % 900);
    return samples;
}

void ExpectSameEdgeInfo(const btTriangleInfoMap& expected, const btTriangleInfoMap& actual, float tolerance, const char* what)
{
    ASSERT_GT(expected.size(), 0) << what;
    ASSERT_EQ(expected.size(), actual.size()) << what;
    for (int i = 0; i < expected.size(); ++i)
    {
        const btHashInt key = expected.getKeyAtIndex(i);
        const btTriangleInfo* want = expected.getAtIndex(i);
        const btTriangleInfo* got = actual.find(key);
        ASSERT_NE(nullptr, got) << what << " key " << key.getUid1();
        EXPECT_EQ(want->m_flags, got->m_flags) << what << " key " << key.getUid1();
        EXPECT_NEAR(want->m_edgeV0V1Angle, got->m_edgeV0V1Angle, tolerance) << what << " key " << key.getUid1();
        EXPECT_NEAR(want->m_edgeV1V2Angle, got->m_edgeV1V2Angle, tolerance) << what << " key " << key.getUid1();
        EXPECT_NEAR(want->m_edgeV2V0Angle, got->m_edgeV2V0Angle, tolerance) << what << " key " << key.getUid1();
    }
}

// The library's own pass over the whole of a field's samples, at a scale.
void BuildOverTheWholeField(const KitHeightField& field, const Vector3f& scale, btTriangleInfoMap& map)
{
    btHeightfieldTerrainShape shape(int(field.GetRows()), int(field.GetColumns()), field.GetHeights(), 1.0f, float(field.GetMinimum()),
                                    float(field.GetMaximum()), 1, field.SplitsFromFirstCorner());
    shape.setLocalScaling(btVector3(scale.x, scale.y, scale.z));
    btGenerateInternalEdgeInfo(&shape, &map);
    shape.setTriangleInfoMap(nullptr);
}

// Every triangle of the field reached, as contacts would, columns from the last one back.
void ReachEveryTriangle(KitHeightField& field, const btTriangleInfoMap* map)
{
    for (int j = int(field.GetColumns()) - 2; j >= 0; --j)
        for (int part = 0; part < 2 * (int(field.GetRows()) - 1); ++part)
            field.ReachEdgeInfo(map, part, j);
}

KitHeightField* MakeField(const std::vector<uint32_t>& samples, int rows, int columns)
{
    KitHeightFieldDesc desc;
    desc.nbRows = rows;
    desc.nbColumns = columns;
    desc.samples = samples.data();
    return static_cast<KitHeightField*>(GetPhysicsInterface()->CreateHeightField(desc));
}
} // namespace

TEST_F(PhysicsTest, AHeightFieldsEdgeInformationFillsAsContactsReachItAndMatchesTheWholeFieldsBuild)
{
    // Tiles of 16 cells that the field's 39 x 29 cells do not fill, cells split either way.
    const int rows = 40, columns = 30;
    for (const uint32_t split : {0u, uint32_t(kKitHeightFieldTessellationFlag)})
    {
        std::vector<uint32_t> samples = RuggedSamples(rows, columns, 3);
        samples[0] |= split;
        KitHeightField* field = MakeField(samples, rows, columns);
        ASSERT_NE(nullptr, field);
        const Vector3f scale{1.5f, 0.01f, 2.0f};
        btTriangleInfoMap* map = field->GetEdgeInfo(scale);
        EXPECT_EQ(0, map->size()) << "nothing is worked out before a contact reaches it";
        // A triangle in the middle brings its tile's triangles and no others.
        field->ReachEdgeInfo(map, 2 * 20 + 1, 20);
        EXPECT_GT(map->size(), 0);
        EXPECT_LE(map->size(), 16 * 16 * 2);
        EXPECT_NE(nullptr, map->find(btHashInt(int((2u * 20 + 1) << 21 | 20u))));
        ReachEveryTriangle(*field, map);
        btTriangleInfoMap whole;
        BuildOverTheWholeField(*field, scale, whole);
        ExpectSameEdgeInfo(whole, *map, 0.0f, split ? "split from the first corner" : "split the other way");
        field->ReleaseEdgeInfo(map);
        GetPhysicsInterface()->ReleaseHeightField(field);
    }
}

TEST_F(PhysicsTest, AHeightFieldsEdgeInformationAroundWrittenSamplesIsWorkedOutAgain)
{
    const int rows = 40, columns = 30;
    std::vector<uint32_t> samples = RuggedSamples(rows, columns, 0);
    IPhysics& physics = *GetPhysicsInterface();
    KitHeightField* field = MakeField(samples, rows, columns);
    ASSERT_NE(nullptr, field);
    const Vector3f scale{1.5f, 0.01f, 2.0f};
    btTriangleInfoMap* reached = field->GetEdgeInfo(scale);
    EXPECT_EQ(reached, field->GetEdgeInfo(scale)) << "one map per scale";
    ReachEveryTriangle(*field, reached);

    // Blocks inside the field and against its corner, written one after the other; the written
    // field's information against the library's for a field made with the same samples.
    const struct
    {
        int row, column, rowCount, columnCount;
    } blocks[] = {{10, 5, 8, 8}, {0, 26, 4, 4}, {39, 0, 1, 1}, {20, 14, 1, 1}, {15, 15, 2, 2}};
    for (const auto& b : blocks)
    {
        const std::vector<uint32_t> written = RuggedSamples(b.rowCount, b.columnCount, b.row + b.column + 5);
        ASSERT_TRUE(physics.ModifyHeightFieldSamples(field, b.row, b.column, b.rowCount, b.columnCount, b.columnCount * 4, written.data()));
        for (int row = 0; row < b.rowCount; ++row)
            for (int column = 0; column < b.columnCount; ++column)
                samples[size_t(b.row + row) * columns + size_t(b.column + column)] = written[size_t(row) * b.columnCount + size_t(column)];
        ReachEveryTriangle(*field, reached);
        KitHeightField* fresh = MakeField(samples, rows, columns);
        ASSERT_NE(nullptr, fresh);
        btTriangleInfoMap built;
        BuildOverTheWholeField(*fresh, scale, built);
        // The range of the samples places the library's frame, so a change of it moves every
        // corner a little: tiles kept from before round otherwise than the fresh field's.
        ExpectSameEdgeInfo(built, *reached, 1e-4f, "after a block");
        physics.ReleaseHeightField(fresh);
    }
    field->ReleaseEdgeInfo(reached);
    field->ReleaseEdgeInfo(reached);
    physics.ReleaseHeightField(field);
}
