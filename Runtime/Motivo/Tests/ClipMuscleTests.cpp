/*
 * Checks that a muscle clip record and the arrays linked from it survive being stored, read back
 * and copied as one block. MakeFullMuscle builds the sample most tests start from; WriteMuscle and
 * ReadMuscle take it through bytes, and FindWords, SetWord and InsertWords alter those bytes to
 * give counts that do not fit. ExpectSameMuscle compares two records for the copy tests, which
 * also move the copied image and spread the source over distant memory. Records built or read by
 * the helpers live in the caller's allocator, which must outlive them.
 */
#include "Motivo/Clip/ClipMuscle.h"
#include "Motivo/Memory/ChainedAllocator.h"
#include "Motivo/Memory/CopyBlob.h"

#include "TestSupport/LogCapture.h"
#include "TestSupport/TransferTestSupport.h"

#include "Transfer/TypeTree/TypeTree.h"

#include <gtest/gtest.h>

#include <cstring>

#include <sys/mman.h>

using namespace motivo;

namespace
{
// The constant is not const because writing can change it: a null m_Clip is replaced by a zeroed
// clip with a binding.
std::vector<uint8_t> WriteMuscle(ClipMuscleConstant& constant, memory::Allocator& allocator)
{
    ClipMuscleConstantField field{&constant, &allocator};
    return WriteTransferBytes(field);
}

// Starts from a record with default values and fills it from the bytes. `end` receives the
// position where reading stopped, which a test can compare with the size to see that the whole
// record was consumed.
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
    // Steps by whole words, as the counts and elements searched for sit at multiples of four
    // bytes. The first match wins, so a caller needs a run that does not occur earlier in the
    // record. The result is a byte offset, not a word index.
    for (size_t at = 0; at + length <= bytes.size(); at += 4)
        if (std::memcmp(bytes.data() + at, words.data(), length) == 0)
            return at;
    return SIZE_MAX;
}

// Everything from byte offset `at` on moves back by four bytes per word, so offsets found earlier
// stay right only up to `at`.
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
ClipMuscleConstant* MakeFullMuscle(memory::Allocator& allocator)
{
    // The root record must be the first allocation: TwoRegionAllocator counts on that to part it
    // from the rest of the tree.
    ClipMuscleConstant* constant = CreateClipMuscleConstant(allocator);
    Clip* clip = new (allocator.Allocate(sizeof(Clip), alignof(Clip))) Clip();
    // A link holds the distance from itself to its target, so it is set on the record in its final
    // place. Copying only the record that holds the link would leave it pointing elsewhere.
    constant->m_Clip.Set(clip);
    uint32_t* words = static_cast<uint32_t*>(allocator.Allocate(3 * 4, 4));
    // The values 7, 8, 9 behind the count 3 form the run that the oversized count test searches
    // for.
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
    // Uses the last slot of the 52 degrees of freedom and of the four goals, so a loop that stops
    // one short loses a value the tests look at.
    constant->m_DeltaPose.m_DoFArray[51] = 3.0f;
    constant->m_DeltaPose.m_GoalArray[3].m_WeightR = 0.25f;
    // Each entry differs from the others, so a shifted read shows: entry 133, the last of 134,
    // must come back as 1133.
    for (int i = 0; i < kClipIndexCount; ++i)
        constant->m_IndexArray[i] = 1000 + i;
    return constant;
}
} // namespace

