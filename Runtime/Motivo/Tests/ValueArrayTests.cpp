/*
 * Checks typed value storage: how entries map to slots, how masks combine, and how arrays are
 * copied, blended and subtracted. The fixture builds one layout of eight entries, a mask over it
 * and a list of arrays, all from one heap allocator. Arrays in the list are freed by TearDown,
 * while anything else a test builds it frees itself. The blends write their output in place, so a
 * step starts from what the previous one left unless the test resets it.
 */
#include "Motivo/Memory/Allocator.h"
#include "Motivo/Math/Kernels.h"
#include "Motivo/Values/ValueArray.h"

#include "TestSupport/MotivoTestMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace motivo;
using namespace motivo_test;
using math::float4;

namespace
{
// One value of each blended kind (two floats), a bool and a trigger, built and freed through
// the heap so that the sanitizer build sees every part go.
class ValueArrayFixture : public ::testing::Test
{
protected:
    // gtest creates a new fixture object for each test, so a test may change the mask freely. A
    // failed ASSERT here skips the test body. The order of kinds fixes the slots: entries 0 and 1
    // are float slots 0 and 1, and the bool at entry 3 and the trigger at entry 7 are bool slots 0
    // and 1.
    void SetUp() override
    {
        const uint32_t kinds[] = {kFloatType, kFloatType, kIntType, kBoolType, kPositionType, kQuaternionType, kScaleType, kTriggerType};
        constant = BuildValueArrayConstant(kinds, 8, heap);
        ASSERT_NE(constant, nullptr);
        mask = BuildValueMask(*constant, heap);
        FillValueMask(*mask, true);
    }
    // gtest runs this even when the test body stopped at a fatal assertion, so the registered
    // arrays are released in that case as well.
    void TearDown() override
    {
        for (ValueArray* values : arrays)
            FreeValueArray(values, heap);
        FreeValueMask(mask, heap);
        FreeValueArrayConstant(constant, heap);
    }

    // Float slot 1 gets twice the value of slot 0, so mixing up the two shows in the results.
    // Bools and triggers keep their built value, false. The array belongs to the fixture: freeing
    // it in a test would free it twice.
    ValueArray* NewArray(float f, int32_t i, float4 position, float4 rotation, float4 scale)
    {
        ValueArray* values = BuildValueArray(*constant, heap);
        arrays.push_back(values);
        values->m_FloatValues[0] = f;
        values->m_FloatValues[1] = 2.0f * f;
        values->m_IntValues[0] = i;
        values->m_PositionValues[0] = position;
        values->m_QuaternionValues[0] = rotation;
        values->m_ScaleValues[0] = scale;
        return values;
    }

    memory::MotivoAllocator heap{kMemAnimation};
    ValueArrayConstant* constant = nullptr;
    ValueMask* mask = nullptr;
    std::vector<ValueArray*> arrays;
};

} // namespace

