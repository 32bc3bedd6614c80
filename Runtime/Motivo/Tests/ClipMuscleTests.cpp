#include "Motivo/Clip/ClipMuscle.h"
#include "Motivo/Memory/ChainedAllocator.h"

#include "TestSupport/LogCapture.h"
#include "TransferTestSupport.h"

#include "Transfer/TypeTree/TypeTree.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace motivo;

namespace
{
std::vector<uint8_t> WriteMuscle(ClipMuscleConstant& constant, memory::Allocator& allocator)
{
    ClipMuscleConstantField field{&constant, &allocator};
    return WriteTransferBytes(field);
}

ClipMuscleConstant* ReadMuscle(const std::vector<uint8_t>& bytes, memory::ChainedAllocator& allocator, size_t* end = nullptr)
{
    ClipMuscleConstant* constant = CreateClipMuscleConstant(allocator);
    ClipMuscleConstantField field{constant, &allocator};
    const size_t position = ReadTransferBytes(bytes, field);
    if (end)
        *end = position;
    return constant;
}

// Position of the first run of stored 32-bit words equal to `words`.
size_t FindWords(const std::vector<uint8_t>& bytes, const std::vector<uint32_t>& words)
{
    const size_t length = words.size() * 4;
    for (size_t at = 0; at + length <= bytes.size(); at += 4)
        if (std::memcmp(bytes.data() + at, words.data(), length) == 0)
            return at;
    return SIZE_MAX;
}

void InsertWords(std::vector<uint8_t>& bytes, size_t at, const std::vector<uint32_t>& words)
{
    const uint8_t* begin = reinterpret_cast<const uint8_t*>(words.data());
    bytes.insert(bytes.begin() + std::ptrdiff_t(at), begin, begin + words.size() * 4);
}

void SetWord(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    std::memcpy(bytes.data() + at, &value, 4);
}

// A muscle clip with every array filled.
ClipMuscleConstant* MakeFullMuscle(memory::ChainedAllocator& allocator)
{
    ClipMuscleConstant* constant = CreateClipMuscleConstant(allocator);
    Clip* clip = new (allocator.Allocate(sizeof(Clip), alignof(Clip))) Clip();
    constant->m_Clip.Set(clip);
    uint32_t* words = static_cast<uint32_t*>(allocator.Allocate(3 * 4, 4));
    words[0] = 7;
    words[1] = 8;
    words[2] = 9;
    clip->m_StreamedClip.data.Set(words);
    clip->m_StreamedClip.dataSize = 3;
    clip->m_StreamedClip.curveCount = 1;
    float* samples = static_cast<float*>(allocator.Allocate(2 * 4, 4));
    samples[0] = 0.5f;
    samples[1] = 1.5f;
    clip->m_DenseClip.m_SampleArray.Set(samples);
    clip->m_DenseClip.m_SampleArraySize = 2;
    clip->m_DenseClip.m_FrameCount = 2;
    clip->m_DenseClip.m_CurveCount = 1;
    clip->m_DenseClip.m_SampleRate = 30.0f;
    ValueArrayConstant* values = new (allocator.Allocate(sizeof(ValueArrayConstant), 8)) ValueArrayConstant();
    ValueConstant* value = new (allocator.Allocate(sizeof(ValueConstant), 4)) ValueConstant();
    value->m_ID = 42;
    value->m_Type = 1;
    values->m_ValueArray.Set(value);
    values->m_Count = 1;
    clip->m_Binding.Set(values);
    ValueDelta* delta = new (allocator.Allocate(sizeof(ValueDelta), 4)) ValueDelta();
    delta->m_Start = -1.0f;
    delta->m_Stop = 2.0f;
    constant->m_ValueArrayDelta.Set(delta);
    constant->m_ValueArrayDeltaCount = 1;
    constant->m_StopTime = 0.3f;
    constant->m_LoopTime = true;
    constant->m_DeltaPose.m_DoFArray[51] = 3.0f;
    constant->m_DeltaPose.m_GoalArray[3].m_WeightR = 0.25f;
    for (int i = 0; i < kClipIndexCount; ++i)
        constant->m_IndexArray[i] = 1000 + i;
    return constant;
}
} // namespace

