// The edge information a height field shares with its smooth shapes, mended around written
// samples, against the library building it afresh for the same samples.
#include "TestSupport/PhysicsTestSupport.h"
#include "Physics/Kit/BulletKit.h"
#include "ObjectModel/ModuleInterfaces.h"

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

void ExpectSameEdgeInfo(const btTriangleInfoMap& expected, const btTriangleInfoMap& actual, const char* what)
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
        EXPECT_NEAR(want->m_edgeV0V1Angle, got->m_edgeV0V1Angle, 1e-4f) << what << " key " << key.getUid1();
        EXPECT_NEAR(want->m_edgeV1V2Angle, got->m_edgeV1V2Angle, 1e-4f) << what << " key " << key.getUid1();
        EXPECT_NEAR(want->m_edgeV2V0Angle, got->m_edgeV2V0Angle, 1e-4f) << what << " key " << key.getUid1();
    }
}
} // namespace

TEST_F(PhysicsTest, AHeightFieldsEdgeInformationMendedAroundWrittenSamplesMatchesItBuiltAfresh)
{
    const int rows = 40, columns = 30;
    std::vector<uint32_t> samples = RuggedSamples(rows, columns, 0);
    KitHeightFieldDesc desc;
    desc.nbRows = rows;
    desc.nbColumns = columns;
    desc.samples = samples.data();
    IPhysics& physics = *GetPhysicsInterface();
    KitHeightField* field = static_cast<KitHeightField*>(physics.CreateHeightField(desc));
    ASSERT_NE(nullptr, field);
    const Vector3f scale{1.5f, 0.01f, 2.0f};
    btTriangleInfoMap* mended = field->GetEdgeInfo(scale);
    EXPECT_EQ(mended, field->GetEdgeInfo(scale)) << "one map per scale";

    // Blocks inside the field and against its corner, written one after the other.
    const struct
    {
        int row, column, rowCount, columnCount;
    } blocks[] = {{10, 5, 8, 8}, {0, 26, 4, 4}, {39, 0, 1, 1}, {20, 14, 1, 1}};
    for (const auto& b : blocks)
    {
        const std::vector<uint32_t> written = RuggedSamples(b.rowCount, b.columnCount, b.row + b.column + 5);
        ASSERT_TRUE(physics.ModifyHeightFieldSamples(field, b.row, b.column, b.rowCount, b.columnCount, b.columnCount * 4, written.data()));
        for (int row = 0; row < b.rowCount; ++row)
            for (int column = 0; column < b.columnCount; ++column)
                samples[size_t(b.row + row) * columns + size_t(b.column + column)] = written[size_t(row) * b.columnCount + size_t(column)];
        KitHeightField* fresh = static_cast<KitHeightField*>(physics.CreateHeightField(desc));
        ASSERT_NE(nullptr, fresh);
        btTriangleInfoMap* built = fresh->GetEdgeInfo(scale);
        ExpectSameEdgeInfo(*built, *mended, "after a block");
        fresh->ReleaseEdgeInfo(built);
        physics.ReleaseHeightField(fresh);
    }
    field->ReleaseEdgeInfo(mended);
    field->ReleaseEdgeInfo(mended);
    physics.ReleaseHeightField(field);
}