TEST(ClipMuscleConstant, DefaultsAndTheWriteOfANullClip)
{
    memory::ChainedAllocator allocator(4096);
    ClipMuscleConstant* constant = CreateClipMuscleConstant(allocator);
    EXPECT_EQ(constant->m_StartTime, 0.0f);
    EXPECT_EQ(constant->m_StopTime, 1.0f);
    // Entries start at -1 and not at 0, because 0 is itself a valid curve index.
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
    // The sum is 204 words of pose, 60 of xforms, 4 of speed, 9 of clip, 6 floats, 135 for the
    // indices with their count and 1 for the empty delta array: 419 words, or 1676 bytes, and 1688
    // with the padded bools.
    EXPECT_EQ(bytes.size(), words * 4 + 12);

    memory::ChainedAllocator other(4096);
    size_t end = 0;
    ClipMuscleConstant* read = ReadMuscle(bytes, other, &end);
    // Stopping exactly at the end shows that the reader also steps over the two padding bytes
    // after the ten bools.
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

    // The copy is read into an allocator of its own, so none of its arrays can share a block with
    // the source.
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
        // The elements after the count make the run distinctive, since a small count such as 4
        // alone could match some other word.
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
        // Raises the count by two and puts two extra elements right behind the real ones. For the
        // goals the count becomes 6, and 28 words go in at at + 4 + 4 * 14 * 4 = at + 228. The
        // filler is all ones, so a later field that wrongly took it in would not keep its expected
        // value.
        SetWord(bytes, at, c.capacity + 2);
        InsertWords(bytes, at + 4 + size_t(c.capacity) * c.elementWords * 4, std::vector<uint32_t>(2 * c.elementWords, 0xFFFFFFFFu));
        memory::ChainedAllocator other(4096);
        size_t end = 0;
        ClipMuscleConstant* read = ReadMuscle(bytes, other, &end);
        // Reading must still pass over the surplus elements; leaving them unread would shift every
        // field behind the array.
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
    // 0x40000000 words of four bytes are 2^32 bytes, which is 0 in 32-bit arithmetic, so a size
    // check done in 32 bits would let this count through.
    SetWord(bytes, at, 0x40000000u);
    // Set up before the read, so that the message about the refused count is captured.
    LogCapture log;
    // One default block holds every record; a block for the stored count would be a second one.
    memory::ChainedAllocator other(4096);
    ClipMuscleConstant* read = ReadMuscle(bytes, other);
    // The refused array ends up with a count of 0 and a null link together, so code that loops
    // over the count does not touch the link.
    EXPECT_EQ(read->m_Clip->m_StreamedClip.dataSize, 0u);
    EXPECT_TRUE(read->m_Clip->m_StreamedClip.data.IsNull());
    EXPECT_EQ(other.GetBlockCount(), 1);
    EXPECT_FALSE(log.s_Entries.empty());
}

TEST(ClipMuscleConstant, TypeTreeNamesTheStoredFields)
{
    memory::ChainedAllocator allocator(4096);
    ClipMuscleConstant* constant = CreateClipMuscleConstant(allocator);
    // The record has neither a clip nor deltas, yet the paths through them must be found: the tree
    // describes the stored types, not what this record holds.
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
    // The first and last children pin both ends of the stored order.
    EXPECT_EQ(root.m_Children.front().m_Name, "m_DeltaPose");
    EXPECT_EQ(root.m_Children.back().m_Name, "m_HeightFromFeet");
}

