#include "TestSupport/LogCapture.h"
#include "TestSupport/TransferTestSupport.h"
#include <gtest/gtest.h>

namespace
{
// Stands in for an object reference field (an instance ID with two stored words).
struct TestRef
{
    int32_t id = 0;
    static const char* GetTypeString() { return "PPtr<Thing>"; }
    template<class TF> void Transfer(TF& transfer) { transfer.TransferPPtr(id); }
};

struct Point
{
    DECLARE_SERIALIZE(Point)
    float x = 0, y = 0;
};
template<class TF> void Point::Transfer(TF& transfer)
{
    TRANSFER(x);
    TRANSFER(y);
}

struct Sample
{
    DECLARE_SERIALIZE(Sample)
    uint8_t m_Enabled = 0;
    int32_t m_Count = 0;
    std::string m_Name;
    std::vector<Point> m_Points;
    std::map<std::string, int32_t> m_Table;
    std::vector<TestRef> m_Refs;
    TestRef m_Owner;
    bool m_Flag = false;
};
template<class TF> void Sample::Transfer(TF& transfer)
{
    transfer.Transfer(m_Enabled, "m_Enabled", kMetaBooleanSwitch | kMetaBaseField);
    transfer.Align();
    TRANSFER(m_Count);
    transfer.Transfer(m_Name, "m_Name", kMetaBaseField);
    TRANSFER(m_Points);
    TRANSFER(m_Table);
    transfer.Transfer(m_Refs, "m_Refs", kMetaStrongReference);
    transfer.Transfer(m_Owner, "m_Owner", kMetaStructuralLink);
    TRANSFER(m_Flag);
    transfer.Align();
}

template<class T> std::vector<uint8_t> Write(T& value, uint32_t options = 0) { return WriteTransferBytes(value, options); }
template<class T> size_t Read(const std::vector<uint8_t>& bytes, T& value, uint32_t options = 0) { return ReadTransferBytes(bytes, value, options); }

struct Flagged
{
    DECLARE_SERIALIZE(Flagged)
    uint8_t m_Enabled = 1;
    int32_t m_Value = 0x01020304;
};
template<class TF> void Flagged::Transfer(TF& transfer)
{
    TRANSFER(m_Enabled);
    transfer.Align();
    TRANSFER(m_Value);
}
} // namespace

TEST(BinaryTransfer, ByteFollowedByAlignedInt)
{
    Flagged f;
    auto bytes = Write(f);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 0, 0, 0, 4, 3, 2, 1}));
    Flagged g;
    g.m_Enabled = 0;
    g.m_Value = 0;
    EXPECT_EQ(Read(bytes, g), 8u);
    EXPECT_EQ(g.m_Enabled, 1);
    EXPECT_EQ(g.m_Value, 0x01020304);
}

TEST(BinaryTransfer, StringSizes)
{
    std::string five = "hello", empty;
    EXPECT_EQ(Write(five).size(), 12u);
    EXPECT_EQ(Write(empty).size(), 4u);
    std::string back;
    EXPECT_EQ(Read(Write(five), back), 12u);
    EXPECT_EQ(back, "hello");
}

TEST(BinaryTransfer, RoundTripOfNestedFieldsWithoutFileReferences)
{
    Sample s;
    s.m_Enabled = 1;
    s.m_Count = -7;
    s.m_Name = "abc";
    s.m_Points = {{1, 2}, {3, 4}};
    s.m_Table = {{"one", 1}, {"two", 2}};
    s.m_Refs = {{12}, {-14}};
    s.m_Owner.id = 40;
    s.m_Flag = true;
    auto bytes = Write(s);
    Sample r;
    EXPECT_EQ(Read(bytes, r), bytes.size());
    EXPECT_EQ(r.m_Count, -7);
    EXPECT_EQ(r.m_Name, "abc");
    ASSERT_EQ(r.m_Points.size(), 2u);
    EXPECT_EQ(r.m_Points[1].y, 4);
    EXPECT_EQ(r.m_Table, s.m_Table);
    ASSERT_EQ(r.m_Refs.size(), 2u);
    EXPECT_EQ(r.m_Refs[1].id, -14);
    EXPECT_EQ(r.m_Owner.id, 40);
    EXPECT_TRUE(r.m_Flag);
    EXPECT_EQ(bytes.size() % 4, 0u);
}

