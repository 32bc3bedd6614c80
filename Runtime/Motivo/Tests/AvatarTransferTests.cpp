/*
 * Checks the stored form of an avatar constant: its bytes, its type tree, the reading of damaged
 * data and the validation that follows a read. Helpers wrap a constant and an allocator in a field
 * and run it through the write or read transfer. Reading and validating are separate steps: a read
 * reports a stream that does not hold together through readError, and AcceptReadAvatarConstant
 * then judges the values of a stream that read whole. Tests on damaged data start from sound bytes
 * or records and change one thing, so the field named in the error can be foretold.
 */
#include "Motivo/Avatar/AvatarConstant.h"
#include "Motivo/Avatar/AvatarTransfer.h"
#include "Motivo/Memory/ChainedAllocator.h"
#include "Motivo/Memory/CopyBlob.h"
#include "Motivo/Skeleton/Skeleton.h"

#include "TestSupport/MotivoTestAvatar.h"
#include "TestSupport/MotivoTestMath.h"

#include "Serialization/SerializedFile/SerializedFile.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TransferTestSupport.h"
#include "Transfer/TypeTree/TypeTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace motivo;

namespace
{
// The field gets the address of the caller's pointer. A null constant can be written too and comes
// out as a default one of kDefaultSize bytes.
std::vector<uint8_t> WriteAvatarConstant(AvatarConstant*& constant, memory::Allocator& allocator)
{
    AvatarConstantField field{&constant, &allocator};
    return WriteTransferBytes(field);
}

// The records live in the given allocator, which has to outlive the result. A non-null result does
// not mean success: after a failed read the constant is still returned, and *error names the field
// that failed; it is null when the read was whole.
AvatarConstant* ReadAvatarConstant(const std::vector<uint8_t>& bytes, memory::Allocator& allocator, const char** error, size_t* end = nullptr)
{
    AvatarConstant* constant = nullptr;
    AvatarConstantField field{&constant, &allocator};
    const size_t position = ReadTransferBytes(bytes, field);
    *error = field.readError;
    if (end)
        *end = position;
    return constant;
}

// Copied with memcpy, so the offset needs no alignment. There is no bounds check: at + 4 must not
// pass the end of the bytes.
uint32_t AvatarWordAt(const std::vector<uint8_t>& bytes, size_t at)
{
    uint32_t word;
    std::memcpy(&word, bytes.data() + at, 4);
    return word;
}

void SetAvatarWord(std::vector<uint8_t>& bytes, size_t at, uint32_t word)
{
    std::memcpy(bytes.data() + at, &word, 4);
}

// Moves everything from this offset on, so the k...Count offsets behind it no longer hold
// afterwards. Overwrite words at such offsets before inserting.
void InsertZeros(std::vector<uint8_t>& bytes, size_t at, size_t count)
{
    bytes.insert(bytes.begin() + std::ptrdiff_t(at), count, uint8_t(0));
}

// Where the default constant (written from none) keeps its counts.
constexpr size_t kDefaultSize = 640;
constexpr size_t kLeftHandCount = 88;
// The offsets follow from one another: a count of 4 bytes and 24 indices of 4 bytes put the next
// count at 224 + 4 + 24 x 4 = 324. A field added ahead of one of these arrays shifts its offset
// and changes kDefaultSize.
constexpr size_t kHumanBoneIndexCount = 224;
constexpr size_t kHumanBoneMassCount = 324;
} // namespace