namespace
{
// `count` must hold for both arrays, so callers compare the two counts first. A failed ASSERT
// leaves only this helper and the caller goes on. Elements are compared by their bytes, which
// makes 0 and -0 differ.
template<class T> void ExpectSameArray(const T* a, const T* b, uint32_t count, const char* what)
{
    ASSERT_EQ(a == nullptr, b == nullptr) << what;
    for (uint32_t i = 0; i < count; ++i)
        EXPECT_EQ(std::memcmp(&a[i], &b[i], sizeof(T)), 0) << what << " " << i;
}

// Field by field, following every link by its offset.
void ExpectSameMuscle(const ClipMuscleConstant& a, const ClipMuscleConstant& b)
{
    const HumanPose& pa = a.m_DeltaPose;
    const HumanPose& pb = b.m_DeltaPose;
    // Covers the root xform and the two float4 values behind it in one comparison, which needs the
    // three to stay adjacent in HumanPose.
    EXPECT_EQ(std::memcmp(&pa.m_RootX, &pb.m_RootX, sizeof(math::xform) + 2 * sizeof(math::float4)), 0);
    for (int goal = 0; goal < kHumanGoalCount; ++goal)
    {
        // Goals are compared member by member, so that padding after the two weights, if there is
        // any, has no say in the result.
        EXPECT_EQ(std::memcmp(&pa.m_GoalArray[goal].m_X, &pb.m_GoalArray[goal].m_X, sizeof(math::xform)), 0);
        EXPECT_EQ(pa.m_GoalArray[goal].m_WeightT, pb.m_GoalArray[goal].m_WeightT);
        EXPECT_EQ(pa.m_GoalArray[goal].m_WeightR, pb.m_GoalArray[goal].m_WeightR);
    }
    const HandPose* hands[2][2] = {{&pa.m_LeftHandPose, &pb.m_LeftHandPose}, {&pa.m_RightHandPose, &pb.m_RightHandPose}};
    for (auto& hand : hands)
    {
        EXPECT_EQ(std::memcmp(&hand[0]->m_GrabX, &hand[1]->m_GrabX, sizeof(math::xform)), 0);
        // The length runs past the array to take in the four floats stored right after it; a
        // member put between them would change what is compared.
        EXPECT_EQ(std::memcmp(hand[0]->m_DoFArray, hand[1]->m_DoFArray, sizeof(hand[0]->m_DoFArray) + 4 * sizeof(float)), 0);
    }
    EXPECT_EQ(std::memcmp(pa.m_DoFArray, pb.m_DoFArray, sizeof(pa.m_DoFArray)), 0);
    // Covers five consecutive xforms beginning with m_StartX, so their order and adjacency in the
    // record matter here.
    EXPECT_EQ(std::memcmp(&a.m_StartX, &b.m_StartX, 5 * sizeof(math::xform)), 0);
    EXPECT_EQ(a.m_StartTime, b.m_StartTime);
    EXPECT_EQ(a.m_StopTime, b.m_StopTime);
    EXPECT_EQ(std::memcmp(a.m_IndexArray, b.m_IndexArray, sizeof(a.m_IndexArray)), 0);
    EXPECT_EQ(a.m_LoopTime, b.m_LoopTime);
    EXPECT_EQ(a.m_KeepOriginalPositionY, b.m_KeepOriginalPositionY);
    ASSERT_EQ(a.m_ValueArrayDeltaCount, b.m_ValueArrayDeltaCount);
    ExpectSameArray(a.m_ValueArrayDelta.Get(), b.m_ValueArrayDelta.Get(), a.m_ValueArrayDeltaCount, "deltas");
    ASSERT_FALSE(a.m_Clip.IsNull());
    ASSERT_FALSE(b.m_Clip.IsNull());
    const Clip& ca = *a.m_Clip;
    const Clip& cb = *b.m_Clip;
    ASSERT_EQ(ca.m_StreamedClip.dataSize, cb.m_StreamedClip.dataSize);
    EXPECT_EQ(ca.m_StreamedClip.curveCount, cb.m_StreamedClip.curveCount);
    ExpectSameArray(ca.m_StreamedClip.data.Get(), cb.m_StreamedClip.data.Get(), ca.m_StreamedClip.dataSize, "stream");
    ASSERT_EQ(ca.m_DenseClip.m_SampleArraySize, cb.m_DenseClip.m_SampleArraySize);
    EXPECT_EQ(ca.m_DenseClip.m_FrameCount, cb.m_DenseClip.m_FrameCount);
    EXPECT_EQ(ca.m_DenseClip.m_SampleRate, cb.m_DenseClip.m_SampleRate);
    ExpectSameArray(ca.m_DenseClip.m_SampleArray.Get(), cb.m_DenseClip.m_SampleArray.Get(), ca.m_DenseClip.m_SampleArraySize, "samples");
    ASSERT_EQ(ca.m_ConstantClip.dataSize, cb.m_ConstantClip.dataSize);
    ExpectSameArray(ca.m_ConstantClip.data.Get(), cb.m_ConstantClip.data.Get(), ca.m_ConstantClip.dataSize, "constants");
    ASSERT_EQ(ca.m_Binding.IsNull(), cb.m_Binding.IsNull());
    ASSERT_EQ(ca.m_Binding->m_Count, cb.m_Binding->m_Count);
    ExpectSameArray(ca.m_Binding->m_ValueArray.Get(), cb.m_Binding->m_ValueArray.Get(), ca.m_Binding->m_Count, "bindings");
}

// Tests one address against the half-open range from begin to begin + length. It knows nothing of
// the size of what lies at p, so to cover an array a caller passes its last element.
bool Inside(const void* p, const void* begin, size_t length)
{
    return p >= begin && static_cast<const char*>(p) < static_cast<const char*>(begin) + length;
}

// Records from two regions: the first record from one, every later one from the other.
class TwoRegionAllocator : public memory::Allocator
{
public:
    TwoRegionAllocator(memory::Allocator& first, memory::Allocator& rest) : m_First(first), m_Rest(rest) {}
    void* Allocate(size_t size, size_t alignment) override
    {
        // The postfix increment sends the call that sees 0 to the first region and each later one
        // to the other.
        memory::Allocator& from = m_Count++ == 0 ? m_First : m_Rest;
        return from.Allocate(size, alignment);
    }
    // Does nothing: the memory belongs to the two allocators, which this class only refers to and
    // which must outlive it.
    void Deallocate(void*) override {}

private:
    memory::Allocator& m_First;
    memory::Allocator& m_Rest;
    int m_Count = 0;
};
} // namespace