TEST(BinaryTransfer, TypelessBlobs)
{
    std::vector<uint8_t> bytes;
    {
        MemoryCacheWriter cache(bytes);
        BinaryWriteTransfer transfer(0);
        transfer.GetWriter().InitWrite(cache);
        transfer.WriteTypelessBlobLength(0);
        transfer.WriteTypelessBlob(0, nullptr);
        const uint8_t blob[5] = {1, 2, 3, 4, 5};
        transfer.WriteTypelessBlobLength(5);
        transfer.WriteTypelessBlob(5, blob);
        transfer.GetWriter().CompleteWriting();
    }
    EXPECT_EQ(bytes.size(), 4u + 4u + 8u);
    MemoryCacheReader cache(bytes);
    BinaryReadTransfer transfer(0);
    transfer.GetReader().InitRead(cache, 0, bytes.size());
    EXPECT_EQ(transfer.ReadTypelessBlobLength(), 0u);
    transfer.ReadTypelessBlob(0, nullptr);
    EXPECT_EQ(transfer.GetReader().GetPosition(), 4u);
    EXPECT_EQ(transfer.ReadTypelessBlobLength(), 5u);
    uint8_t out[5];
    transfer.ReadTypelessBlob(5, out);
    EXPECT_EQ(out[4], 5);
    EXPECT_EQ(transfer.GetReader().End(), bytes.size());
}

// Counts stored in the data are outside input: a count larger than the bytes present is
// reported and nothing is allocated for it.
TEST(BinaryTransfer, HostileCountsFailCleanly)
{
    LogCapture log;
    for (uint32_t count : {0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 1000u})
    {
        std::vector<uint8_t> bytes = {uint8_t(count), uint8_t(count >> 8), uint8_t(count >> 16), uint8_t(count >> 24), 'a', 'b', 'c', 'd'};
        std::string s = "keep";
        Read(bytes, s);
        EXPECT_TRUE(s.empty());
        std::vector<Point> points(3);
        Read(bytes, points);
        EXPECT_TRUE(points.empty());
        std::map<std::string, int32_t> table;
        Read(bytes, table);
        EXPECT_TRUE(table.empty());
    }
    EXPECT_TRUE(log.Contains("[Position out of bounds!"));
}

// A stored boolean byte other than 0 or 1 still reads as a valid bool.
TEST(BinaryTransfer, BoolFromAnyByte)
{
    std::vector<uint8_t> bytes = {2};
    bool b = false;
    Read(bytes, b);
    EXPECT_TRUE(b);
}

TEST(TypeTreeBuilder, NamedObjectLikeTree)
{
    struct Named
    {
        std::string m_Name;
    } object;
    TypeTree root;
    TypeTreeBuilder builder(root, 0, &object, sizeof(object));
    builder.OpenNode("Base", "NamedObject", &object, 0);
    builder.Transfer(object.m_Name, "m_Name", kMetaBaseField);
    builder.CloseNode();

    EXPECT_EQ(root.m_Type, "NamedObject");
    EXPECT_EQ(root.m_ByteSize, -1);
    EXPECT_EQ(root.m_MetaFlag, 0x8000u);
    EXPECT_EQ(root.m_Index, 0);
    EXPECT_EQ(root.m_ByteOffset, 0);
    const TypeTree& name = root.m_Children.front();
    EXPECT_EQ(name.m_Type, "string");
    EXPECT_EQ(name.m_MetaFlag, 0x8001u);
    EXPECT_EQ(name.m_Index, 1);
    const TypeTree& array = name.m_Children.front();
    EXPECT_EQ(array.m_Type, "Array");
    EXPECT_EQ(array.m_IsArray, 1);
    EXPECT_EQ(array.m_ByteSize, -1);
    EXPECT_EQ(array.m_MetaFlag, 0x4001u);
    EXPECT_EQ(array.m_Index, 2);
    ASSERT_EQ(array.m_Children.size(), 2u);
    EXPECT_EQ(array.m_Children.front().m_Name, "size");
    EXPECT_EQ(array.m_Children.front().m_ByteSize, 4);
    EXPECT_EQ(array.m_Children.front().m_MetaFlag, 0x1u);
    EXPECT_EQ(array.m_Children.back().m_Type, "char");
    EXPECT_EQ(array.m_Children.back().m_ByteSize, 1);
    EXPECT_EQ(array.m_Children.back().m_Index, 4);
}

