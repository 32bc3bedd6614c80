/*
 * Tests a hash map from int keys to pointers that keeps its entries in a power-of-two array of
 * buckets. Two key values are reserved as markers for empty and erased buckets. Making room and
 * inserting are separate steps: ResizeDelta grows, shrinks or clears the table, and InsertNoResize
 * then places the entry. Erasing only leaves a marker, so the table changes size at the next
 * ResizeDelta. The last test compares the map with std::unordered_map over a long random run.
 */
#include "ObjectModel/IntPointerHashMap.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>

namespace
{
// These two values mark buckets, so they can never be used as keys.
const int kEmpty = -1;
const int kDeleted = -2;

IntPointerHashMap MakeMap()
{
    return IntPointerHashMap(kEmpty, kDeleted, true, 0, kMemSTL);
}

void* Value(intptr_t v)
{
    // Numbers stand in for pointers and are never dereferenced. Value(0) is null, which is also
    // what Lookup gives for an absent key.
    return reinterpret_cast<void*>(v);
}

void Insert(IntPointerHashMap& map, int key, intptr_t value)
{
    // Room has to be made first, since InsertNoResize does not grow the table.
    map.ResizeDelta(1);
    map.InsertNoResize(key, Value(value), nullptr);
}
}

TEST(IntPointerHashMap, StartsWithPowerOfTwoBucketsAtLeastExpected)
{
    EXPECT_EQ(IntPointerHashMap(kEmpty, kDeleted, true, 0, kMemSTL).BucketCount(), 32u);
    EXPECT_EQ(IntPointerHashMap(kEmpty, kDeleted, true, 33, kMemSTL).BucketCount(), 64u);
    EXPECT_EQ(IntPointerHashMap(kEmpty, kDeleted, true, 131072, kMemSTL).BucketCount(), 131072u);
}

TEST(IntPointerHashMap, EmptyMapFindsNothing)
{
    IntPointerHashMap map = MakeMap();
    EXPECT_TRUE(map.Find(5) == map.end());
    EXPECT_TRUE(map.begin() == map.end());
    EXPECT_EQ(map.Lookup(5), nullptr);
    EXPECT_EQ(map.Erase(5), 0u);
}

TEST(IntPointerHashMap, GrowsOnTheSeventeenthEntryOfThirtyTwoBuckets)
{
    IntPointerHashMap map = MakeMap();
    // Sixteen entries are exactly half of 32 buckets and still fit. Asking for one more passes
    // half and doubles the table.
    for (int i = 0; i < 16; ++i)
        Insert(map, i * 2, i + 1);
    EXPECT_EQ(map.BucketCount(), 32u);
    EXPECT_TRUE(map.ResizeDelta(1));
    EXPECT_EQ(map.BucketCount(), 64u);
    map.InsertNoResize(100, Value(100), nullptr);
    EXPECT_EQ(map.size(), 17u);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(map.Lookup(i * 2), Value(i + 1));
}

TEST(IntPointerHashMap, InsertingAnExistingKeyKeepsTheOldValue)
{
    IntPointerHashMap map = MakeMap();
    Insert(map, 7, 1);
    // Starts as true so that the check proves the call wrote false.
    bool inserted = true;
    map.ResizeDelta(1);
    IntPointerHashMap::iterator it = map.InsertNoResize(7, Value(2), &inserted);
    EXPECT_FALSE(inserted);
    EXPECT_EQ(it->value, Value(1));
    EXPECT_EQ(map.Lookup(7), Value(1));
    EXPECT_EQ(map.size(), 1u);
}

TEST(IntPointerHashMap, ErasedBucketIsReusedByTheNextInsertOnItsPath)
{
    IntPointerHashMap map = MakeMap();
    Insert(map, 42, 1);
    // The bucket number is kept to show that a later insert of the same key lands in the same
    // place.
    const int bucket = map.FindPosition(42).found;
    ASSERT_GE(bucket, 0);
    EXPECT_EQ(map.Erase(42), 1u);
    EXPECT_EQ(map.DeletedCount(), 1u);
    EXPECT_EQ(map.Lookup(42), nullptr);
    EXPECT_EQ(map.FindPosition(42).insert, bucket);

    bool inserted = false;
    map.InsertNoResize(42, Value(9), &inserted);
    EXPECT_TRUE(inserted);
    // Reusing the erased bucket also takes its marker out of the count.
    EXPECT_EQ(map.DeletedCount(), 0u);
    EXPECT_EQ(map.FindPosition(42).found, bucket);
    EXPECT_EQ(map.Lookup(42), Value(9));
}

TEST(IntPointerHashMap, ManyErasuresShrinkBeforeTheNextInsertNotBelowThirtyTwo)
{
    IntPointerHashMap map = MakeMap();
    for (int i = 0; i < 1000; ++i)
        Insert(map, i, i + 1);
    // At most half the buckets may be used: 1024 would hold 512 entries, so 1000 need 2048.
    EXPECT_EQ(map.BucketCount(), 2048u);
    for (int i = 0; i < 995; ++i)
        EXPECT_EQ(map.Erase(i), 1u);
    EXPECT_EQ(map.BucketCount(), 2048u) << "removal alone never shrinks";
    // Five entries are left and this makes six, which fit in the minimum of 32. The rebuild also
    // drops all the markers.
    Insert(map, 5000, 1);
    EXPECT_EQ(map.BucketCount(), 32u);
    EXPECT_EQ(map.DeletedCount(), 0u);
    EXPECT_EQ(map.size(), 6u);
    for (int i = 995; i < 1000; ++i)
        EXPECT_EQ(map.Lookup(i), Value(i + 1));
}