TEST(ValueArrayConstant, SlotsCountPerStorageAndBoolsShareWithTriggers)
{
    memory::MotivoAllocator heap(kMemAnimation);
    // Slots count up within each storage. The bool, trigger and bool at entries 0, 1 and 3 get 0,
    // 1 and 2, while the float and the position start at 0 in theirs. The last two entries keep
    // their type and get slot 0.
    const uint32_t kinds[] = {kBoolType, kTriggerType, kFloatType, kBoolType, kPositionType, 2, kNoneType};
    ValueArrayConstant* constant = BuildValueArrayConstant(kinds, 7, heap);
    ASSERT_EQ(constant->m_Count, 7u);
    const uint32_t expectedSlots[] = {0, 1, 0, 2, 0, 0, 0};
    for (uint32_t i = 0; i < 7; ++i)
    {
        EXPECT_EQ(constant->m_ValueArray[i].m_Type, kinds[i]);
        EXPECT_EQ(constant->m_ValueArray[i].m_Index, expectedSlots[i]) << i;
        EXPECT_EQ(constant->m_ValueArray[i].m_ID, 0u);
    }
    ValueArray* values = BuildValueArray(*constant, heap);
    EXPECT_EQ(values->m_BoolCount, 3u);
    EXPECT_EQ(values->m_FloatCount, 1u);
    EXPECT_EQ(values->m_PositionCount, 1u);
    EXPECT_EQ(values->m_IntCount, 0u);
    // A kind without entries has a null array, so check the count before indexing.
    EXPECT_TRUE(values->m_IntValues.IsNull());
    EXPECT_TRUE(values->m_QuaternionValues.IsNull());
    // The mask has no flags for bools although the layout has three bool slots, so a mask cannot
    // select them. Its other flags start out false.
    ValueMask* mask = BuildValueMask(*constant, heap);
    EXPECT_EQ(mask->m_BoolCount, 0u);
    EXPECT_TRUE(mask->m_BoolValues.IsNull());
    EXPECT_EQ(mask->m_FloatCount, 1u);
    EXPECT_EQ(mask->m_PositionCount, 1u);
    EXPECT_FALSE(mask->m_FloatValues[0]);

    // The same ID twice: the first entry; a missing ID or no constant: -1.
    constant->m_ValueArray[2].m_ID = 99;
    constant->m_ValueArray[4].m_ID = 99;
    EXPECT_EQ(FindValueIndexByID(constant, 99), 2);
    EXPECT_EQ(FindValueIndexByID(constant, 98), -1);
    EXPECT_EQ(FindValueIndexByID(nullptr, 0), -1);

    // A prefix copy keeps the IDs as well as the types: three of the seven entries include entry 2
    // with its ID 99. Copying none gives a valid constant with a null array, which still has to be
    // freed.
    ValueArrayConstant* prefix = CopyValueArrayConstant(*constant, 3, heap);
    ASSERT_EQ(prefix->m_Count, 3u);
    EXPECT_EQ(prefix->m_ValueArray[2].m_ID, 99u);
    ValueArrayConstant* empty = CopyValueArrayConstant(*constant, 0, heap);
    EXPECT_EQ(empty->m_Count, 0u);
    EXPECT_TRUE(empty->m_ValueArray.IsNull());
    // Entries of one kind are numbered through, so the third int gets slot 2.
    ValueArrayConstant* ints = NewValueArrayConstant(kIntType, 3, heap);
    EXPECT_EQ(ints->m_ValueArray[2].m_Type, uint32_t(kIntType));
    EXPECT_EQ(ints->m_ValueArray[2].m_Index, 2u);

    FreeValueArrayConstant(ints, heap);
    FreeValueArrayConstant(empty, heap);
    FreeValueArrayConstant(prefix, heap);
    FreeValueMask(mask, heap);
    FreeValueArray(values, heap);
    FreeValueArrayConstant(constant, heap);
    // Null is accepted by both of these free functions.
    FreeValueArrayConstant(nullptr, heap);
    FreeValueArray(nullptr, heap);
}

TEST_F(ValueArrayFixture, BuiltArraysHoldTheNeutralValues)
{
    // Built without NewArray to see the untouched starting values, and therefore registered by
    // hand. They are not all zero: a quaternion starts as the identity and a scale as ones, since
    // zeros there would not leave a transform unchanged.
    ValueArray* values = BuildValueArray(*constant, heap);
    arrays.push_back(values);
    EXPECT_EQ(values->m_BoolCount, 2u);
    EXPECT_EQ(values->m_FloatValues[1], 0.0f);
    EXPECT_EQ(values->m_IntValues[0], 0);
    EXPECT_FALSE(values->m_BoolValues[1]);
    ExpectNear4(values->m_PositionValues[0], float4(0, 0, 0, 0), 0.0f);
    ExpectNear4(values->m_QuaternionValues[0], float4(0, 0, 0, 1), 0.0f);
    ExpectNear4(values->m_ScaleValues[0], float4(1, 1, 1, 1), 0.0f);
    // The four-float position values have to begin on a 16-byte boundary.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(values->m_PositionValues.Get()) % 16, 0u);
}

