#include "ObjectTestClasses.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/SharedNameString.h"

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
    b = b; // self-assignment keeps the block
    EXPECT_EQ(b.GetReferenceCount(), 2u);
    EXPECT_STREQ(b.c_str(), "Rider");
    a.Release();
    EXPECT_EQ(b.GetReferenceCount(), 1u);
    EXPECT_STREQ(b.c_str(), "Rider");
    b.Assign("Bike", kMemBaseObject);
    EXPECT_STREQ(b.c_str(), "Bike");
    EXPECT_EQ(b.GetReferenceCount(), 1u);
}

// A 16-bit count would wrap at 65,536 copies and free the block while names still use it.
TEST_F(SharedNames, ReferenceCountGoesPastSixtyFiveThousand)
{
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
    EXPECT_EQ(original.GetReferenceCount(), uint64_t(kCopies - 65536) + 1);
    EXPECT_STREQ(copies[kCopies - 1].c_str(), "A name shared very widely");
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
    const char* text = asset->GetName();
    EXPECT_TRUE(asset->GetNameString().IsPrivate());
    asset->SetName("Wheel");
    EXPECT_EQ(asset->GetName(), text) << "same text must not make a new copy";
    asset->SetName("TextMesh");
    EXPECT_FALSE(asset->GetNameString().IsPrivate());
    asset->SetName(nullptr);
    EXPECT_STREQ(asset->GetName(), "");
    DeleteObjectNow(o);
}
