/*
 * Checks the script-facing math functions by calling them directly and comparing results with
 * known values or with each other. The rotation test also installs a console hook and a log
 * handler that fills gEntries, and takes both out before it checks anything. The other tests share
 * no state.
 */
#include "Mono/ScriptMathBindings.h"

#include "Foundation/Logging/LogAssert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
struct LoggedEntry
{
    std::string message;
    int logType;
};
std::vector<LoggedEntry> gEntries;

void RecordEntry(const char* message, const char*, int logType)
{
    gEntries.push_back({message, logType});
}

int SilenceConsole(int, const char*, va_list)
{
    return 0;
}
}  // namespace

TEST(ScriptMathBindings, ZeroViewingVectorLogsAPlainMessageAndGivesIdentity)
{
    // gEntries is shared by the whole program, so old entries would spoil the count of two below.
    gEntries.clear();
    SetConsoleHook(SilenceConsole);
    SetLogEntryHandler(RecordEntry, true);
    const Vector3f zero = {0.0F, 0.0F, 0.0F}, up = {0.0F, 1.0F, 0.0F};
    Quaternionf first = ScriptMath_LookRotation(&zero, &up);
    Quaternionf second = ScriptMath_LookRotation(&zero, &up);
    SetLogEntryHandler(nullptr, false);
    SetConsoleHook(nullptr);

    EXPECT_TRUE(first == Quaternionf::identity());
    EXPECT_TRUE(second == Quaternionf::identity());
    // An ASSERT, because gEntries[0] is read next. Two calls must give two entries, so a repeated
    // message is not swallowed.
    ASSERT_EQ(2U, gEntries.size());
    EXPECT_EQ("Look rotation viewing vector is zero", gEntries[0].message);
    EXPECT_EQ(LogTypeForMode(kLogModeLog), gEntries[0].logType);
}

TEST(ScriptMathBindings, LookRotationAlongUpFallsBackToTheFromToRotation)
{
    // Forward is parallel to up, so their cross product is zero and gives no right axis. Its
    // length of 3 must not scale the result: z turns into y = 1.
    const Vector3f forward = {0.0F, 3.0F, 0.0F}, up = {0.0F, 1.0F, 0.0F}, z = {0.0F, 0.0F, 1.0F};
    Quaternionf look = ScriptMath_LookRotation(&forward, &up);
    Quaternionf fromTo = ScriptMath_FromToRotation(&z, &forward);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(fromTo[i], look[i], 1e-6F) << i;
    Vector3f turned = RotateVectorByQuat(look, z);
    EXPECT_NEAR(1.0F, turned.y, 1e-6F);
}

TEST(ScriptMathBindings, PerlinNoiseIsContinuousAcrossCellBorders)
{
    // A wrong hash corner or gradient shows up as a jump where two lattice cells meet.
    const float borders[] = {1.0F, 2.0F, 17.0F, 255.0F, 256.0F};
    const float others[] = {0.25F, 3.6F, 100.1F};
    for (float border : borders)
        for (float other : others)
        {
            // The two samples lie 2e-4 apart, so the tolerance of 2e-3 allows a slope of 10. Near
            // 256 floats are about 3e-5 apart, so the step of 1e-4 still crosses the border.
            EXPECT_NEAR(ScriptMath_PerlinNoise(border - 1e-4F, other), ScriptMath_PerlinNoise(border + 1e-4F, other), 2e-3F)
                << border << " " << other;
            EXPECT_NEAR(ScriptMath_PerlinNoise(other, border - 1e-4F), ScriptMath_PerlinNoise(other, border + 1e-4F), 2e-3F)
                << other << " " << border;
        }
    // Gradient noise is zero at whole coordinates, which leaves the constant 0.69 / 1.483, about
    // 0.465.
    EXPECT_FLOAT_EQ(0.69F / 1.483F, ScriptMath_PerlinNoise(5.0F, 9.0F));
    // A float this large has no fraction and exceeds the int range, yet must act as a lattice
    // point.
    EXPECT_FLOAT_EQ(0.69F / 1.483F, ScriptMath_PerlinNoise(1.0e20F, 3.0F));
    EXPECT_TRUE(std::isnan(ScriptMath_PerlinNoise(std::nanf(""), 1.0F)));
    float lowest = 1.0F, highest = 0.0F;
    for (int i = 0; i < 4000; ++i)
    {
        float n = ScriptMath_PerlinNoise(i * 0.173F, i * 0.091F);
        lowest = std::fmin(lowest, n);
        highest = std::fmax(highest, n);
    }
    EXPECT_GT(highest - lowest, 0.5F);
    EXPECT_GT(lowest, -0.2F);
    EXPECT_LT(highest, 1.2F);
}

TEST(ScriptMathBindings, PowerOfTwoBitTricksWorkOnUnsignedValues)
{
    EXPECT_EQ(0, ScriptMath_NextPowerOfTwo(0));
    EXPECT_EQ(1, ScriptMath_NextPowerOfTwo(1));
    EXPECT_EQ(8, ScriptMath_NextPowerOfTwo(5));
    // The result has only the top bit set, which is negative as an int.
    EXPECT_EQ(static_cast<int>(0x80000000U), ScriptMath_NextPowerOfTwo(0x40000001));
    // Ties go up: 3 lies midway between 2 and 4, and 6 midway between 4 and 8.
    EXPECT_EQ(4, ScriptMath_ClosestPowerOfTwo(3));
    EXPECT_EQ(8, ScriptMath_ClosestPowerOfTwo(6));
    EXPECT_TRUE(ScriptMath_IsPowerOfTwo(0));
    EXPECT_TRUE(ScriptMath_IsPowerOfTwo(static_cast<int>(0x80000000U)));
}

TEST(ScriptMathBindings, SingularMatrixInvertsToZero)
{
    Matrix4x4f singular;
    singular.SetIdentity();
    singular.Get(2, 2) = 0.0F;
    Matrix4x4f result;
    // Starts as identity, so the zeros checked below must have been written by the failed
    // inversion.
    result.SetIdentity();
    EXPECT_FALSE(ScriptMath_MatrixInvert(&singular, &result));
    for (float element : result.m_Data)
        EXPECT_EQ(0.0F, element);
    Matrix4x4f inverse = ScriptMath_MatrixInverse(&singular);
    for (float element : inverse.m_Data)
        EXPECT_EQ(0.0F, element);
}
