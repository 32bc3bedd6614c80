#include "Transfer/TypeTree/TypeTree.h"
#include <gtest/gtest.h>

static TypeTree& Child(TypeTree& parent, const char* name, const char* type, int size)
{
    TypeTree& c = parent.AddChild();
    c.m_Name = name;
    c.m_Type = type;
    c.m_ByteSize = size;
    return c;
}

TEST(TypeTree, EqualityComparesLayoutNotBookkeeping)
{
    TypeTree a, b;
    EXPECT_TRUE(TypeTreesEqual(a, b));
    a.m_Index = 3;
    a.m_MetaFlag = 0x1;
    a.m_ByteOffset = 12;
    EXPECT_TRUE(TypeTreesEqual(a, b));
    a.m_MetaFlag = 0x4000;
    EXPECT_FALSE(TypeTreesEqual(a, b));
    a.m_MetaFlag = 0;
    a.m_Version = 2;
    EXPECT_FALSE(TypeTreesEqual(a, b));

    TypeTree x, y;
    Child(x, "m_Name", "string", -1);
    Child(x, "m_Enabled", "UInt8", 1);
    Child(y, "m_Enabled", "UInt8", 1);
    Child(y, "m_Name", "string", -1);
    EXPECT_FALSE(TypeTreesEqual(x, y));
}

TEST(TypeTree, PathLookup)
{
    TypeTree root;
    root.m_Name = "Base";
    TypeTree& scale = Child(root, "m_LocalScale", "Vector3f", 12);
    scale.m_ByteOffset = 40;
    Child(scale, "x", "float", 4).m_ByteOffset = 40;
    Child(scale, "y", "float", 4).m_ByteOffset = 44;
    const TypeTree* y = FindTypeTreeNodeByPath(root, "m_LocalScale.y");
    ASSERT_TRUE(y);
    EXPECT_EQ(y->m_ByteOffset, 44);
    EXPECT_EQ(FindTypeTreeNodeByPath(root, "m_LocalScal.y"), nullptr);
    EXPECT_EQ(FindTypeTreeNodeByPath(root, "m_LocalScale.y.z"), nullptr);
    EXPECT_EQ(FindTypeTreeNodeByPath(root, "Base.m_LocalScale"), nullptr);
}

TEST(TypeTree, AssignReusesAndTrimsChildren)
{
    TypeTree source, target;
    for (const char* n : {"a", "b", "c"})
        Child(source, n, "int", 4);
    Child(source.m_Children.back(), "deep", "int", 4);
    for (const char* n : {"1", "2", "3", "4", "5"})
        Child(target, n, "float", 4);
    target.m_ByteOffset = 9;
    target.Assign(source);
    ASSERT_EQ(target.m_Children.size(), 3u);
    for (TypeTree& c : target.m_Children)
        EXPECT_EQ(c.m_Parent, &target);
    EXPECT_EQ(target.m_Children.back().m_Children.front().m_Parent, &target.m_Children.back());
    EXPECT_TRUE(TypeTreesEqual(source, target));
    EXPECT_EQ(target.m_ByteOffset, 9);
}