TEST(ChainedAllocator, BumpsInsideBlocksAndChainsLargerOnes)
{
    memory::ChainedAllocator allocator(64);
    EXPECT_EQ(allocator.Allocate(0, 4), nullptr);
    char* a = static_cast<char*>(allocator.Allocate(10, 4));
    char* b = static_cast<char*>(allocator.Allocate(4, 16));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 16, 0u);
    EXPECT_GE(b, a + 10);
    EXPECT_EQ(allocator.GetBlockCount(), 1);
    // Larger than the default block: a block of its own size.
    char* big = static_cast<char*>(allocator.Allocate(200, 4));
    ASSERT_NE(big, nullptr);
    std::memset(big, 1, 200);
    EXPECT_EQ(allocator.GetBlockCount(), 2);
    allocator.Reset();
    EXPECT_EQ(allocator.GetBlockCount(), 0);
    allocator.AddBlock(32);
    EXPECT_NE(allocator.Allocate(32, 1), nullptr);
    EXPECT_EQ(allocator.GetBlockCount(), 1);
}

TEST(ClipMuscleConstant, DefaultsAndTheWriteOfANullClip)
{
    memory::ChainedAllocator allocator(4096);
    ClipMuscleConstant* constant = CreateClipMuscleConstant(allocator);
    EXPECT_EQ(constant->m_StartTime, 0.0f);
    EXPECT_EQ(constant->m_StopTime, 1.0f);
    for (int32_t index : constant->m_IndexArray)
        EXPECT_EQ(index, -1);
    EXPECT_TRUE(constant->m_KeepOriginalPositionY);
    EXPECT_FALSE(constant->m_Mirror || constant->m_LoopTime || constant->m_KeepOriginalPositionXZ || constant->m_HeightFromFeet);
    EXPECT_EQ(constant->m_DeltaPose.m_RootX.q.w, 1.0f);
    EXPECT_EQ(constant->m_DeltaPose.m_GoalArray[2].m_X.s.w, 1.0f);
    EXPECT_TRUE(constant->m_Clip.IsNull());

    const std::vector<uint8_t> bytes = WriteMuscle(*constant, allocator);
    // The write made a zeroed clip and binding, so the stream holds a complete clip.
    ASSERT_FALSE(constant->m_Clip.IsNull());
    EXPECT_FALSE(constant->m_Clip->m_Binding.IsNull());
    // Independent size of the stored record: pose (root 12, look-at 8, goals 1 + 4 * 14, two
    // hands of 12 + 1 + 20 + 4, 1 + 52 degrees of freedom), five xforms, the speed, the clip
    // (streamed 2, dense 5, constant 1, binding 1 words), six floats, 1 + 134 indices, an empty
    // delta array, ten bools padded to 12 bytes.
    const size_t words = (12 + 8 + 1 + 4 * 14 + 2 * (12 + 1 + 20 + 4) + 1 + 52) + 5 * 12 + 4 + (2 + 5 + 1 + 1) + 6 + 135 + 1;
    EXPECT_EQ(bytes.size(), words * 4 + 12);

    memory::ChainedAllocator other(4096);
    size_t end = 0;
    ClipMuscleConstant* read = ReadMuscle(bytes, other, &end);
    EXPECT_EQ(end, bytes.size());
    ASSERT_FALSE(read->m_Clip.IsNull());
    EXPECT_EQ(read->m_Clip->m_StreamedClip.dataSize, 0u);
    EXPECT_EQ(read->m_Clip->m_Binding->m_Count, 0u);
    EXPECT_EQ(read->m_IndexArray[133], -1);
    EXPECT_TRUE(read->m_KeepOriginalPositionY);
}

TEST(ClipMuscleConstant, WriteThenReadKeepsEveryArray)
{
    memory::ChainedAllocator allocator(4096);
    ClipMuscleConstant* constant = MakeFullMuscle(allocator);
    const std::vector<uint8_t> bytes = WriteMuscle(*constant, allocator);

    memory::ChainedAllocator other(4096);
    ClipMuscleConstant* read = ReadMuscle(bytes, other);
    const Clip& clip = *read->m_Clip;
    ASSERT_EQ(clip.m_StreamedClip.dataSize, 3u);
    EXPECT_EQ(clip.m_StreamedClip.data[2], 9u);
    EXPECT_EQ(clip.m_StreamedClip.curveCount, 1u);
    ASSERT_EQ(clip.m_DenseClip.m_SampleArraySize, 2u);
    EXPECT_EQ(clip.m_DenseClip.m_SampleArray[1], 1.5f);
    EXPECT_EQ(clip.m_DenseClip.m_SampleRate, 30.0f);
    ASSERT_EQ(clip.m_Binding->m_Count, 1u);
    EXPECT_EQ(clip.m_Binding->m_ValueArray[0].m_ID, 42u);
    EXPECT_EQ(clip.m_Binding->m_ValueArray[0].m_Type, 1u);
    ASSERT_EQ(read->m_ValueArrayDeltaCount, 1u);
    EXPECT_EQ(read->m_ValueArrayDelta[0].m_Stop, 2.0f);
    EXPECT_EQ(read->m_StopTime, 0.3f);
    EXPECT_TRUE(read->m_LoopTime);
    EXPECT_EQ(read->m_DeltaPose.m_DoFArray[51], 3.0f);
    EXPECT_EQ(read->m_DeltaPose.m_GoalArray[3].m_WeightR, 0.25f);
    EXPECT_EQ(read->m_IndexArray[133], 1133);
    // Writing the read copy gives the same bytes.
    EXPECT_EQ(WriteMuscle(*read, other), bytes);
}

