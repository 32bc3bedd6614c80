/*
 * Checks the packer that turns a view's values into bits and back, either whole or as differences
 * from the last state. The same calls serve both directions: a writer compares with an old
 * baseline, sends a change bit and perhaps a value, and collects a new baseline; a reader rebuilds
 * the same baseline from the bits. Writer and reader must therefore make the same calls in the
 * same order with equal baselines. The tests pin down exact bit counts, the change threshold, and
 * what survives cut, non-finite or oversized input.
 */
#include "Networking/StateDeltaPacker.h"

#include "NetworkKit/BitStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
struct TransformValues
{
    Vector3f position{0, 0, 0};
    Quaternionf rotation{0, 0, 0, 1};
    Vector3f scale{1, 1, 1};
};

// The Transform payload as a view packs it.
void PackTransformValues(StateDeltaPacker& packer, TransformValues& values)
{
    // The call order fixes both the wire order and the baseline layout: position at byte 0,
    // rotation at 12, scale at 28, 40 bytes in all. Changing it on one side only would make values
    // land in the wrong fields.
    packer.SerializeVector3(values.position, 0.00001f);
    packer.SerializeQuaternion(values.rotation, 0.0001f);
    packer.SerializeVector3(values.scale, 0.00001f);
}

std::vector<uint8_t> FloatBytes(std::initializer_list<float> values)
{
    std::vector<uint8_t> bytes;
    for (float value : values)
    {
        // Baselines hold floats just as they lie in memory, unlike the big-endian stream. On a
        // little-endian machine 1.0 is 00 00 80 3F here but 3F 80 00 00 on the wire.
        uint8_t raw[4];
        std::memcpy(raw, &value, 4);
        bytes.insert(bytes.end(), raw, raw + 4);
    }
    return bytes;
}
} // namespace

TEST(StateDeltaPacker, PlainValuesAreWholeBigEndianAndBitPacked)
{
    BitStream stream;
    // Null baselines turn delta mode off: values go out whole without change bits, the threshold
    // plays no part, and writing counts as a change.
    StateDeltaPacker packer(stream, nullptr, nullptr, false);
    bool flag = true;
    uint8_t character = 0xAB;
    int16_t shortValue = 0x0102;
    int32_t intValue = 0x01020304;
    float floatValue = 1.0f;
    packer.SerializeBool(flag);
    packer.SerializeChar(character);
    packer.SerializeShort(shortValue);
    packer.SerializeInt(intValue);
    packer.SerializeFloat(floatValue, 0.5f);
    EXPECT_TRUE(packer.HasChanged());
    // 1 + 8 + 16 + 32 + 32 bits; the bool leads, everything after it shifted by one bit.
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 89u);
    // The bool's 1 followed by 0xAB (10101011) gives 11010101 = D5, and the last 1 of 0xAB opens
    // the next byte, 80. The 89 bits fill 12 bytes, with 7 bits of padding at the end.
    EXPECT_EQ(stream.ToHexText(), "D5 80 81 00 81 01 82 1F C0 00 00 00");

    BitStream read(stream.GetData(), stream.GetNumberOfBytesUsed());
    // The stream carries no types or field names, so the reader has to repeat the writer's calls
    // in exactly this order. The padding left over at the end is not an error.
    StateDeltaPacker reader(read, nullptr, nullptr, true);
    bool flagBack = false;
    uint8_t characterBack = 0;
    int16_t shortBack = 0;
    int32_t intBack = 0;
    float floatBack = 0;
    reader.SerializeBool(flagBack);
    reader.SerializeChar(characterBack);
    reader.SerializeShort(shortBack);
    reader.SerializeInt(intBack);
    reader.SerializeFloat(floatBack, 0.5f);
    EXPECT_TRUE(reader.ReadOK());
    EXPECT_TRUE(flagBack);
    EXPECT_EQ(characterBack, 0xAB);
    EXPECT_EQ(shortBack, 0x0102);
    EXPECT_EQ(intBack, 0x01020304);
    EXPECT_EQ(floatBack, 1.0f);
}

