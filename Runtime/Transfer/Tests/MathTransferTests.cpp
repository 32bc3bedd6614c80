// Stored forms of the math records, curves and gradients through the real
// transfer kinds.
#include "Foundation/Animation/AnimationCurve.h"
#include "Foundation/Animation/Gradient.h"
#include "Foundation/Math/AABB.h"
#include "Foundation/Math/Color.h"
#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Rect.h"
#include "TestSupport/TransferTestSupport.h"

#include <gtest/gtest.h>
#include <cstring>

namespace
{
template <class T>
std::vector<uint8_t> Write(T& value)
{
    return WriteTransferBytes(value);
}

template <class T>
void Read(const std::vector<uint8_t>& bytes, T& value)
{
    ReadTransferBytes(bytes, value);
}

template <class T>
void BuildTree(T& value, TypeTree& root)
{
    TypeTreeBuilder builder(root, 0, &value, sizeof(value));
    builder.Transfer(value, "Base");
}

float FloatAt(const std::vector<uint8_t>& bytes, size_t index)
{
    float f;
    std::memcpy(&f, bytes.data() + index * 4, 4);
    return f;
}
}

TEST(MathTransfer, MatrixIsStoredRowByRow)
{
    Matrix4x4f m;
    m.MakeTranslation({1, 2, 3});
    std::vector<uint8_t> bytes = Write(m);
    ASSERT_EQ(64u, bytes.size());
    EXPECT_EQ(1.0F, FloatAt(bytes, 3));   // "e03"
    EXPECT_EQ(2.0F, FloatAt(bytes, 7));   // "e13"
    EXPECT_EQ(3.0F, FloatAt(bytes, 11));  // "e23"
    Matrix4x4f back = {};
    Read(bytes, back);
    EXPECT_EQ(0, std::memcmp(m.m_Data, back.m_Data, 64));

    TypeTree tree;
    BuildTree(m, tree);
    EXPECT_EQ("Matrix4x4f", tree.m_Type);
    EXPECT_EQ(64, tree.m_ByteSize);
    // Field order runs by rows, memory by columns: "e03" is index 12, "e01" index 4, "e10" index 1.
    EXPECT_EQ(12 * 4, FindTypeTreeNodeByPath(tree, "e03")->m_ByteOffset);
    EXPECT_EQ(4 * 4, FindTypeTreeNodeByPath(tree, "e01")->m_ByteOffset);
    EXPECT_EQ(1 * 4, FindTypeTreeNodeByPath(tree, "e10")->m_ByteOffset);
}

TEST(MathTransfer, RecordTypeNamesAndVersions)
{
    ColorRGBA32 c32 = {1, 2, 3, 4};
    TypeTree colour;
    BuildTree(c32, colour);
    EXPECT_EQ("ColorRGBA", colour.m_Type);
    EXPECT_EQ(2, colour.m_Version);
    ASSERT_EQ(1u, colour.m_Children.size());
    EXPECT_EQ("rgba", colour.m_Children.front().m_Name);
    EXPECT_EQ("unsigned int", colour.m_Children.front().m_Type);
    ColorRGBA32 back = {};
    Read(Write(c32), back);
    EXPECT_EQ(c32, back);

    Rectf rect = {1, 2, 3, 4};
    TypeTree rectTree, floatColourTree;
    BuildTree(rect, rectTree);
    EXPECT_EQ(2, rectTree.m_Version);
    EXPECT_EQ("Rectf", rectTree.m_Type);
    ColorRGBAf cf = {0.1F, 0.2F, 0.3F, 0.4F};
    BuildTree(cf, floatColourTree);
    EXPECT_EQ(1, floatColourTree.m_Version);
    EXPECT_EQ("float", floatColourTree.m_Children.front().m_Type);
    EXPECT_EQ(16u, Write(cf).size());

    AABB box = {{1, 2, 3}, {4, 5, 6}};
    TypeTree boxTree;
    BuildTree(box, boxTree);
    EXPECT_EQ("Vector3f", FindTypeTreeNodeByPath(boxTree, "m_Extent")->m_Type);
    EXPECT_EQ(12, FindTypeTreeNodeByPath(boxTree, "m_Extent")->m_ByteOffset);
    EXPECT_EQ(6.0F, FloatAt(Write(box), 5));
}

TEST(MathTransfer, CurveRoundTripInvalidatesCaches)
{
    AnimationCurve curve;
    curve.AddKey(Keyframe(0.0F, 0.0F));
    curve.AddKey(Keyframe(1.0F, 1.0F));
    curve.SetPostInfinity(2);
    std::vector<uint8_t> bytes = Write(curve);
    EXPECT_EQ(4u + 2 * 16 + 8, bytes.size());

    AnimationCurve back;
    back.AddKey(Keyframe(0.0F, 5.0F));
    EXPECT_EQ(5.0F, back.Evaluate(3.0F));  // fills the cache with a constant
    Read(bytes, back);
    EXPECT_EQ(2, back.GetKeyCount());
    EXPECT_EQ(kCurveWrapRepeat, back.GetPostInfinityInternal());
    EXPECT_NEAR(0.15625F, back.Evaluate(1.25F), 1e-5F);

    TypeTree tree;
    BuildTree(curve, tree);
    EXPECT_EQ("AnimationCurve", tree.m_Type);
    EXPECT_EQ(2, tree.m_Version);
    EXPECT_EQ("Keyframe", FindTypeTreeNodeByPath(tree, "m_Curve.Array.data")->m_Type);
    EXPECT_EQ("int", FindTypeTreeNodeByPath(tree, "m_PreInfinity")->m_Type);
    AnimationCurveVec3 vectorCurve;
    TypeTree vectorTree;
    BuildTree(vectorCurve, vectorTree);
    EXPECT_EQ("AnimationCurve", vectorTree.m_Type);
    EXPECT_EQ("Vector3f", FindTypeTreeNodeByPath(vectorTree, "m_Curve.Array.data.value")->m_Type);
}

TEST(MathTransfer, GradientStoredFormAndRepairOnRead)
{
    Gradient g;
    std::vector<uint8_t> bytes = Write(g);
    ASSERT_EQ(68u, bytes.size());  // 66 bytes and alignment
    TypeTree tree;
    BuildTree(g, tree);
    EXPECT_EQ("GradientNEW", tree.m_Type);
    EXPECT_EQ(27u - 1u, tree.m_Children.size());
    EXPECT_EQ("ColorRGBA", FindTypeTreeNodeByPath(tree, "key7")->m_Type);
    EXPECT_EQ("UInt16", FindTypeTreeNodeByPath(tree, "atime0")->m_Type);
    EXPECT_EQ(64, FindTypeTreeNodeByPath(tree, "m_NumColorKeys")->m_ByteOffset);

    // A stored record with no alpha keys and too many colour keys.
    bytes[32 + 16] = 77;   // ctime0 low byte
    bytes[65] = 0;         // m_NumAlphaKeys
    bytes[64] = 9;         // m_NumColorKeys
    bytes[3] = 40;         // key0 alpha
    Gradient back;
    Read(bytes, back);
    EXPECT_EQ(8, back.GetNumColorKeys());
    EXPECT_EQ(2, back.GetNumAlphaKeys());
    EXPECT_EQ(40, back.m_Keys[1].a);
    EXPECT_EQ(0, back.m_AlphaTimes[0]);
    EXPECT_EQ(65535, back.m_AlphaTimes[1]);
}