TEST_F(ValueArrayFixture, MaskArithmetic)
{
    // Not known to the fixture, so it is freed at the end of the test.
    ValueMask* other = BuildValueMask(*constant, heap);
    struct Case
    {
        const char* what;
        bool destination, source, expected;
        void (*operation)(ValueMask&, const ValueMask&);
    };
    // The rows tell the operations apart. From destination 1 and source 0, "or" would keep 1 where
    // "copy" gives 0; from 0 and 1, "copy" would give 1 where "and" gives 0. The first argument is
    // changed in place.
    const Case cases[] = {
        {"or 0 1", false, true, true, OrValueMask},    {"or 0 0", false, false, false, OrValueMask},
        {"and 1 0", true, false, false, AndValueMask}, {"and 1 1", true, true, true, AndValueMask},
        {"and 0 1", false, true, false, AndValueMask}, {"copy 1 0", true, false, false, CopyValueMask},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        FillValueMask(*mask, c.destination);
        FillValueMask(*other, c.source);
        c.operation(*mask, *other);
        EXPECT_EQ(mask->m_FloatValues[1], c.expected);
        EXPECT_EQ(mask->m_ScaleValues[0], c.expected);
        EXPECT_EQ(mask->m_IntValues[0], c.expected);
    }
    // With a single flag set, inversion has to clear that one and set its neighbours, which a
    // plain fill could not do.
    FillValueMask(*mask, false);
    mask->m_FloatValues[0] = true;
    InvertValueMask(*mask);
    EXPECT_FALSE(mask->m_FloatValues[0]);
    EXPECT_TRUE(mask->m_FloatValues[1]);
    EXPECT_TRUE(mask->m_QuaternionValues[0]);
    FreeValueMask(other, heap);
}

TEST_F(ValueArrayFixture, CopiesByPrefixMaskAndMaps)
{
    ValueArray* source = NewArray(3.0f, 7, float4(1, 2, 3, 0), float4(0, 1, 0, 0), float4(2, 2, 2, 1));
    // Bool slot 1 is the trigger. Raising it in the source makes a bool that wrongly follows the
    // masked copy visible.
    source->m_BoolValues[1] = true;
    ValueArray* destination = NewArray(0.0f, 0, float4(0, 0, 0, 0), float4(0, 0, 0, 1), float4(1, 1, 1, 1));

    // Masked: only flagged values, never bools.
    FillValueMask(*mask, false);
    mask->m_FloatValues[1] = true;
    mask->m_PositionValues[0] = true;
    CopyValuesMasked(*source, *destination, *mask);
    EXPECT_EQ(destination->m_FloatValues[0], 0.0f);
    EXPECT_EQ(destination->m_FloatValues[1], 6.0f);
    EXPECT_EQ(destination->m_IntValues[0], 0);
    ExpectNear4(destination->m_PositionValues[0], float4(1, 2, 3, 0), 0.0f);
    EXPECT_FALSE(destination->m_BoolValues[1]);

    // A smaller array: the common prefix of each kind only.
    const uint32_t fewer[] = {kFloatType, kBoolType};
    ValueArrayConstant* small = BuildValueArrayConstant(fewer, 2, heap);
    ValueArray* prefix = BuildValueArray(*small, heap);
    CopyValueArray(*source, *prefix);
    EXPECT_EQ(prefix->m_FloatValues[0], 3.0f);
    EXPECT_FALSE(prefix->m_BoolValues[0]);
    // The small array has one float, so slot 0 is written and slot 1 keeps the 6 that the masked
    // copy put there.
    CopyValueArray(*prefix, *destination);
    EXPECT_EQ(destination->m_FloatValues[0], 3.0f);
    EXPECT_EQ(destination->m_FloatValues[1], 6.0f);

    // By map: small entry 0 (float) <- source entry 1 (float); entry 1 (bool) <- source entry 0
    // (a float: different kind, skipped).
    prefix->m_FloatValues[0] = -1.0f;
    const int32_t map[] = {1, 0};
    // The map is indexed by destination entry and holds the source entry, or -1 to leave the
    // destination alone. Both are entry numbers and not slots, which is why both constants are
    // passed along.
    CopyValuesByMap(*constant, *source, *small, *prefix, map);
    EXPECT_EQ(prefix->m_FloatValues[0], 6.0f);
    EXPECT_FALSE(prefix->m_BoolValues[0]);
    const int32_t skipFirst[] = {-1, 3};
    prefix->m_FloatValues[0] = -1.0f;
    CopyValuesByMap(*constant, *source, *small, *prefix, skipFirst);
    EXPECT_EQ(prefix->m_FloatValues[0], -1.0f);
    EXPECT_FALSE(prefix->m_BoolValues[0]); // source entry 3 is the bool, still false

    // Reverse map, driven by the source: source entry 7 (trigger) -> small entry 1 (bool) is
    // skipped (another kind); source entry 0 -> small entry 0.
    std::vector<int32_t> reverse(8, -1);
    // In this direction the index is the source entry and the value is the destination entry, so
    // the map needs one element for each of the source's eight entries.
    reverse[0] = 0;
    reverse[7] = 1;
    // With the trigger raised, a wrong copy would turn the small array's bool true. Triggers and
    // bools share a storage, yet for maps they count as different kinds.
    source->m_BoolValues[1] = true;
    CopyValuesByReverseMap(*constant, *source, *small, *prefix, reverse.data());
    EXPECT_EQ(prefix->m_FloatValues[0], 3.0f);
    EXPECT_FALSE(prefix->m_BoolValues[0]);

    // These two were built outside the fixture's list.
    FreeValueArray(prefix, heap);
    FreeValueArrayConstant(small, heap);
}

