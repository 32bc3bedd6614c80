/*
 * Checks a matrix stack that holds 16 entries, the current one included, and that logs a message
 * and keeps its state when pushed while full or popped at the bottom. The pushed matrices carry
 * their number in their elements, so a look at the top after a pop tells which push came back.
 */
#include "GfxDevice/MatrixStack.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
// A matrix whose every element tells which one it is.
Matrix4x4f Numbered(int n)
{
    Matrix4x4f m;
    // Numbered(2) holds 200 to 215, so no two numbers share an element.
    for (int i = 0; i < 16; ++i)
        m.m_Data[i] = float(n * 100 + i);
    return m;
}

bool Same(const Matrix4x4f& a, const Matrix4x4f& b) { return CompareMatricesApproximately(a, b, 1e-6f); }

TEST(MatrixStack, SavesFifteenMatricesAndGivesThemBackInReverseOrder)
{
    MatrixStack stack;
    for (int n = 1; n <= 15; ++n)
        stack.Push(Numbered(n));
    EXPECT_EQ(stack.GetDepth(), 16);
    {
        LogCapture log;
        stack.Push(Numbered(16));
        ASSERT_EQ(log.Count(), 1u);
        EXPECT_EQ(log.Message(0), "Matrix stack full depth reached");
    }
    EXPECT_EQ(stack.GetDepth(), 16) << "the sixteenth push changes nothing";
    // The first pop goes from depth 16 to 15 and uncovers Numbered(15), the last one saved; the
    // fifteenth ends at depth 1 with Numbered(1).
    for (int n = 15; n >= 1; --n)
    {
        stack.Pop();
        EXPECT_TRUE(Same(stack.GetTop(), Numbered(n))) << n;
    }
    EXPECT_EQ(stack.GetDepth(), 1);
    LogCapture log;
    stack.Pop();
    EXPECT_EQ(log.Count(), 1u);
    EXPECT_TRUE(Same(stack.GetTop(), Numbered(1))) << "the first saved matrix stays in slot 0";
}

TEST(MatrixStack, APopOnAFreshStackKeepsTheIdentity)
{
    // After three pushes slot 0 holds Numbered(1), so Reset has to write the identity back and not
    // just lower the depth.
    for (int pushes : {0, 3})
    {
        MatrixStack stack;
        for (int n = 0; n < pushes; ++n)
            stack.Push(Numbered(n + 1));
        stack.Reset();
        LogCapture log;
        stack.Pop();
        ASSERT_EQ(log.Count(), 1u);
        EXPECT_EQ(log.Message(0), "Matrix stack empty");
        EXPECT_EQ(stack.GetDepth(), 1);
        EXPECT_TRUE(stack.GetTop().IsIdentity());
    }
}
} // namespace
