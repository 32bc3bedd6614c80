// Search nodes: the pool's lookup by reference, its limits, and the open list's order with ties.
#include "Navigation/Tiles/NavNodes.h"

#include <gtest/gtest.h>

#include <vector>

TEST(NavNodePool, NodesByReference)
{
    NavNodePool pool(3, 2);
    ASSERT_TRUE(pool.IsValid());
    NavNode* a = pool.GetNode(0x1001);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->id, 0x1001u);
    EXPECT_EQ(a->flags, 0u);
    EXPECT_EQ(a->cost, 0.0f);
    EXPECT_EQ(a->total, 0.0f);
    EXPECT_EQ(pool.GetNode(0x1001), a);
    EXPECT_EQ(pool.GetNodeCount(), 1);
    NavNode* b = pool.GetNode(0x2002);
    NavNode* c = pool.GetNode(0x3003);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(pool.GetNodeIdx(b), 2u);
    EXPECT_EQ(pool.GetNodeAtIdx(2), b);
    EXPECT_EQ(pool.GetNodeAtIdx(0), nullptr);
    // Full: a new reference gets nothing, the known ones are still found.
    EXPECT_EQ(pool.GetNode(0x4004), nullptr);
    EXPECT_EQ(pool.GetNode(0x3003), c);
    EXPECT_EQ(pool.FindNode(0x2002), b);
    EXPECT_EQ(pool.FindNode(0x4004), nullptr);
    pool.Clear();
    EXPECT_EQ(pool.GetNodeCount(), 0);
    for (NavPolyRef ref : {0x1001u, 0x2002u, 0x3003u})
        EXPECT_EQ(pool.FindNode(ref), nullptr) << ref;
    EXPECT_EQ(pool.GetNode(0x4004), a) << "the cleared pool starts again at its first node";
}

TEST(NavNodePool, SizesTheIndicesCannotHold)
{
    struct Case
    {
        int maxNodes, hashSize;
        bool valid;
    };
    const Case cases[] = {{65534, 1, true}, {65535, 1, false}, {70000, 4, false}, {0, 4, false},
                          {16, 0, false},   {16, 6, false},    {16, 8, true}};
    for (const Case& c : cases)
    {
        NavNodePool pool(c.maxNodes, c.hashSize);
        EXPECT_EQ(pool.IsValid(), c.valid) << c.maxNodes << " " << c.hashSize;
        if (!c.valid)
        {
            EXPECT_EQ(pool.GetNode(1), nullptr);
            EXPECT_EQ(pool.FindNode(1), nullptr);
        }
    }
    // Every node of the largest pool is reachable.
    NavNodePool large(65534, 1024);
    for (uint32_t i = 1; i <= 65534; ++i)
        ASSERT_NE(large.GetNode(i * 7919u), nullptr) << i;
    EXPECT_EQ(large.GetNode(1), nullptr);
    EXPECT_EQ(large.FindNode(65534u * 7919u)->id, 65534u * 7919u);
}

TEST(NavNodeQueue, SmallestTotalFirstAndTiesInHeapOrder)
{
    std::vector<NavNode> nodes(5);
    const char names[] = "ABCDE";
    const float totals[] = {1, 1, 0.5f, 1, 2};
    for (int i = 0; i < 5; ++i)
    {
        nodes[i] = NavNode{};
        nodes[i].total = totals[i];
        nodes[i].id = NavPolyRef(i);
    }
    NavNodeQueue queue(8);
    // A pushed node of an equal total does not pass the one at the top.
    queue.Push(&nodes[0]);
    queue.Push(&nodes[1]);
    EXPECT_EQ(queue.Top(), &nodes[0]);
    queue.Push(&nodes[2]);
    queue.Push(&nodes[3]);
    queue.Push(&nodes[4]);
    // Worked by hand through the heap: C; then of the equal ones B, D, A as the heap holds them.
    std::string order;
    while (!queue.Empty())
        order += names[queue.Pop()->id];
    EXPECT_EQ(order, "CBDAE");
    EXPECT_EQ(queue.Pop(), nullptr);

    // A node whose total drops moves up.
    queue.Push(&nodes[0]);
    queue.Push(&nodes[4]);
    queue.Push(&nodes[1]);
    nodes[4].total = 0.1f;
    queue.Modify(&nodes[4]);
    EXPECT_EQ(queue.Pop(), &nodes[4]);
    queue.Clear();
    EXPECT_TRUE(queue.Empty());
}

TEST(NavNodeQueue, FullQueueRefusesMore)
{
    NavNode a{}, b{};
    NavNodeQueue queue(1);
    EXPECT_TRUE(queue.Push(&a));
    EXPECT_FALSE(queue.Push(&b));
    EXPECT_EQ(queue.GetSize(), 1);
}