TEST(IntPointerHashMap, AMapKeptAtItsHighWaterClearsMarkersInsteadOfShrinking)
{
    IntPointerHashMap map = MakeMap();
    map.KeepHighWaterBuckets();
    for (int i = 0; i < 1000; ++i)
        Insert(map, i, i + 1);
    EXPECT_EQ(map.BucketCount(), 2048u);
    // Everything removed: the next insert empties the buckets in place.
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(map.Erase(i), 1u);
    Insert(map, 5000, 1);
    EXPECT_EQ(map.BucketCount(), 2048u);
    EXPECT_EQ(map.DeletedCount(), 0u);
    EXPECT_EQ(map.size(), 1u);
    EXPECT_EQ(map.Lookup(5000), Value(1));
    EXPECT_EQ(map.Lookup(3), nullptr);
    // Most removed, some left: rebuilt at the same size, the survivors still found.
    for (int i = 0; i < 600; ++i)
        Insert(map, 10000 + i, i);
    for (int i = 0; i < 590; ++i)
        EXPECT_EQ(map.Erase(10000 + i), 1u);
    Insert(map, 7, 7);
    EXPECT_EQ(map.BucketCount(), 2048u);
    EXPECT_EQ(map.DeletedCount(), 0u);
    // Ten survivors of the 600, plus keys 5000 and 7.
    EXPECT_EQ(map.size(), 12u);
    for (int i = 590; i < 600; ++i)
        EXPECT_EQ(map.Lookup(10000 + i), Value(i));
    EXPECT_EQ(map.Lookup(10000), nullptr);
    EXPECT_EQ(map.Lookup(5000), Value(1));
    // Growing past the mark raises it.
    for (int i = 0; i < 2000; ++i)
        Insert(map, 20000 + i, i);
    // 2000 new entries on top of 12 make 2012, over the 1024 that 2048 buckets may hold but within
    // the 2048 allowed in 4096.
    EXPECT_EQ(map.BucketCount(), 4096u);
    for (int i = 0; i < 2000; ++i)
        map.Erase(20000 + i);
    Insert(map, 8, 8);
    EXPECT_EQ(map.BucketCount(), 4096u);
}

TEST(IntPointerHashMap, IterationVisitsEveryLiveEntryOnce)
{
    IntPointerHashMap map = MakeMap();
    for (int i = 0; i < 50; ++i)
        Insert(map, i * 10, i);
    for (int i = 0; i < 50; i += 2)
        map.Erase(i * 10);
    int visited = 0;
    long sum = 0;
    for (IntPointerHashMap::iterator it = map.begin(); it != map.end(); ++it)
    {
        EXPECT_NE(it->key, kEmpty);
        EXPECT_NE(it->key, kDeleted);
        ++visited;
        sum += reinterpret_cast<intptr_t>(it->value);
    }
    EXPECT_EQ(visited, 25);
    EXPECT_EQ(sum, 25 * 25); // odd numbers 1..49
}

// Random inserts and erasures against a reference map, across many grow and shrink cycles.
TEST(IntPointerHashMap, MatchesAReferenceMapUnderRandomUseOfBothErasures)
{
    IntPointerHashMap map = MakeMap();
    std::unordered_map<int, intptr_t> reference;
    // A fixed seed gives the same sequence on every run, so a failure can be repeated.
    std::mt19937 random(1234);
    for (int step = 0; step < 200000; ++step)
    {
        // Phases that favour inserts, then erasures, so the table grows and shrinks.
        const bool favourInsert = (step / 20000) % 2 == 0;
        // Negative and positive keys, never the two markers.
        int key = static_cast<int>(random() % 5000) * 2 - 3000;
        if (key == kDeleted)
            key = 7;
        // True for three steps in four while inserts are favoured, and for one in four otherwise.
        if ((random() % 4 != 0) == favourInsert)
        {
            bool inserted = false;
            map.ResizeDelta(1);
            map.InsertNoResize(key, Value(step), &inserted);
            // emplace also keeps the old value when the key exists, so both maps must agree on
            // whether anything was added.
            EXPECT_EQ(inserted, reference.emplace(key, step).second);
        }
        else if (random() % 2 == 0)
        {
            ASSERT_EQ(map.Erase(key), reference.erase(key));
        }
        else
        {
            // Only the entry holding the value goes: a wrong value, or an absent key, removes nothing.
            const auto it = reference.find(key);
            // Stored values are step numbers, zero or more, so the negative -step - 1 never
            // matches one.
            const intptr_t value = it != reference.end() && random() % 2 == 0 ? it->second : -step - 1;
            const size_t expected = it != reference.end() && it->second == value ? 1 : 0;
            if (expected != 0)
                reference.erase(it);
            ASSERT_EQ(map.EraseIfValue(key, Value(value)), expected);
        }
        ASSERT_EQ(map.size(), reference.size());
        // Erased buckets count as used here, because a probe has to walk past them. At least half
        // the buckets therefore stay empty, and a search for an absent key can end.
        ASSERT_LE(map.size() + map.DeletedCount(), map.BucketCount() / 2);
    }
    for (const auto& [key, value] : reference)
        ASSERT_EQ(map.Lookup(key), Value(value));
}