TEST(StateDeltaPacker, AnUnmovedTransformCostsTenBitsAndReportsNoChange)
{
    TransformValues values;
    values.position = {1.5f, -2.0f, 3.25f};
    values.rotation = {0.0f, 0.6f, 0.0f, 0.8f};
    values.scale = {2.0f, 2.0f, 2.0f};

    // The first message collects the baseline against zeros.
    BitStream first;
    // An empty baseline is not the same as a null one: it keeps delta mode on and makes each value
    // compare against zero.
    const std::vector<uint8_t> empty;
    std::vector<uint8_t> baseline;
    StateDeltaPacker initial(first, &empty, &baseline, false);
    PackTransformValues(initial, values);
    EXPECT_TRUE(initial.HasChanged());
    ASSERT_EQ(baseline.size(), 40u);

    BitStream second;
    std::vector<uint8_t> next;
    // The baseline of one message is the input of the next, and a fresh one is collected
    // alongside. Ten floats cost one 0 bit each, and the new baseline equals the old, so a resting
    // object stays this cheap for as long as it rests.
    StateDeltaPacker update(second, &baseline, &next, false);
    PackTransformValues(update, values);
    EXPECT_FALSE(update.HasChanged());
    EXPECT_EQ(second.GetNumberOfBitsUsed(), 10u);
    EXPECT_EQ(second.ToBitText(), "00000000 00");
    EXPECT_EQ(next, baseline);
}

TEST(StateDeltaPacker, AnInitialStateCarriesChangeBitsAgainstZeros)
{
    // Identity pose at the origin: position and three rotation components cost a bit each, w
    // and the scale of one are sent (1 + 32 bits each).
    TransformValues values;
    BitStream stream;
    const std::vector<uint8_t> empty;
    std::vector<uint8_t> baseline;
    StateDeltaPacker packer(stream, &empty, &baseline, false);
    PackTransformValues(packer, values);
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 3u + 3u + 33u + 3u * 33u);
    EXPECT_EQ(baseline, FloatBytes({0, 0, 0, 0, 0, 0, 1, 1, 1, 1}));

    BitStream read(stream.GetData(), stream.GetNumberOfBytesUsed());
    std::vector<uint8_t> received;
    StateDeltaPacker reader(read, &empty, &received, true);
    TransformValues back;
    // The 9s show that an unchanged value is overwritten from the baseline, here zero, and not
    // just skipped.
    back.position = {9, 9, 9};
    back.rotation = {9, 9, 9, 9};
    PackTransformValues(reader, back);
    EXPECT_TRUE(reader.ReadOK());
    EXPECT_EQ(back.position.x, 0.0f);
    EXPECT_EQ(back.rotation.y, 0.0f);
    EXPECT_EQ(back.rotation.w, 1.0f);
    EXPECT_EQ(back.scale.z, 1.0f);
    // Both ends must hold the same bytes after a message, or the next unchanged bit would stand
    // for different values on each side.
    EXPECT_EQ(received, baseline);
}

TEST(StateDeltaPacker, AFloatChangesAtExactlyMaxDeltaAndNotBelow)
{
    struct Case
    {
        float value;
        bool changed;
        float kept;
        size_t bits;
    };
    // Baseline 1.0, maxDelta 0.5 (every value exact in binary).
    const Case cases[] = {
        {1.5f, true, 1.5f, 33},
        {0.5f, true, 0.5f, 33},
        {1.25f, false, 1.0f, 1},
        {1.0f, false, 1.0f, 1},
        {2.0f, true, 2.0f, 33},
    };
    const std::vector<uint8_t> baseline = FloatBytes({1.0f});
    for (const Case& c : cases)
    {
        BitStream stream;
        std::vector<uint8_t> next;
        StateDeltaPacker packer(stream, &baseline, &next, false);
        // The packer takes its values by reference because the same call also reads, so the
        // constant case value is copied first.
        float value = c.value;
        packer.SerializeFloat(value, 0.5f);
        EXPECT_EQ(packer.HasChanged(), c.changed) << c.value;
        EXPECT_EQ(stream.GetNumberOfBitsUsed(), c.bits) << c.value;
        // An unsent value leaves the old one in the baseline, so slow drift adds up until it is
        // sent. After 1.25 the baseline is still 1.0, and a later 1.5 differs by 0.5 and goes out;
        // had 1.25 been stored, the difference would be only 0.25.
        EXPECT_EQ(next, FloatBytes({c.kept})) << c.value;
    }
}