// Written with the creators' records, read back into fresh memory: the stored bytes of the copy
// are those of the original, and so are those of its blob image.
TEST(AvatarConstantFormat, WriteThenReadKeepsEveryRecord)
{
    memory::ChainedAllocator allocator(4096);
    AvatarConstant* constant = motivo_test::BuildTestAvatarConstant(allocator);
    ASSERT_EQ(ValidateAvatarConstant(*constant), nullptr);
    const std::vector<uint8_t> bytes = WriteAvatarConstant(constant, allocator);

    // A second allocator keeps the copy's records apart from the original's.
    memory::ChainedAllocator other(4096);
    const char* error = "unset";
    size_t end = 0;
    AvatarConstant* read = ReadAvatarConstant(bytes, other, &error, &end);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(error, nullptr);
    // The read has to end exactly at the last byte; stopping short would mean that writer and
    // reader disagree on some field.
    EXPECT_EQ(end, bytes.size());
    EXPECT_EQ(ValidateAvatarConstant(*read), nullptr);
    // Writing the copy again compares all the stored fields at once; the checks below pin single
    // values, which a mistake shared by writer and reader could otherwise hide.
    EXPECT_EQ(WriteAvatarConstant(read, other), bytes);

    const Skeleton& skeleton = *read->m_AvatarSkeleton;
    ASSERT_EQ(skeleton.m_Count, 4u);
    EXPECT_EQ(skeleton.m_Node[3].m_ParentId, 2);
    EXPECT_EQ(skeleton.m_Node[3].m_AxesId, 1);
    EXPECT_EQ(skeleton.m_ID[2], motivo_test::NameChecksum("Hips/Spine"));
    EXPECT_EQ(skeleton.m_AxesArray[1].m_Length, 0.3f);
    EXPECT_EQ(skeleton.m_AxesArray[1].m_Type, 1u);
    EXPECT_EQ(skeleton.m_AxesArray[1].m_Limit.m_Min.y, -0.5f);
    EXPECT_EQ(read->m_DefaultPose->m_X[3].t.x, 13.0f);
    EXPECT_EQ(read->m_AvatarSkeletonPose->m_X[0].q.y, 0.6f);
    const Human& human = *read->m_Human;
    EXPECT_TRUE(AvatarConstantHasHuman(*read));
    EXPECT_EQ(human.m_HumanBoneIndex[10], 2);
    EXPECT_EQ(human.m_HumanBoneIndex[11], -1);
    EXPECT_EQ(human.m_ColliderIndex[0], 1);
    EXPECT_EQ(human.m_ColliderArray[1].m_MaxLimitZ, 45.0f);
    EXPECT_EQ(human.m_Handles[0].m_ID, 77u);
    EXPECT_EQ(human.m_LeftHand->m_HandBoneIndex[0], 2);
    EXPECT_EQ(human.m_RightHand->m_HandBoneIndex[0], -1); // written as a default hand
    EXPECT_TRUE(human.m_HasLeftHand);
    EXPECT_FALSE(human.m_HasRightHand);
    EXPECT_EQ(human.m_Scale, 1.75f);
    EXPECT_EQ(human.m_ArmStretch, 0.2f);
    EXPECT_EQ(std::vector<int32_t>(&read->m_HumanSkeletonIndexArray[0], &read->m_HumanSkeletonIndexArray[0] + 3), (std::vector<int32_t>{1, 2, 3}));
    // The reverse of the array above: human nodes 0, 1, 2 are avatar nodes 1, 2, 3, so avatar node
    // 0 has no human node and holds -1.
    EXPECT_EQ(read->m_HumanSkeletonReverseIndexArray[0], -1);
    EXPECT_EQ(read->m_RootMotionBoneIndex, 1);
    EXPECT_EQ(read->m_RootMotionBoneX.t.y, 1.0f);
    EXPECT_EQ(read->m_RootMotionSkeletonPose->m_X[2].t.x, 32.0f);
    // Arrays of records holding float4 are 16-aligned in memory.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(skeleton.m_AxesArray.Get()) % 16, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(human.m_ColliderArray.Get()) % 16, 0u);

    // The blob image: one block, the root at its start, every link followed to equal records.
    memory::ChainedAllocator images(4096);
    size_t length = 0;
    AvatarConstant* image = memory::CopyBlob(*constant, images, &length);
    ASSERT_NE(image, nullptr);
    // The image is larger than the stream because it keeps the records as they lie in memory,
    // links included.
    EXPECT_GT(length, bytes.size());
    EXPECT_EQ(WriteAvatarConstant(image, images), bytes);
    const char* base = reinterpret_cast<const char*>(image);
    // The link's target has to lie within the image's own length, so the array was copied along
    // and the link does not lead back to the original.
    EXPECT_LT(reinterpret_cast<const char*>(image->m_RootMotionSkeletonIndexArray.Get()) - base, std::ptrdiff_t(length));
}

