/*
 * Checks that the ids, strings and order of the built-in name table agree, also when threads ask
 * for it at once, and that a damped float covers the right share of its gap.
 */
#include "Motivo/Names/BuiltinNames.h"
#include "Motivo/Values/FloatDamper.h"

#include "TestSupport/MotivoTestMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace motivo;
using motivo_test::NameChecksum;

TEST(BuiltinNames, IndexesNameTheirChecksums)
{
    struct Case
    {
        int index;
        const char* name;
    };
    const Case cases[] = {{0, "T"}, {12, "Result"}, {43, "GravityWeight"}, {67, "LeftFoot.WeightT"}, {102, "DynamicCurve"}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(GetBuiltinNameID(c.index), NameChecksum(c.name)) << c.name;
        EXPECT_STREQ(GetBuiltinNameTable()[c.index].name, c.name);
    }
    EXPECT_EQ(kBuiltinGravityWeight, 43);
    // Every entry is its own name's checksum, and no two names are the same.
    std::set<std::string> names;
    for (int i = 0; i < kBuiltinNameCount; ++i)
    {
        const BuiltinName& entry = GetBuiltinNameTable()[i];
        EXPECT_EQ(entry.id, NameChecksum(entry.name)) << i;
        names.insert(entry.name);
    }
    EXPECT_EQ(names.size(), size_t(kBuiltinNameCount));
}

TEST(BuiltinNames, OneTableForConcurrentFirstCalls)
{
    // Each thread writes its own slot of a vector that does not grow, so the slots need no lock.
    // The joins come before the slots are read.
    std::vector<const BuiltinName*> seen(4, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = GetBuiltinNameTable(); });
    for (std::thread& thread : threads)
        thread.join();
    for (const BuiltinName* table : seen)
        EXPECT_EQ(table, GetBuiltinNameTable());
}

TEST(FloatDamper, StepsAFractionOfTheWay)
{
    struct Case
    {
        float dampTime, value, target, dt, expected;
    };
    // The expected values follow value + (target - value) * |dt| / (dampTime + |dt|). In the last
    // row that is 2 + (-4) * 3 / (1 + 3) = -1. A damp time of zero, below zero or NaN lands on the
    // target at once, and a dt of zero leaves the value alone.
    const Case cases[] = {
        {0.5f, 0.0f, 1.0f, 0.5f, 0.5f},   {0.5f, 0.0f, 1.0f, -0.5f, 0.5f}, {0.0f, 0.0f, 1.0f, 0.5f, 1.0f},
        {0.5f, 0.0f, 1.0f, 0.0f, 0.0f},   {-1.0f, 3.0f, 1.0f, 0.1f, 1.0f}, {NAN, 3.0f, 1.0f, 0.1f, 1.0f},
        {1.0f, 2.0f, -2.0f, 3.0f, -1.0f},
    };
    for (const Case& c : cases)
    {
        FloatDamper damper;
        damper.m_DampTime = c.dampTime;
        damper.m_Value = c.value;
        damper.SetValue(c.target, c.dt);
        EXPECT_FLOAT_EQ(damper.m_Value, c.expected) << c.dampTime << " " << c.dt;
    }
}