TEST(StateDeltaPacker, AMessageEndingEarlyKeepsBaselineValues)
{
    TransformValues sent;
    sent.position = {4, 5, 6};
    const std::vector<uint8_t> baseline = FloatBytes({1, 2, 3, 0, 0, 0, 1, 1, 1, 1});
    BitStream stream;
    std::vector<uint8_t> unused;
    StateDeltaPacker writer(stream, &baseline, &unused, false);
    PackTransformValues(writer, sent);
    // Only the first value's change bit and 20 of its 32 bits arrive.
    uint8_t bytes[3] = {};
    std::memcpy(bytes, stream.GetData(), 3);
    BitStream shortStream;
    shortStream.WriteBitsFrom(bytes, 21);
    std::vector<uint8_t> received;
    StateDeltaPacker reader(shortStream, &baseline, &received, true);
    TransformValues back;
    PackTransformValues(reader, back);
    EXPECT_FALSE(reader.ReadOK());
    // The receiving position started at 0, so 1 and 2 can only have come from the baseline.
    EXPECT_EQ(back.position.x, 1.0f);
    EXPECT_EQ(back.position.y, 2.0f);
    EXPECT_EQ(back.scale.x, 1.0f);
    EXPECT_EQ(received, baseline);
    // The change bit was consumed but the incomplete value was not. The nine later values must not
    // touch the 20 bits either, because they would take pieces of a float for change bits.
    EXPECT_EQ(shortStream.GetNumberOfUnreadBits(), 20u);
}

TEST(StateDeltaPacker, NonFiniteReadsKeepTheirBaselineAndMarkTheMessage)
{
    for (float hostile : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        BitStream stream;
        StateDeltaPacker writer(stream, nullptr, nullptr, false);
        float value = hostile;
        writer.SerializeFloat(value, 0.0f);
        BitStream read(stream.GetData(), stream.GetNumberOfBytesUsed());
        StateDeltaPacker reader(read, nullptr, nullptr, true);
        // Without a baseline the fallback is whatever the caller passed in, so the 7 has to
        // survive. The writer lets the value through; it is the reader that filters and raises the
        // flag.
        float back = 7.0f;
        reader.SerializeFloat(back, 0.0f);
        EXPECT_TRUE(reader.HasNonFiniteValues());
        EXPECT_EQ(back, 7.0f);
    }
}

TEST(StateDeltaPacker, AScriptCharacterKeepsItsHighByteOnArrival)
{
    BitStream stream;
    StateDeltaPacker writer(stream, nullptr, nullptr, false);
    uint16_t sent = 0x1234;
    writer.SerializeScriptChar(sent);
    EXPECT_EQ(stream.ToHexText(), "34");
    BitStream read(stream.GetData(), stream.GetNumberOfBytesUsed());
    StateDeltaPacker reader(read, nullptr, nullptr, true);
    // Only the low byte travels, so 0x1234 goes out as 34. The receiver replaces its own low byte
    // and keeps the high one: 0xAB00 becomes 0xAB34.
    uint16_t received = 0xAB00;
    reader.SerializeScriptChar(received);
    EXPECT_EQ(received, 0xAB34);
}

TEST(StateDeltaPacker, BaselinesPastTheirEndReadAsZeroAndStringsRoundTrip)
{
    // A baseline holding one int: the second int and the view ID read as zero.
    int32_t one = 5;
    std::vector<uint8_t> baseline(4);
    std::memcpy(baseline.data(), &one, 4);
    BitStream stream;
    std::vector<uint8_t> next;
    StateDeltaPacker writer(stream, &baseline, &next, false);
    int32_t first = 5;
    int32_t second = 0;
    NetworkViewID id;
    std::string text = "ghost";
    writer.SerializeInt(first);
    writer.SerializeInt(second);
    writer.SerializeViewID(id);
    writer.SerializeString(text);
    EXPECT_TRUE(writer.HasChanged());
    // Three unchanged bits, then the string's change bit, 16-bit length and 5 bytes.
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 3u + 1u + 16u + 40u);
    // In the baseline a view ID takes 12 bytes and a string a 4-byte length plus its text, 29
    // bytes here in total. Unchanged values are copied in as well, so the offsets of later values
    // do not depend on what was sent.
    EXPECT_EQ(next.size(), 4u + 4u + 12u + 4u + 5u);

    BitStream read(stream.GetData(), stream.GetNumberOfBytesUsed());
    std::vector<uint8_t> received;
    StateDeltaPacker reader(read, &baseline, &received, true);
    // These starting values differ from the expected ones, so an unchanged value that the reader
    // failed to fill in would show.
    int32_t a = -1, b = -1;
    NetworkViewID idBack = NetworkViewID::Allocated(3);
    std::string textBack;
    reader.SerializeInt(a);
    reader.SerializeInt(b);
    reader.SerializeViewID(idBack);
    reader.SerializeString(textBack);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 0);
    EXPECT_FALSE(idBack.IsAssigned());
    EXPECT_EQ(textBack, "ghost");
    EXPECT_EQ(received, next);
}

