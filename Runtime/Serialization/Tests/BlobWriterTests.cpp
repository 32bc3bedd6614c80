/*
 * Builds small linked structs, writes them with a BlobWriter and checks the bytes: total size,
 * link offsets, zeroed padding and a frame depth back at zero. The finished blob is then copied to
 * aligned memory and read through its own links, without any parsing step. Each struct's Transfer
 * method names the fields the writer visits, in order.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "Serialization/Blob/BlobWriter.h"

namespace
{
struct ValueAndLink
{
    int32_t value = 0;
    OffsetPtr<int32_t> link;

    template<class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(value, "value");
        transfer.Transfer(link, "link");
    }
};

struct alignas(16) Float4
{
    float v[4];
};
} // namespace

// A specialization has to stand in a namespace that encloses the template, so the unnamed
// namespace closes here and opens again below.
template<>
struct BlobPlainValue<Float4>
{
    static constexpr bool value = true;
};

namespace
{
struct alignas(16) Constants
{
    Float4 a, b, c;

    template<class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(a, "a");
        transfer.Transfer(b, "b");
        transfer.Transfer(c, "c");
    }
};

struct RootLink
{
    OffsetPtr<Constants> constants;

    template<class T>
    void Transfer(T& transfer) { transfer.Transfer(constants, "constants"); }
};

struct Node
{
    int32_t id = 0;
    uint32_t childCount = 0;
    OffsetPtr<Node> children;
    OffsetPtr<ValueAndLink> first;
    OffsetPtr<ValueAndLink> second;

    template<class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(id, "id");
        transfer.Transfer(childCount, "childCount");
        // The count tells how many nodes the link leads to, so it has to match the array that was
        // set.
        transfer.TransferArray(children, childCount, "children");
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};

// Copied out because a link can sit at an address that is not a multiple of 8, such as place 4 in
// the first test.
int64_t OffsetAt(const dynamic_array<uint8_t>& blob, size_t place)
{
    int64_t offset;
    std::memcpy(&offset, blob.data() + place, 8);
    return offset;
}

// The blob is used in place from a 16-byte aligned copy, as its owner does.
template<class T>
T* PlaceBlob(const dynamic_array<uint8_t>& blob, void*& memory)
{
    // aligned_alloc is given a multiple of the alignment, so a 12-byte blob takes 16. The caller
    // frees the memory; the root is at its start.
    memory = std::aligned_alloc(16, (blob.size() + 15) & ~size_t(15));
    std::memcpy(memory, blob.data(), blob.size());
    return static_cast<T*>(memory);
}
} // namespace

TEST(BlobWriter, ValueAndNullLinkMakeTwelveBytes)
{
    ValueAndLink root;
    root.value = 0x01020304;
    dynamic_array<uint8_t> blob;
    BlobWriter writer(blob);
    writer.Transfer(root, "Base");
    // 4 bytes of value and 8 of link, with no padding between them.
    ASSERT_EQ(12u, blob.size());
    int32_t value;
    std::memcpy(&value, blob.data(), 4);
    EXPECT_EQ(0x01020304, value);
    EXPECT_EQ(0, OffsetAt(blob, 4));
    EXPECT_EQ(0u, writer.GetFrameDepth());
}

TEST(BlobWriter, AlignedTargetFollowsTheRoot)
{
    Constants constants;
    for (int i = 0; i < 12; ++i)
        (&constants.a)[i / 4].v[i % 4] = float(i);
    RootLink root;
    root.constants.Set(&constants);

    dynamic_array<uint8_t> blob;
    BlobWriter writer(blob);
    writer.Transfer(root, "Base");
    // The 8-byte link is padded to 16 because the target needs that alignment; three vectors of 16
    // bytes follow, 16 + 48 = 64.
    ASSERT_EQ(64u, blob.size());
    EXPECT_EQ(16, OffsetAt(blob, 0));
    for (int i = 8; i < 16; ++i)
        EXPECT_EQ(0, blob[i]) << i;

    void* memory = nullptr;
    RootLink* placed = PlaceBlob<RootLink>(blob, memory);
    EXPECT_EQ(11.0f, placed->constants->c.v[3]);
    std::free(memory);
}

TEST(BlobWriter, GraphWorksInPlaceAndSharedTargetsAreCopied)
{
    int32_t shared = 77;
    ValueAndLink leaf;
    leaf.value = 5;
    leaf.link.Set(&shared);
    Node children[2];
    children[0].id = 10;
    children[1].id = 11;
    children[1].first.Set(&leaf);
    Node root;
    root.id = 1;
    root.childCount = 2;
    root.children.Set(children);
    root.first.Set(&leaf);
    root.second.Set(&leaf);

    dynamic_array<uint8_t> blob;
    BlobWriter writer(blob);
    writer.Transfer(root, "Base");
    EXPECT_EQ(0u, writer.GetFrameDepth());

    void* memory = nullptr;
    Node* placed = PlaceBlob<Node>(blob, memory);
    ASSERT_EQ(2u, placed->childCount);
    EXPECT_EQ(10, placed->children[0].id);
    EXPECT_TRUE(placed->children[0].first.IsNull());
    EXPECT_EQ(77, *placed->children[1].first->link);
    EXPECT_EQ(5, placed->first->value);
    EXPECT_EQ(77, *placed->second->link);
    // Two links to one target give two copies, all inside the blob.
    EXPECT_NE(placed->first.Get(), placed->second.Get());
    // The values alone would also match if a link still led to the source objects, which are alive
    // here; the address range rules that out.
    const char* begin = static_cast<const char*>(memory);
    for (const void* p : {(const void*)placed->first.Get(), (const void*)placed->second.Get(),
                          (const void*)placed->children[1].first->link.Get()})
    {
        EXPECT_GE(static_cast<const char*>(p), begin);
        EXPECT_LT(static_cast<const char*>(p), begin + blob.size());
    }
    std::free(memory);
}
