/*
 * Pins down the memory layout of the math types: sizes, member offsets, column-major order and the
 * packing of a colour into 32 bits. Code that shares these records as raw bytes relies on them, so
 * a reordered or added member should fail here first.
 */
#include "Foundation/Math/AABB.h"
#include "Foundation/Math/Color.h"
#include "Foundation/Math/Matrix3x3.h"
#include "Foundation/Math/Matrix3x4.h"
#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Quaternion.h"
#include "Foundation/Math/Rect.h"
#include "Foundation/Math/Vector2.h"
#include "Foundation/Math/Vector4.h"

#include <gtest/gtest.h>
#include <cstddef>
#include <type_traits>

TEST(MathTypes, RecordsArePackedAggregatesSharedAsRawBytes)
{
    // Triviality permits copying by memcpy; it also means that a plain local starts out
    // uninitialised.
    static_assert(std::is_trivial_v<Vector3f> && std::is_standard_layout_v<Vector3f>);
    static_assert(std::is_trivial_v<Matrix4x4f> && std::is_trivial_v<Quaternionf> && std::is_trivial_v<AABB>);
    Vector3f three[3];
    Matrix4x4f two[2];
    // Three vectors of 12 bytes, with no padding between the elements.
    EXPECT_EQ(36u, sizeof(three));
    EXPECT_EQ(128u, sizeof(two));
    EXPECT_EQ(48u, sizeof(Matrix3x4f));
    EXPECT_EQ(12u, offsetof(Quaternionf, w));
    EXPECT_EQ(12u, offsetof(AABB, m_Extent));
    EXPECT_EQ(8u, offsetof(Rectf, width));
    EXPECT_EQ(3u, offsetof(ColorRGBA32, a));
}

TEST(MathTypes, MatrixStorageIsColumnMajorWithTranslationInColumnThree)
{
    Matrix4x4f m;
    m.MakeTranslation({1.0F, 2.0F, 3.0F});
    // Serialized "e03", "e13", "e23" are row 0-2 of column 3.
    EXPECT_EQ(1.0F, m.Get(0, 3));
    EXPECT_EQ(2.0F, m.Get(1, 3));
    EXPECT_EQ(3.0F, m.Get(2, 3));
    EXPECT_EQ(1.0F, m.m_Data[12]);
    EXPECT_EQ(2.0F, m.m_Data[13]);
    EXPECT_EQ(3.0F, m.m_Data[14]);
    // "e01" is memory index 4, "e10" index 1.
    m.Get(0, 1) = 7.0F;
    // Get returns a reference, so assigning through it writes the storage directly.
    m.Get(1, 0) = 9.0F;
    EXPECT_EQ(7.0F, m.m_Data[4]);
    EXPECT_EQ(9.0F, m.m_Data[1]);

    Matrix3x4f m34 = {};
    m34.Get(2, 3) = 5.0F;
    // Three rows per column, so the index is row + 3 * column = 11.
    EXPECT_EQ(5.0F, m34.m_Data[2 + 3 * 3]);
}

TEST(MathTypes, IdentitiesAndBoxes)
{
    Matrix4x4f m;
    m.SetIdentity();
    // Diagonal entries are 4 + 1 = 5 apart.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(i % 5 == 0 ? 1.0F : 0.0F, m.m_Data[i]) << i;
    Matrix3x3f m3;
    m3.SetIdentity();
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(i % 4 == 0 ? 1.0F : 0.0F, m3.m_Data[i]) << i;
    EXPECT_EQ((Quaternionf{0, 0, 0, 1}), Quaternionf::identity());

    // A centre and half sizes, not two corners.
    AABB box = {{0, 0, 0}, {1, 2, 3}};
    EXPECT_EQ((Vector3f{-1, -2, -3}), box.GetMin());
    EXPECT_EQ((Vector3f{1, 2, 3}), box.GetMax());

    ColorRGBA32 c = {1, 2, 3, 4};
    // The first member is the lowest byte, as on a little-endian machine.
    EXPECT_EQ(0x04030201u, c.GetUInt32());
    EXPECT_EQ(c, ColorRGBA32::FromUInt32(0x04030201u));
}