TEST(AvatarConstantFormat, ByteLayouts)
{
    memory::ChainedAllocator allocator(4096);
    // A generic avatar without any record: a default human with an empty skeleton is written.
    AvatarConstant* none = nullptr;
    const std::vector<uint8_t> empty = WriteAvatarConstant(none, allocator);
    ASSERT_EQ(empty.size(), kDefaultSize);
    EXPECT_EQ(AvatarWordAt(empty, kLeftHandCount), 15u);
    // The first hand bone follows its count and is -1, no node.
    EXPECT_EQ(AvatarWordAt(empty, kLeftHandCount + 4), 0xFFFFFFFFu);
    EXPECT_EQ(AvatarWordAt(empty, kHumanBoneIndexCount), 24u);
    EXPECT_EQ(AvatarWordAt(empty, kHumanBoneMassCount), 24u);
    float hipsMass;
    std::memcpy(&hipsMass, empty.data() + kHumanBoneMassCount + 4, 4);
    // The default masses are fractions of a whole: 12 / 82.5 is about 0.1455.
    EXPECT_FLOAT_EQ(hipsMass, 12.0f / 82.5f);
    memory::ChainedAllocator other(4096);
    const char* error = "unset";
    AvatarConstant* generic = ReadAvatarConstant(empty, other, &error);
    ASSERT_NE(generic, nullptr);
    EXPECT_EQ(error, nullptr);
    // A generic avatar has a human record after a read as well, so a null check on m_Human does
    // not tell the two kinds apart; AvatarConstantHasHuman does.
    ASSERT_NE(generic->m_Human.Get(), nullptr);
    EXPECT_FALSE(AvatarConstantHasHuman(*generic));
    EXPECT_EQ(generic->m_RootMotionBoneIndex, -1);

    // A skeleton of 3 nodes and 2 limit frames: counts and packed elements.
    memory::ChainedAllocator built(4096);
    // Aligned to 16 because the constant holds float4 values. Links other than the skeleton stay
    // null and are written as defaults, so the size differs from kDefaultSize by the skeleton's
    // elements alone.
    AvatarConstant* constant = new (built.Allocate(sizeof(AvatarConstant), 16)) AvatarConstant();
    Skeleton* skeleton = CreateSkeleton(3, 2, built);
    constant->m_AvatarSkeleton.Set(skeleton);
    const std::vector<uint8_t> bytes = WriteAvatarConstant(constant, built);
    struct Case
    {
        size_t at;
        uint32_t word;
    };
    // Offsets add up from the element sizes: nodes take 4 to 28, the ID count is at 28, three IDs
    // end at 44, and the frames start at 48. The last frame starts at 48 + 88 = 136 with its type
    // in its final word, 136 + 84 = 220, and ends at 224.
    const Case cases[] = {
        {0, 3}, {4, 0xFFFFFFFFu}, {28, 3},   // m_Node: count, parent -1 ... then 3 x 8 bytes
        {44, 2}, {48, 0}, {60, 0x3F800000u}, // m_AxesArray: count, m_PreQ (0, 0, 0, 1)
        {220, 3},                            // m_Type of the last Axes (88 bytes each)
        {224, 0},                            // the next field: the pose's count
    };
    for (const Case& c : cases)
        EXPECT_EQ(AvatarWordAt(bytes, c.at), c.word) << "at " << c.at;
    // 640 + 24 + 12 + 176 = 852. The counts are already part of the 640, since empty arrays write
    // theirs too.
    EXPECT_EQ(bytes.size(), kDefaultSize + 3 * 8 + 3 * 4 + 2 * 88);
}

TEST(AvatarConstantFormat, TypeTreeNodes)
{
    memory::ChainedAllocator allocator(4096);
    AvatarConstant* none = nullptr;
    AvatarConstantField field{&none, &allocator};
    TypeTree root;
    TypeTreeBuilder builder(root, 0);
    builder.Transfer(field, "m_Avatar");
    // Building the tree must work without a constant and must not create one.
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(root.m_Type, "AvatarConstant");
    EXPECT_EQ(root.m_Version, 3);
    struct Case
    {
        const char* path;
        const char* type;
        // -1 stands for a node whose size is not compared; the sizes of the plain values are.
        int32_t byteSize;
    };
    const Case cases[] = {
        {"m_AvatarSkeleton", "OffsetPtr", -1},
        {"m_AvatarSkeleton.data", "Skeleton", -1},
        {"m_AvatarSkeleton.data.m_Node", "vector", -1},
        {"m_AvatarSkeleton.data.m_Node.Array.data", "Node", -1},
        {"m_AvatarSkeleton.data.m_Node.Array.data.m_ParentId", "int", 4},
        {"m_AvatarSkeleton.data.m_ID.Array.data", "unsigned int", 4},
        {"m_AvatarSkeleton.data.m_AxesArray.Array.data.m_Limit", "Limit", -1},
        {"m_AvatarSkeleton.data.m_AxesArray.Array.data.m_Limit.m_Max.w", "float", 4},
        {"m_DefaultPose.data", "SkeletonPose", -1},
        {"m_DefaultPose.data.m_X.Array.data", "xform", -1},
        {"m_DefaultPose.data.m_X.Array.data.q", "float4", -1},
        {"m_Human.data.m_LeftHand.data", "Hand", -1},
        {"m_Human.data.m_LeftHand.data.m_HandBoneIndex", "staticvector", -1},
        {"m_Human.data.m_HumanBoneMass.Array.data", "float", 4},
        {"m_Human.data.m_Handles.Array.data", "Handle", -1},
        {"m_Human.data.m_ColliderArray.Array.data.m_MaxLimitZ", "float", 4},
        {"m_Human.data.m_HasRightHand", "bool", 1},
        {"m_RootMotionBoneIndex", "int", 4},
        {"m_RootMotionBoneX", "xform", -1},
        {"m_RootMotionSkeletonIndexArray.Array.data", "int", 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        const TypeTree* found = FindTypeTreeNodeByPath(root, c.path);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->m_Type, c.type);
        if (c.byteSize > 0)
            EXPECT_EQ(found->m_ByteSize, c.byteSize);
    }
    // Counts are carried by their arrays' sizes, never as nodes of their own.
    EXPECT_EQ(FindTypeTreeNodeByPath(root, "m_SkeletonNameIDCount"), nullptr);
}