TEST(StateDeltaPacker, AStringPastTheLimitArrivesCutToItsWholeCharactersWithin4095Bytes)
{
    const std::string text(5000, 'x');
    BitStream stream;
    StateDeltaPacker::WriteString(stream, text);
    BitStream read(stream.GetData(), stream.GetNumberOfBytesUsed());
    std::string back;
    ASSERT_TRUE(StateDeltaPacker::ReadString(read, back));
    EXPECT_EQ(back, std::string(4095, 'x'));

    // Past the limit a text is cut to its longest prefix of whole characters; NULs travel.
    auto repeated = [](const char* character, int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += character;
        return text;
    };
    // The limit counts bytes, yet no character is split. 4095 / 3 is exactly 1365, while 4095 / 2
    // leaves a byte over and gives 2047. For four-byte characters 1023 * 4 = 4092 fits, and the
    // leading a brings it to 4093, where another four bytes would pass the limit. The NUL case
    // passes its length, since a plain literal would end at the first NUL.
    const struct
    {
        const char* what;
        std::string text, arrives;
    } cases[] = {
        {"2000 euro signs (3 bytes each)", repeated("\xE2\x82\xAC", 2000), repeated("\xE2\x82\xAC", 1365)},
        {"3000 e-acutes (2 bytes each)", repeated("\xC3\xA9", 3000), repeated("\xC3\xA9", 2047)},
        {"2000 faces (4 bytes each)", repeated("\xF0\x9F\x98\x80", 2000), repeated("\xF0\x9F\x98\x80", 1023)},
        {"a, then faces", "a" + repeated("\xF0\x9F\x98\x80", 2000), "a" + repeated("\xF0\x9F\x98\x80", 1023)},
        {"embedded NULs", std::string("a\0b\0", 4), std::string("a\0b\0", 4)},
    };
    for (const auto& c : cases)
    {
        BitStream written;
        StateDeltaPacker::WriteString(written, c.text);
        BitStream arriving(written.GetData(), written.GetNumberOfBytesUsed());
        std::string arrived;
        ASSERT_TRUE(StateDeltaPacker::ReadString(arriving, arrived)) << c.what;
        EXPECT_EQ(arrived, c.arrives) << c.what;
    }

    // A length past the limit, or past the stream, does not decode.
    BitStream hostile;
    hostile.WriteU16(5000);
    hostile.WriteBytes(text.data(), 100);
    BitStream hostileRead(hostile.GetData(), hostile.GetNumberOfBytesUsed());
    // A failed read must leave the caller's string alone, so it starts with a text that can be
    // recognized afterwards.
    std::string none = "kept";
    EXPECT_FALSE(StateDeltaPacker::ReadString(hostileRead, none));
    EXPECT_EQ(none, "kept");
}

TEST(StateDeltaPacker, AViewIDWithoutAWireFormIsFlaggedWhenWritten)
{
    const struct
    {
        NetworkViewID id;
        // 32767 and 16383 are the largest prefix and scene ID of the long form, and one more in
        // either field is enough to lose it.
        bool sendable;
    } cases[] = {{NetworkViewID::Scene(32767, 16383), true}, {NetworkViewID::Scene(0, 16384), false},
                 {NetworkViewID::Scene(32768, 0), false}, {NetworkViewID::Allocated(536870911u), true}};
    for (const auto& c : cases)
    {
        // Plain and against a baseline alike.
        BitStream stream;
        std::vector<uint8_t> empty, baseline;
        StateDeltaPacker plain(stream, nullptr, nullptr, false);
        StateDeltaPacker delta(stream, &empty, &baseline, false);
        NetworkViewID value = c.id;
        plain.SerializeViewID(value);
        delta.SerializeViewID(value);
        EXPECT_EQ(!c.sendable, plain.HasViewIDWithoutWireForm()) << c.id.ToString();
        EXPECT_EQ(!c.sendable, delta.HasViewIDWithoutWireForm()) << c.id.ToString();
    }
}
