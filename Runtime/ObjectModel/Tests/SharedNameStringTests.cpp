/*
 * Checks the name string that either points into a table of common texts or shares a private,
 * reference-counted block, and then its use as the name of an object. Assign chooses between the
 * two forms by looking at the text, copying adds a reference, and Release drops one and leaves an
 * empty name. The tests compare addresses as well as texts, since sharing shows only in the
 * pointer. The last two tests take a name through an object's setter and through a write, a read
 * and a type tree.
 */
#include "ObjectTestClasses.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/SharedNameString.h"

#include "Transfer/Cache/MemoryCache.h"
#include "Transfer/Transfer.h"

#include <memory>
#include <vector>

using SharedNames = ObjectRuntimeTest;

TEST_F(SharedNames, CommonTextsShareTheTableEntry)
{
    ASSERT_EQ(GetCommonStringCount(), 2);
    EXPECT_STREQ(GetCommonString(0), "");
    EXPECT_STREQ(GetCommonString(1), "TextMesh");

    SharedNameString fresh;
    EXPECT_EQ(fresh.c_str(), GetCommonString(0));
    SharedNameString name;
    name.Assign("TextMesh", kMemBaseObject);
    EXPECT_FALSE(name.IsPrivate());
    EXPECT_EQ(name.c_str(), GetCommonString(1));
    name.Assign("", kMemBaseObject);
    EXPECT_EQ(name.c_str(), GetCommonString(0));
    name.Release();
    EXPECT_STREQ(name.c_str(), "");
}

TEST_F(SharedNames, PrivateCopiesAreCountedAndFreedOnce)
{
    SharedNameString a;
    a.Assign("Rider", kMemBaseObject);
    EXPECT_TRUE(a.IsPrivate());
    EXPECT_EQ(a.GetReferenceCount(), 1u);
    SharedNameString b(a);
    EXPECT_EQ(b.c_str(), a.c_str());
    EXPECT_EQ(a.GetReferenceCount(), 2u);
    SharedNameString& same = b;
    b = same; // self-assignment keeps the block
    EXPECT_EQ(b.GetReferenceCount(), 2u);
    EXPECT_STREQ(b.c_str(), "Rider");
    a.Release();
    EXPECT_EQ(b.GetReferenceCount(), 1u);
    EXPECT_STREQ(b.c_str(), "Rider");
    // b held the last reference to "Rider", so this gives that block up and starts a new one at
    // count 1.
    b.Assign("Bike", kMemBaseObject);
    EXPECT_STREQ(b.c_str(), "Bike");
    EXPECT_EQ(b.GetReferenceCount(), 1u);
}

// A 16-bit count would wrap at 65,536 copies and free the block while names still use it.
TEST_F(SharedNames, ReferenceCountGoesPastSixtyFiveThousand)
{
    // With the original this makes 70,001 references, which 16 bits would hold as 4,465.
    const int kCopies = 70000;
    SharedNameString original;
    original.Assign("A name shared very widely", kMemBaseObject);
    std::unique_ptr<SharedNameString[]> copies(new SharedNameString[kCopies]);
    for (int i = 0; i < kCopies; ++i)
        copies[i].Set(original);
    EXPECT_EQ(original.GetReferenceCount(), uint64_t(kCopies) + 1);

    // Drop exactly 65,536 references: the block must survive for the rest.
    for (int i = 0; i < 65536; ++i)
        copies[i].Release();
    // 70,001 less 65,536 leaves 4,465; a wrapped count would have reached 0 on the way.
    EXPECT_EQ(original.GetReferenceCount(), uint64_t(kCopies - 65536) + 1);
    EXPECT_STREQ(copies[kCopies - 1].c_str(), "A name shared very widely");
    // The original is a holder like the others: its release leaves 4,464 references, those of
    // copies[65536] and later.
    original.Release();
    EXPECT_STREQ(copies[65536].c_str(), "A name shared very widely");
    EXPECT_EQ(copies[65536].GetReferenceCount(), uint64_t(kCopies - 65536));
}

TEST_F(SharedNames, NamedObjectKeepsItsValueForTheSameText)
{
    Object* o = Object::CreateObjectOfClass(22, 0, kMemSerialization, kCreateObjectDefault);
    TestAsset* asset = static_cast<TestAsset*>(o);
    EXPECT_STREQ(asset->GetName(), "");
    asset->SetName("Wheel");
    // Kept to compare addresses: setting an equal text must leave the block, and pointers to it,
    // alone.
    const char* text = asset->GetName();
    EXPECT_TRUE(asset->GetNameString().IsPrivate());
    asset->SetName("Wheel");
    EXPECT_EQ(asset->GetName(), text) << "same text must not make a new copy";
    asset->SetName("TextMesh");
    EXPECT_FALSE(asset->GetNameString().IsPrivate());
    // Null counts as the empty text.
    asset->SetName(nullptr);
    EXPECT_STREQ(asset->GetName(), "");
    DeleteObjectNow(o);
}

TEST_F(SharedNames, NamedObjectTransfersItsNameAsAString)
{
    TestAsset* source = static_cast<TestAsset*>(Object::CreateObjectOfClass(22, 0, kMemBaseObject, kCreateObjectDefault));
    source->SetName("Handlebar");
    std::vector<uint8_t> bytes;
    {
        MemoryCacheWriter cache(bytes);
        BinaryWriteTransfer transfer(0);
        transfer.GetWriter().InitWrite(cache);
        source->TransferWrite(transfer);
        transfer.GetWriter().CompleteWriting();
    }
    // Length, the text, then padding to 4 bytes.
    const std::vector<uint8_t> expected = {9, 0, 0, 0, 'H', 'a', 'n', 'd', 'l', 'e', 'b', 'a', 'r', 0, 0, 0};
    // 4 bytes of length, 9 of text and 3 of padding make 16.
    EXPECT_EQ(bytes, expected);

    TestAsset* target = static_cast<TestAsset*>(Object::CreateObjectOfClass(22, 0, kMemSerialization, kCreateObjectDefault));
    {
        MemoryCacheReader cache(bytes);
        BinaryReadTransfer transfer(0);
        transfer.GetReader().InitRead(cache, 0, bytes.size());
        target->TransferRead(transfer);
    }
    EXPECT_STREQ(target->GetName(), "Handlebar");
    // Equal texts in different blocks: reading builds the target's own copy and does not look for
    // the source's.
    EXPECT_NE(target->GetName(), source->GetName());

    TypeTree root;
    TypeTreeBuilder builder(root, 0, target, sizeof(TestAsset));
    target->TransferTypeTree(builder);
    EXPECT_EQ(root.m_Name, "Base");
    EXPECT_EQ(root.m_Type, "TestAsset");
    ASSERT_EQ(root.m_Children.size(), 1u);
    EXPECT_EQ(root.m_Children.front().m_Name, "m_Name");
    EXPECT_EQ(root.m_Children.front().m_Type, "string");
    EXPECT_EQ(root.m_Children.front().m_MetaFlag & kMetaBaseField, kMetaBaseField);

    DeleteObjectNow(source);
    DeleteObjectNow(target);
}