// Stored counts above a fixed array's capacity: the surplus is read and dropped, the fields
// after the array still read right, and nothing is written past the array.
TEST(ClipMuscleConstant, CountsAboveTheCapacityDropTheSurplus)
{
    memory::ChainedAllocator allocator(4096);
    const std::vector<uint8_t> written = WriteMuscle(*MakeFullMuscle(allocator), allocator);
    struct Case
    {
        const char* array;
        std::vector<uint32_t> run;   // the stored count and the first elements
        uint32_t capacity;
        uint32_t elementWords;
    };
    const Case cases[] = {
        {"index", {134, 1000, 1001}, 134, 1},
        {"pose degrees of freedom", {52, 0, 0}, 52, 1},
        {"goals", {4, 0, 0, 0, 0}, 4, 14},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.array);
        std::vector<uint8_t> bytes = written;
        const size_t at = FindWords(bytes, c.run);
        ASSERT_NE(at, SIZE_MAX);
        SetWord(bytes, at, c.capacity + 2);
        InsertWords(bytes, at + 4 + size_t(c.capacity) * c.elementWords * 4, std::vector<uint32_t>(2 * c.elementWords, 0xFFFFFFFFu));
        memory::ChainedAllocator other(4096);
        size_t end = 0;
        ClipMuscleConstant* read = ReadMuscle(bytes, other, &end);
        EXPECT_EQ(end, bytes.size());
        EXPECT_EQ(read->m_IndexArray[133], 1133);
        EXPECT_EQ(read->m_StopTime, 0.3f);
        EXPECT_EQ(read->m_ValueArrayDelta[0].m_Stop, 2.0f);
        EXPECT_TRUE(read->m_LoopTime);
    }
}

TEST(ClipMuscleConstant, ACountBeyondTheStoredBytesTakesNoBlock)
{
    memory::ChainedAllocator allocator(4096);
    std::vector<uint8_t> bytes = WriteMuscle(*MakeFullMuscle(allocator), allocator);
    // The streamed words' count: 3 followed by 7, 8, 9.
    const size_t at = FindWords(bytes, {3, 7, 8, 9});
    ASSERT_NE(at, SIZE_MAX);
    SetWord(bytes, at, 0x40000000u);
    LogCapture log;
    // One default block holds every record; a block for the stored count would be a second one.
    memory::ChainedAllocator other(4096);
    ClipMuscleConstant* read = ReadMuscle(bytes, other);
    EXPECT_EQ(read->m_Clip->m_StreamedClip.dataSize, 0u);
    EXPECT_TRUE(read->m_Clip->m_StreamedClip.data.IsNull());
    EXPECT_EQ(other.GetBlockCount(), 1);
    EXPECT_FALSE(log.s_Entries.empty());
}

TEST(ClipMuscleConstant, TypeTreeNamesTheStoredFields)
{
    memory::ChainedAllocator allocator(4096);
    ClipMuscleConstant* constant = CreateClipMuscleConstant(allocator);
    ClipMuscleConstantField field{constant, &allocator};
    TypeTree root;
    TypeTreeBuilder builder(root, 0);
    builder.Transfer(field, "m_MuscleClip");
    EXPECT_EQ(root.m_Type, "ClipMuscleConstant");
    EXPECT_EQ(root.m_Version, 2);
    const char* paths[] = {"m_DeltaPose.m_RootX.q.w", "m_DeltaPose.m_GoalArray.Array.data.m_WeightR",
                           "m_DeltaPose.m_LeftHandPose.m_DoFArray.Array.data", "m_Clip.data.m_StreamedClip.curveCount",
                           "m_Clip.data.m_DenseClip.m_SampleArray.Array.data", "m_Clip.data.m_Binding.data.m_ValueArray.Array.data.m_Index",
                           "m_IndexArray.Array.data", "m_ValueArrayDelta.Array.data.m_Stop", "m_HeightFromFeet"};
    for (const char* path : paths)
        EXPECT_NE(FindTypeTreeNodeByPath(root, path), nullptr) << path;
    EXPECT_EQ(root.m_Children.front().m_Name, "m_DeltaPose");
    EXPECT_EQ(root.m_Children.back().m_Name, "m_HeightFromFeet");
}