TEST_F(ValueArrayFixture, BlendOfArraysByWeights)
{
    const float4 quarterTurn(0, kHalfSqrt2, 0, kHalfSqrt2);
    ValueArray* defaults = NewArray(10.0f, 1, float4(10, 0, 0, 0), float4(0, 0, 0, 1), float4(1, 1, 1, 1));
    ValueArray* a = NewArray(1.0f, 5, float4(1, 0, 0, 0), quarterTurn, float4(4, 4, 4, 1));
    // b has the negated quaternion of a, which is the same rotation, and a negative x scale. The
    // sign checks further down depend on both.
    ValueArray* b = NewArray(2.0f, 6, float4(0, 2, 0, 0), -quarterTurn, float4(-1, 1, 1, 1));
    ValueArray* output = NewArray(0.0f, 0, float4(0, 0, 0, 0), float4(0, 0, 0, 1), float4(1, 1, 1, 1));
    const ValueArray* inputs[] = {a, b};

    struct Case
    {
        const char* what;
        float wa, wb;
        bool withDefaults;
        float expectedFloat;
        float4 expectedPosition;
        int32_t expectedInt;
    };
    // Floats and positions are sums of weight times value. The int is picked and not mixed: the
    // larger weight wins, and a tie goes to a. The default's share of 0.4 in the first row is
    // larger than either weight but does not compete, or the int would be 1 instead of 5.
    const Case cases[] = {
        // The default fills a weight sum below 1: 0.3 + 0.6 + 0.4 * 10.
        {"0.3 0.3 defaults", 0.3f, 0.3f, true, 0.3f + 0.6f + 4.0f, float4(0.3f + 4.0f, 0.6f, 0, 0), 5},
        {"0.3 0.3 none", 0.3f, 0.3f, false, 0.9f, float4(0.3f, 0.6f, 0, 0), 5},
        // Above 1 nothing is rescaled and the default is unused.
        {"0.6 0.6 defaults", 0.6f, 0.6f, true, 1.8f, float4(0.6f, 1.2f, 0, 0), 5},
        {"0.2 0.8", 0.2f, 0.8f, false, 1.8f, float4(0.2f, 1.6f, 0, 0), 6},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const float weights[] = {c.wa, c.wb};
        BlendValueArrays(c.withDefaults ? defaults : nullptr, *output, inputs, weights, 2, *mask);
        EXPECT_NEAR(output->m_FloatValues[0], c.expectedFloat, 1e-5f);
        // Slot 1 is doubled in the inputs and in the default, so its blend is doubled too.
        EXPECT_NEAR(output->m_FloatValues[1], 2.0f * c.expectedFloat, 1e-5f);
        ExpectNear4(output->m_PositionValues[0], c.expectedPosition);
        EXPECT_EQ(output->m_IntValues[0], c.expectedInt);
    }

    // q and -q with equal weights: q, not a zero quaternion.
    const float equal[] = {0.5f, 0.5f};
    // In x the scale magnitudes are 4 and 1, so equal weights give sqrt(4 * 1) = 2, and b's
    // negative sign makes it -2. In y and z both factors are positive and the result is 2.
    BlendValueArrays(nullptr, *output, inputs, equal, 2, *mask);
    ExpectNear4(output->m_QuaternionValues[0], quarterTurn);
    // Scales: the weighted geometric mean of the magnitudes, the sign of the last factor.
    ExpectNear4(output->m_ScaleValues[0], float4(-2.0f, 2.0f, 2.0f, 1.0f));
    // Ints on equal weights: the earliest array.
    EXPECT_EQ(output->m_IntValues[0], 5);

    // A weight of 0 still sets the scale's sign; unmasked values and bools stay.
    const float last[] = {1.0f, 0.0f};
    output->m_BoolValues[0] = true;
    mask->m_FloatValues[1] = false;
    output->m_FloatValues[1] = 42.0f;
    // The x scale is 4^1 * 1^0 = 4, negated by b although b has no weight. The 42 and the raised
    // bool are markers that the blend must leave as they are.
    BlendValueArrays(nullptr, *output, inputs, last, 2, *mask);
    ExpectNear4(output->m_ScaleValues[0], float4(-4.0f, 4.0f, 4.0f, 1.0f));
    EXPECT_EQ(output->m_FloatValues[1], 42.0f);
    EXPECT_TRUE(output->m_BoolValues[0]);
}