TEST(TypeTreeBuilder, OffsetsReferencesAndSizes)
{
    Sample object;
    TypeTree root;
    TypeTreeBuilder builder(root, 0, &object, sizeof(object));
    builder.OpenNode("Base", "Sample", &object, 0);
    object.Transfer(builder);
    int32_t outside = 0;
    builder.Transfer(outside, "outside");
    builder.CloseNode();

    const TypeTree* count = FindTypeTreeNodeByPath(root, "m_Count");
    ASSERT_TRUE(count);
    EXPECT_EQ(count->m_ByteOffset, int32_t(reinterpret_cast<uint8_t*>(&object.m_Count) - reinterpret_cast<uint8_t*>(&object)));
    EXPECT_EQ(FindTypeTreeNodeByPath(root, "outside")->m_ByteOffset, -1);
    const TypeTree* enabled = FindTypeTreeNodeByPath(root, "m_Enabled");
    EXPECT_EQ(enabled->m_MetaFlag, 0x101u | kAlignBytesFlag);
    const TypeTree* owner = FindTypeTreeNodeByPath(root, "m_Owner");
    EXPECT_EQ(owner->m_Type, "PPtr<Thing>");
    EXPECT_EQ(owner->m_ByteSize, 8);
    EXPECT_EQ(FindTypeTreeNodeByPath(root, "m_Owner.m_PathID")->m_ByteSize, 4);
    const TypeTree* point = FindTypeTreeNodeByPath(root, "m_Points.Array.data");
    ASSERT_TRUE(point);
    EXPECT_EQ(point->m_Type, "Point");
    EXPECT_EQ(point->m_ByteSize, 8);
    EXPECT_EQ(FindTypeTreeNodeByPath(root, "m_Table.Array.data")->m_Type, "pair");
    EXPECT_EQ(FindTypeTreeNodeByPath(root, "m_Points")->m_ByteSize, -1);
}

TEST(ReferenceRemapTransfer, VisitsReferencesWithFlags)
{
    struct Recorder : GenerateIDFunctor
    {
        std::vector<std::pair<int32_t, uint32_t>> seen;
        int32_t GenerateInstanceID(int32_t id, uint32_t flags) override
        {
            seen.push_back({id, flags});
            return id + 100;
        }
    } recorder;
    Sample s;
    s.m_Refs = {{2}, {4}};
    s.m_Owner.id = 6;
    for (bool readBack : {false, true})
    {
        recorder.seen.clear();
        ReferenceRemapTransfer remap(0, readBack);
        remap.SetGenerateIDFunctor(&recorder);
        remap.Transfer(s, "Base");
        ASSERT_EQ(recorder.seen.size(), 3u);
        EXPECT_EQ(recorder.seen[0].second, uint32_t(kMetaStrongReference));
        EXPECT_EQ(recorder.seen[2].second, uint32_t(kMetaStructuralLink));
        EXPECT_EQ(remap.GetMetaFlags(), 0u);
    }
    // Only the pass with readBack changed the fields.
    EXPECT_EQ(s.m_Refs[0].id, 102);
    EXPECT_EQ(s.m_Owner.id, 106);
}