TEST(CopyBlob, ACopiedMuscleClipIsOneImageEqualToItsSource)
{
    memory::ChainedAllocator reference(4096);
    const ClipMuscleConstant* expected = MakeFullMuscle(reference);

    memory::ChainedAllocator copies(4096);
    size_t length = 0;
    // Declared outside the inner block, like the allocator for the copies, so that both outlast
    // the source.
    ClipMuscleConstant* copy = nullptr;
    {
        memory::ChainedAllocator source(4096);
        copy = memory::CopyBlob(*MakeFullMuscle(source), copies, &length);
        // The source goes before the copy is read: the copy must not point into it.
    }
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(copy) % 16, 0u);
    ExpectSameMuscle(*copy, *expected);
    // Every record the copy reaches lies inside its image.
    EXPECT_TRUE(Inside(copy->m_Clip.Get(), copy, length));
    EXPECT_TRUE(Inside(copy->m_Clip->m_Binding->m_ValueArray.Get(), copy, length));
    // Adding 1 gives the second and last of the two samples.
    EXPECT_TRUE(Inside(copy->m_Clip->m_DenseClip.m_SampleArray.Get() + 1, copy, length));
    EXPECT_TRUE(Inside(copy->m_ValueArrayDelta.Get(), copy, length));

    // The image moved again byte for byte still reads the same.
    memory::MotivoAllocator heap(kMemAnimation);
    // Asks for the same alignment of 16 that the copy itself has to meet.
    void* moved = heap.Allocate(length, 16);
    ASSERT_NE(moved, nullptr);
    // A plain byte copy is enough because both ends of each link lie in the image and move by the
    // same amount, which leaves the offsets true.
    std::memcpy(moved, copy, length);
    ExpectSameMuscle(*static_cast<ClipMuscleConstant*>(moved), *expected);
    heap.Deallocate(moved);
}

TEST(CopyBlob, ATreeLinkedAcrossFarApartAllocationsCopiesWhole)
{
    // One reservation of 8 GiB with usable pages at both ends: the root in the first, the rest
    // of the tree in the last, so the root's link is an offset beyond 32 bits.
    const size_t reserved = size_t(8) << 30;
    // 64 KiB is a multiple of the usual page sizes of 4, 16 and 64 KiB, so both ends start on a
    // page boundary, as mprotect requires.
    const size_t page = 1 << 16;
    // PROT_NONE with MAP_NORESERVE takes address space without committing 8 GiB of memory; only
    // the two end pieces are made usable below.
    void* reservation = mmap(nullptr, reserved, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(reservation, MAP_FAILED);
    char* low = static_cast<char*>(reservation);
    char* high = low + reserved - page;
    ASSERT_EQ(mprotect(low, page, PROT_READ | PROT_WRITE), 0);
    ASSERT_EQ(mprotect(high, page, PROT_READ | PROT_WRITE), 0);
    {
        // The block ends before munmap, so the allocators working in the reservation are gone when
        // its memory is.
        memory::InPlaceAllocator first(low, page);
        memory::InPlaceAllocator rest(high, page);
        TwoRegionAllocator split(first, rest);
        ClipMuscleConstant* far = MakeFullMuscle(split);
        ASSERT_TRUE(Inside(far, low, page));
        ASSERT_TRUE(Inside(far->m_Clip.Get(), high, page));
        // The regions start 8 GiB - 64 KiB apart, so the offset stays well above 4294967295
        // wherever the records fall inside them. Kept in 32 bits it would lose its upper part and
        // lead to a wrong address.
        EXPECT_GT(far->m_Clip.GetOffset(), int64_t(UINT32_MAX));

        memory::ChainedAllocator reference(4096);
        // Checks the spread-out source first, so that a mismatch further down points to the
        // copying and not to the links.
        ExpectSameMuscle(*far, *MakeFullMuscle(reference));
        memory::ChainedAllocator copies(4096);
        size_t length = 0;
        ClipMuscleConstant* copy = memory::CopyBlob(*far, copies, &length);
        ASSERT_NE(copy, nullptr);
        // The copy has to be packed: an image that kept the distances of the source would be about
        // 8 GiB long.
        EXPECT_LT(length, size_t(8192));
        ExpectSameMuscle(*copy, *far);
        EXPECT_TRUE(Inside(copy->m_Clip.Get(), copy, length));
    }
    munmap(reservation, reserved);
}