TEST_F(ValueArrayFixture, LayerBlendsOverrideAndAdditive)
{
    const float4 quarterTurn(0, kHalfSqrt2, 0, kHalfSqrt2);
    ValueArray* defaults = NewArray(10.0f, 1, float4(10, 0, 0, 0), float4(0, 0, 0, 1), float4(2, 2, 2, 1));
    ValueArray* layer = NewArray(2.0f, 9, float4(0, 4, 0, 0), quarterTurn, float4(8, 8, 8, 1));
    ValueArray* output = NewArray(-5.0f, -5, float4(-5, 0, 0, 0), float4(1, 0, 0, 0), float4(5, 5, 5, 1));
    ValueMask* notWritten = BuildValueMask(*constant, heap);

    struct Case
    {
        const char* what;
        float weight;
        bool additive;
        bool fromDefaults; // notWritten set: the base is the default, else the output
        float expectedFloat;
        int32_t expectedInt;
        float4 expectedPosition;
        float4 expectedScale;
    };
    // An override gives w * layer + (1 - w) * base: at 0.5 over the default, 0.5 * 2 + 0.5 * 10 =
    // 6, and for scales the geometric form sqrt(2 * 8) = 4. The int switches to the layer above
    // weight 0.5, so 0.5 keeps 1 and 0.51 takes 9. Additive adds w * layer to the full base, -5 +
    // 0.5 * 2 = -4, multiplies scales by layer^w, and leaves the int at its base.
    const Case cases[] = {
        {"override 1", 1.0f, false, true, 2.0f, 9, float4(0, 4, 0, 0), float4(8, 8, 8, 1)},
        {"override 0.5 from defaults", 0.5f, false, true, 6.0f, 1, float4(5, 2, 0, 0), float4(4, 4, 4, 1)},
        {"override 0.51 from output", 0.51f, false, false, 0.51f * 2.0f + 0.49f * -5.0f, 9, float4(-5 * 0.49f, 4 * 0.51f, 0, 0),
         float4(std::pow(5.0f, 0.49f) * std::pow(8.0f, 0.51f), std::pow(5.0f, 0.49f) * std::pow(8.0f, 0.51f),
                std::pow(5.0f, 0.49f) * std::pow(8.0f, 0.51f), 1)},
        {"additive 0", 0.0f, true, true, 10.0f, 1, float4(10, 0, 0, 0), float4(2, 2, 2, 1)},
        {"additive 0.5", 0.5f, true, false, -4.0f, -5, float4(-5, 2, 0, 0), float4(5 * std::sqrt(8.0f), 5 * std::sqrt(8.0f), 5 * std::sqrt(8.0f), 1)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The blend writes the output and clears the flags, so both are restored before each case.
        output->m_FloatValues[0] = -5.0f;
        output->m_IntValues[0] = -5;
        output->m_PositionValues[0] = float4(-5, 0, 0, 0);
        output->m_ScaleValues[0] = float4(5, 5, 5, 1);
        output->m_QuaternionValues[0] = float4(0, 0, 0, 1);
        FillValueMask(*notWritten, c.fromDefaults);
        BlendLayerValues(*defaults, *layer, *mask, c.weight, c.additive, *output, *notWritten);
        EXPECT_NEAR(output->m_FloatValues[0], c.expectedFloat, 1e-5f);
        EXPECT_EQ(output->m_IntValues[0], c.expectedInt);
        ExpectNear4(output->m_PositionValues[0], c.expectedPosition, 1e-4f);
        ExpectNear4(output->m_ScaleValues[0], c.expectedScale, 1e-4f);
        // The flags are cleared even at additive weight 0, where the result is just the base. A
        // layer above then builds on the output and no longer on the default.
        EXPECT_FALSE(notWritten->m_FloatValues[0]);
        EXPECT_FALSE(notWritten->m_QuaternionValues[0]);
    }
    // Additive rotation of weight 0: the base; override of 1: the layer.
    FillValueMask(*notWritten, true);
    BlendLayerValues(*defaults, *layer, *mask, 0.0f, true, *output, *notWritten);
    ExpectNear4(output->m_QuaternionValues[0], float4(0, 0, 0, 1));
    // The call before cleared the flags, so the base is now the output, which holds the identity.
    // A full override has to return the layer's quaternion exactly, hence the tolerance of 0.
    BlendLayerValues(*defaults, *layer, *mask, 1.0f, false, *output, *notWritten);
    ExpectNear4(output->m_QuaternionValues[0], quarterTurn, 0.0f);
    // Override 0.5 of the opposite sign: the halfway turn, flipped onto the base's side.
    layer->m_QuaternionValues[0] = -quarterTurn;
    output->m_QuaternionValues[0] = float4(0, 0, 0, 1);
    // The base is the identity set just above. Halfway to a quarter turn is an eighth turn, whose
    // half angle is pi / 8 = 0.3926991. The expected w is positive like the base's, although the
    // layer's is negative.
    BlendLayerValues(*defaults, *layer, *mask, 0.5f, false, *output, *notWritten);
    ExpectNear4(output->m_QuaternionValues[0], float4(0, std::sin(0.3926991f), 0, std::cos(0.3926991f)));
    FreeValueMask(notWritten, heap);
}

// A layer of seven floats over the output at weight 0.3, its base the output where the layers
// below wrote, else the default: every base (none fresh, all fresh, mixed; none fresh as the
// caller says when a layer below wrote every value) gives, value by value, 0.3 v + 0.7 base as
// written out by hand.
TEST(ValueArrayBlends, LayerFloatsBlendOverTheirBaseValueByValue)
{
    memory::MotivoAllocator heap{kMemAnimation};
    const std::vector<uint32_t> kinds(7, kFloatType);
    ValueArrayConstant* constant = BuildValueArrayConstant(kinds.data(), 7, heap);
    ValueArray* defaults = BuildValueArray(*constant, heap);
    ValueArray* layer = BuildValueArray(*constant, heap);
    ValueArray* output = BuildValueArray(*constant, heap);
    ValueMask* mask = BuildValueMask(*constant, heap);
    ValueMask* notWritten = BuildValueMask(*constant, heap);
    FillValueMask(*mask, true);
    // fresh is copied into notWritten, so true takes the default as base and false the output; {}
    // makes all seven false. The last row has the same flags as the first but also passes the
    // caller's statement that everything is written, and it has to give the same numbers.
    const struct
    {
        const char* what;
        bool fresh[7];
        bool allWritten;
    } cases[] = {{"none fresh", {}, false},
                 {"all fresh", {true, true, true, true, true, true, true}, false},
                 {"mixed", {true, false, false, true, false, true, true}, false},
                 {"none fresh, as the caller knows", {}, true}};
    for (const auto& c : cases)
    {
        for (uint32_t k = 0; k < 7; ++k)
        {
            // Everything is refilled for each case, because the blend overwrites the output and
            // clears the flags. The values differ from slot to slot, so a shifted or swapped value
            // would be noticed.
            defaults->m_FloatValues[k] = 0.1f * float(k) - 3.0f;
            layer->m_FloatValues[k] = std::sin(1.3f * float(k)) * 7.0f;
            output->m_FloatValues[k] = std::cos(0.9f * float(k)) * 5.0f;
            notWritten->m_FloatValues[k] = c.fresh[k];
        }
        BlendLayerValues(*defaults, *layer, *mask, 0.3f, false, *output, *notWritten, c.allWritten);
        for (uint32_t k = 0; k < 7; ++k)
        {
            const float base = c.fresh[k] ? 0.1f * float(k) - 3.0f : std::cos(0.9f * float(k)) * 5.0f;
            // EXPECT_EQ is exact, so the expected value follows the same steps as the blend:
            // weight * layer + (1 - weight) * base. An equivalent form such as base + weight *
            // (layer - base) may round differently and fail.
            EXPECT_EQ(output->m_FloatValues[k], 0.3f * (std::sin(1.3f * float(k)) * 7.0f) + (1.0f - 0.3f) * base) << c.what << ", value " << k;
            EXPECT_FALSE(notWritten->m_FloatValues[k]) << c.what;
        }
    }
    FreeValueMask(notWritten, heap);
    FreeValueMask(mask, heap);
    for (ValueArray* values : {defaults, layer, output})
        FreeValueArray(values, heap);
    FreeValueArrayConstant(constant, heap);
}

TEST_F(ValueArrayFixture, DifferencesAndWeightedDeltasUndoEachOther)
{
    const float4 quarterTurn(0, kHalfSqrt2, 0, kHalfSqrt2);
    const float4 eighthTurn(0, std::sin(0.3926991f), 0, std::cos(0.3926991f));
    ValueArray* reference = NewArray(1.0f, 3, float4(1, 1, 1, 0), eighthTurn, float4(2, 2, 2, 1));
    ValueArray* values = NewArray(4.0f, 7, float4(2, 3, 4, 0), quarterTurn, float4(8, -4, 2, 1));
    // The difference depends on the kind. Floats and positions subtract, 4 - 1 = 3; a quarter turn
    // less an eighth leaves an eighth; scales divide, 8 / 2 = 4 and -4 / 2 = -2. Ints are left
    // alone, so 7 stays and does not become 4. The result replaces the contents of values.
    SubtractReferenceValues(*reference, *values, *mask);
    EXPECT_EQ(values->m_FloatValues[0], 3.0f);
    EXPECT_EQ(values->m_IntValues[0], 7);
    ExpectNear4(values->m_PositionValues[0], float4(1, 2, 3, 0));
    ExpectNear4(values->m_QuaternionValues[0], eighthTurn);
    ExpectNear4(values->m_ScaleValues[0], float4(4, -2, 1, 1));

    // output += w (a - b): from b by the whole delta reaches a; by half of it, halfway.
    ValueArray* a = NewArray(4.0f, 7, float4(2, 3, 4, 0), quarterTurn, float4(8, 2, 2, 1));
    ValueArray* output = NewArray(1.0f, 3, float4(1, 1, 1, 0), eighthTurn, float4(2, 2, 2, 1));
    // The output starts equal to the reference, so the whole delta lands on a: 1 + (4 - 1) = 4 for
    // the float and 2 * (8 / 2) = 8 for the x scale.
    AddWeightedValueDelta(*a, *reference, *output, 1.0f, *mask);
    EXPECT_NEAR(output->m_FloatValues[0], 4.0f, 1e-6f);
    ExpectNear4(output->m_PositionValues[0], float4(2, 3, 4, 0));
    ExpectNear4(output->m_QuaternionValues[0], quarterTurn);
    ExpectNear4(output->m_ScaleValues[0], float4(8, 2, 2, 1), 1e-4f);
    ValueArray* half = NewArray(1.0f, 3, float4(1, 1, 1, 0), float4(0, 0, 0, 1), float4(2, 2, 2, 1));
    // Half the delta gives 1 + 0.5 * 3 = 2.5 for the float. For scales the weight is an exponent
    // on the ratio, 2 * 4^0.5 = 4 in x, and a ratio of 1 changes nothing in y and z. The int keeps
    // its 3.
    AddWeightedValueDelta(*a, *reference, *half, 0.5f, *mask);
    EXPECT_NEAR(half->m_FloatValues[0], 2.5f, 1e-6f);
    ExpectNear4(half->m_ScaleValues[0], float4(4, 2, 2, 1), 1e-4f);
    EXPECT_EQ(half->m_IntValues[0], 3);
}
