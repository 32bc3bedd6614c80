#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "DemoData/DemoDataWriter.h"
#include "SerializedWriter/SerializedFileWriter.h"

#include "Foundation/Animation/AnimationCurve.h"
#include "Transfer/BinaryReadTransfer.h"
#include "Transfer/Cache/MemoryCache.h"

// A curve field as the data builder stores it, followed by one more field, read back through
// the curve's own stored form as the script field reader reads it: every key with its
// tangents, both wrap codes, and the next field where it belongs.
TEST(DemoScriptFieldTest, ACurveFieldReadsBackThroughTheCurvesStoredForm)
{
    const std::vector<DemoCurveKey> keys = {{0.0f, 0.25f, -1.5f, 2.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {2.0f, -3.0f, 4.0f, -0.125f}};
    // Each row: the wrap codes before and after the keys, and how scripts number them.
    const struct
    {
        int pre, post, scriptPre, scriptPost;
    } cases[] = {{kCurveWrapPingPong, kCurveWrapRepeat, 4, 2}, {kCurveWrapClamp, kCurveWrapPingPong, 8, 4}, {kCurveWrapRepeat, kCurveWrapClamp, 2, 8}};
    for (const auto& c : cases)
    {
        ScriptFieldData fields;
        AppendCurveField(fields, DemoScriptField::Curve(keys, c.pre, c.post));
        fields.Int(77);
        const std::vector<uint8_t> bytes = fields.PlainBytes();
        ASSERT_EQ(bytes.size(), size_t(4 + 3 * 16 + 8 + 4)) << "count, three keys of four floats, two codes, the next field";

        MemoryCacheReader cache(bytes);
        BinaryReadTransfer transfer(0);
        transfer.GetReader().InitRead(cache, 0, bytes.size());
        AnimationCurve read;
        transfer.Transfer(read, "curve");
        int32_t next = 0;
        transfer.Transfer(next, "next");
        EXPECT_EQ(next, 77);
        EXPECT_EQ(transfer.GetReader().End(), bytes.size());
        ASSERT_EQ(read.GetKeyCount(), 3);
        for (int i = 0; i < 3; ++i)
        {
            const Keyframe& key = read.GetKey(i);
            EXPECT_EQ(key.time, keys[size_t(i)].time) << i;
            EXPECT_EQ(key.value, keys[size_t(i)].value) << i;
            EXPECT_EQ(key.inSlope, keys[size_t(i)].inSlope) << i;
            EXPECT_EQ(key.outSlope, keys[size_t(i)].outSlope) << i;
        }
        EXPECT_EQ(read.GetPreInfinityInternal(), c.pre);
        EXPECT_EQ(read.GetPostInfinityInternal(), c.post);
        EXPECT_EQ(read.GetPreInfinity(), c.scriptPre);
        EXPECT_EQ(read.GetPostInfinity(), c.scriptPost);
        // The stored curve evaluates as written: its middle key exactly.
        EXPECT_FLOAT_EQ(read.Evaluate(0.5f), 1.0f);
    }
}