// Downloaded data: each hostile stream is refused with its field and nothing is read past it.
TEST(AvatarConstantFormat, HostileStreamsFailTheirRead)
{
    memory::ChainedAllocator allocator(4096);
    AvatarConstant* none = nullptr;
    // The default stream is the base because its offsets are the constants above. It has no nodes,
    // so its first word is a node count of 0.
    const std::vector<uint8_t> base = WriteAvatarConstant(none, allocator);
    struct Case
    {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> change;
        const char* error;
    };
    // In the second case the 8 inserted bytes are a whole node, so m_Node reads well and the error
    // falls on the ID count, still 0 against 1 node. In the last, 26 indices against a capacity of
    // 24 need 2 x 4 = 8 more bytes, put in where the next count stood.
    const Case cases[] = {
        {"a node count beyond the data", [](auto& b) { SetAvatarWord(b, 0, 0x40000000u); }, "m_Node"},
        {"an ID count unlike the node count", [](auto& b) { SetAvatarWord(b, 0, 1); InsertZeros(b, 4, 8); }, "m_ID"},
        {"a fixed array count beyond the data", [](auto& b) { SetAvatarWord(b, kHumanBoneIndexCount, 0x7FFFFFFFu); }, "m_HumanBoneIndex"},
        {"a hand count beyond the data", [](auto& b) { SetAvatarWord(b, kLeftHandCount, 0xFFFFFFFFu); }, "m_HandBoneIndex"},
        {"a fixed array above capacity: the surplus is dropped",
         [](auto& b) { SetAvatarWord(b, kHumanBoneIndexCount, 26); InsertZeros(b, kHumanBoneMassCount, 8); }, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = base;
        c.change(bytes);
        memory::ChainedAllocator other(4096);
        const char* error = "unset";
        LogCapture log;
        AvatarConstant* read = ReadAvatarConstant(bytes, other, &error);
        // Even a refused stream leaves a constant behind, so callers have to look at the error and
        // not at the pointer.
        ASSERT_NE(read, nullptr);
        if (c.error)
            EXPECT_STREQ(error, c.error);
        else
        {
            EXPECT_EQ(error, nullptr);
            EXPECT_FLOAT_EQ(read->m_Human->m_HumanBoneMass[0], 12.0f / 82.5f); // the next array read in step
            // The last slot within capacity keeps its own -1; the two surplus zeros are read past
            // without landing in the array.
            EXPECT_EQ(read->m_Human->m_HumanBoneIndex[23], -1);
        }
    }

    // Every cut of a full avatar is refused.
    AvatarConstant* constant = motivo_test::BuildTestAvatarConstant(allocator);
    const std::vector<uint8_t> bytes = WriteAvatarConstant(constant, allocator);
    LogCapture log;
    // Cuts fall on whole words, from no data at all to one word short. The full length is left
    // out, as it reads without error.
    for (size_t length = 0; length < bytes.size(); length += 4)
    {
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(length));
        memory::ChainedAllocator other(4096);
        const char* error = nullptr;
        ReadAvatarConstant(cut, other, &error);
        EXPECT_NE(error, nullptr) << "cut at " << length;
    }
}

// Stored records that read whole but break the runtime's invariants: after the read, the
// validation names the field and the avatar is dropped with one error.
TEST(AvatarConstantFormat, ValidationDropsABrokenAvatarWithOneError)
{
    struct Case
    {
        // Null for the sound avatar, which has to pass without a message; otherwise the field that
        // the error must name.
        const char* field;
        std::function<void(AvatarConstant&)> change;
    };
    // Most values lie just outside their range. Parents have to come before their children, with
    // node 0 as the one root: a node that is its own parent, a parent further on and a second root
    // all fail. With 2 frames, 2 colliders, 3 human nodes and 4 avatar nodes, the indices 2, 2, 3
    // and 4 are the first that are too large; for a missing hand bone -1 is allowed and -2 is not.
    // Poses and name IDs must match their skeleton's node count.
    const Case cases[] = {
        {nullptr, [](AvatarConstant&) {}},
        {"m_ParentId", [](AvatarConstant& a) { a.m_AvatarSkeleton->m_Node[0].m_ParentId = 0; }},
        {"m_ParentId", [](AvatarConstant& a) { a.m_AvatarSkeleton->m_Node[2].m_ParentId = 3; }},
        {"m_ParentId", [](AvatarConstant& a) { a.m_AvatarSkeleton->m_Node[1].m_ParentId = -1; }},
        {"m_AxesId", [](AvatarConstant& a) { a.m_AvatarSkeleton->m_Node[1].m_AxesId = 2; }},
        {"m_DefaultPose", [](AvatarConstant& a) { a.m_DefaultPose->m_Count = 3; }},
        {"m_SkeletonNameIDArray", [](AvatarConstant& a) { a.m_SkeletonNameIDCount = 3; }},
        {"m_HumanBoneIndex", [](AvatarConstant& a) { a.m_Human->m_HumanBoneIndex[5] = 3; }},
        {"m_HandBoneIndex", [](AvatarConstant& a) { a.m_Human->m_LeftHand->m_HandBoneIndex[14] = -2; }},
        {"m_ColliderIndex", [](AvatarConstant& a) { a.m_Human->m_ColliderIndex[7] = 2; }},
        {"m_SkeletonPose", [](AvatarConstant& a) { a.m_Human->m_SkeletonPose->m_Count = 2; }},
        {"m_HumanSkeletonIndexArray", [](AvatarConstant& a) { a.m_HumanSkeletonIndexArray[1] = 4; }},
        {"m_HumanSkeletonReverseIndexArray", [](AvatarConstant& a) { a.m_HumanSkeletonReverseIndexArray[3] = 3; }},
        {"m_RootMotionBoneIndex", [](AvatarConstant& a) { a.m_RootMotionBoneIndex = 4; }},
        {"m_RootMotionSkeleton", [](AvatarConstant& a) { a.m_RootMotionSkeleton->m_Node[2].m_ParentId = 0; }},
        {"m_RootMotionSkeletonIndexArray", [](AvatarConstant& a) { a.m_RootMotionSkeletonIndexArray[0] = 9; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.field ? c.field : "sound avatar");
        memory::ChainedAllocator allocator(4096);
        AvatarConstant* constant = motivo_test::BuildTestAvatarConstant(allocator);
        // The record is changed before it is written, so the stream itself is well formed. That is
        // why the read must succeed and the fault shows up only in the validation.
        c.change(*constant);
        const std::vector<uint8_t> bytes = WriteAvatarConstant(constant, allocator);
        memory::ChainedAllocator other(4096);
        AvatarConstant* read = nullptr;
        AvatarConstantField field{&read, &other};
        ReadTransferBytes(bytes, field);
        ASSERT_EQ(field.readError, nullptr);
        LogCapture log;
        EXPECT_EQ(AcceptReadAvatarConstant(field, "Rider"), c.field == nullptr);
        // Refusal clears the pointer through the field, which holds the address of read, so an
        // avatar that failed cannot be used by mistake.
        EXPECT_EQ(read == nullptr, c.field != nullptr);
        ASSERT_EQ(log.Count(), c.field ? 1u : 0u);
        if (c.field)
        {
            EXPECT_NE(log.Message(0).find("Avatar 'Rider'"), std::string::npos) << log.Message(0);
            // The spaces around the name make it match as a whole word: m_RootMotionSkeleton is
            // also the start of m_RootMotionSkeletonIndexArray, and a message about the latter
            // must not pass for the former.
            EXPECT_NE(log.Message(0).find(std::string(" ") + c.field + " "), std::string::npos) << log.Message(0);
        }
    }
}

TEST(AvatarConstantFormat, OlderFieldNamesAreRegistered)
{
    // The renames have to be registered before the lookup can find them.
    RegisterAvatarConstantFieldRenames();
    for (auto [field, old] : {std::pair{"m_AvatarSkeleton", "m_Skeleton"}, std::pair{"m_AvatarSkeletonPose", "m_SkeletonPose"}})
    {
        // Conversions are looked up by type and field together. This matters for m_SkeletonPose,
        // an old name in AvatarConstant but the current name of a field in the human record.
        const std::vector<std::string>* names = GetFieldNameConversions("AvatarConstant", field);
        ASSERT_NE(names, nullptr) << field;
        EXPECT_NE(std::find(names->begin(), names->end(), old), names->end());
    }
}
