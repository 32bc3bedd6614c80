/*
 * Checks that an event record owns its command name and that the queue keeps order while storing
 * records in blocks. Events are numbered through their mouse x, so each pop can be matched to its
 * push. Most tests use a local queue; the last one works on the process-wide queue and cleans it
 * up at the end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "IMGUI/GUIEvent.h"
#include "IMGUI/GUIEventQueue.h"

namespace
{
// The y is twice the x, so one number fixes both: x 3 gives the y of 6 checked after a copy.
GUIEvent MouseDown(int button, float x, const char* command = nullptr)
{
    GUIEvent e;
    e.m_Type = GUIEvent::kMouseDown;
    e.m_Button = button;
    e.m_MousePosition = {x, 2 * x};
    e.m_ClickCount = 1;
    e.SetCommandName(command);
    return e;
}
}

TEST(GUIEvent, FreshRecordIsIgnoredWithZeroFieldsAndNoName)
{
    GUIEvent e;
    EXPECT_EQ(GUIEvent::kIgnore, e.m_Type);
    EXPECT_EQ(0, e.m_Button);
    EXPECT_EQ(0, e.m_ClickCount);
    EXPECT_EQ(0.0f, e.m_Pressure);
    EXPECT_EQ(0, e.m_Character);
    EXPECT_EQ(nullptr, e.GetCommandName());
}

TEST(GUIEvent, CopiesOwnTheirCommandNames)
{
    auto source = std::make_unique<GUIEvent>(MouseDown(1, 3, "Copy"));
    GUIEvent copy(*source);
    GUIEvent assigned;
    // An existing name makes the assignment replace one rather than fill an empty field.
    assigned.SetCommandName("Old");
    assigned = *source;
    // These compare addresses, not text: equal pointers would mean two records sharing one string.
    EXPECT_NE(source->GetCommandName(), copy.GetCommandName());
    EXPECT_NE(source->GetCommandName(), assigned.GetCommandName());
    source->SetCommandName("Paste");
    EXPECT_STREQ("Copy", copy.GetCommandName());
    // With the source destroyed, a name borrowed from it would now dangle.
    source.reset();
    EXPECT_STREQ("Copy", copy.GetCommandName());
    EXPECT_STREQ("Copy", assigned.GetCommandName());
    EXPECT_EQ(1, assigned.m_Button);
    EXPECT_EQ(6.0f, assigned.m_MousePosition.y);

    // Assigning a record to itself, or its own name, keeps it.
    GUIEvent& self = assigned;
    // Both calls hand the record memory it already owns, so freeing the old name before copying
    // the new one would lose it.
    assigned = self;
    assigned.SetCommandName(assigned.GetCommandName());
    EXPECT_STREQ("Copy", assigned.GetCommandName());
    assigned.SetCommandName(nullptr);
    EXPECT_EQ(nullptr, assigned.GetCommandName());
}

TEST(GUIEventQueue, PopOnEmptyLeavesTheRecordAlone)
{
    GUIEventQueue queue;
    GUIEvent out = MouseDown(1, 7, "Keep");
    EXPECT_FALSE(queue.Pop(out));
    EXPECT_EQ(GUIEvent::kMouseDown, out.m_Type);
    EXPECT_STREQ("Keep", out.GetCommandName());
}

TEST(GUIEventQueue, IgnoredEventsAreDropped)
{
    GUIEventQueue queue;
    queue.Push(GUIEvent());
    EXPECT_EQ(0, queue.GetCount());
    // An event already used still counts as an event; only the ignored type is refused.
    GUIEvent used = MouseDown(0, 1);
    used.m_Type = GUIEvent::kUsed;
    queue.Push(used);
    EXPECT_EQ(1, queue.GetCount());
}

TEST(GUIEventQueue, FirstInFirstOutAcrossBlocksWithoutMovingRecords)
{
    GUIEventQueue queue;
    // Three full blocks and 4 records more, hence the 4 blocks expected below.
    const int total = 3 * GUIEventQueue::kBlockSize + 4;
    queue.Push(MouseDown(0, 0, "n0"));
    // This address is held across all later pushes, which works only if growth adds blocks instead
    // of reallocating the stored records.
    const GUIEvent* first = &queue.GetEvent(0);
    for (int i = 1; i < total; ++i)
        queue.Push(MouseDown(0, float(i), ("n" + std::to_string(i)).c_str()));
    EXPECT_EQ(first, &queue.GetEvent(0)) << "appending moved a queued record";
    EXPECT_EQ(total, queue.GetCount());
    EXPECT_EQ(4, queue.GetBlockCount());
    EXPECT_EQ(float(total - 1), queue.GetEvent(total - 1).m_MousePosition.x);

    // Interleave pops and pushes: order holds and used-up blocks are given back.
    GUIEvent out;
    for (int i = 0; i < total; ++i)
    {
        ASSERT_TRUE(queue.Pop(out));
        EXPECT_EQ(float(i), out.m_MousePosition.x);
        EXPECT_STREQ(("n" + std::to_string(i)).c_str(), out.GetCommandName());
        // Pushed after the sixth pop, this event joins the tail and comes out only after the
        // original records, as the pop after the loop shows.
        if (i == 5)
            queue.Push(MouseDown(1, 1000));
    }
    ASSERT_TRUE(queue.Pop(out));
    EXPECT_EQ(1000.0f, out.m_MousePosition.x);
    EXPECT_FALSE(queue.Pop(out));
    // A drained queue keeps one block.
    EXPECT_EQ(1, queue.GetBlockCount());
}

TEST(GUIEventQueue, ClearFreesEverythingButOneBlock)
{
    GUIEventQueue queue;
    // Fills two blocks and starts a third; the pop below then moves the front off the first slot
    // before Clear.
    for (int i = 0; i < 2 * GUIEventQueue::kBlockSize + 1; ++i)
        queue.Push(MouseDown(0, float(i), "named"));
    GUIEvent out;
    queue.Pop(out);
    queue.Clear();
    EXPECT_EQ(0, queue.GetCount());
    EXPECT_EQ(1, queue.GetBlockCount());
    EXPECT_FALSE(queue.Pop(out));
    // Clearing must also reset the read and write positions, or this event would not be the next
    // one out.
    queue.Push(MouseDown(0, 42));
    ASSERT_TRUE(queue.Pop(out));
    EXPECT_EQ(42.0f, out.m_MousePosition.x);
}

TEST(GUIEventQueue, TheProcessQueueIsMadeOnFirstUseAndCleared)
{
    GetGUIEventQueue().Push(MouseDown(0, 1));
    EXPECT_EQ(1, GetGUIEventQueue().GetCount());
    ClearGUIEventQueue();
    EXPECT_EQ(0, GetGUIEventQueue().GetCount());
    CleanupGUIEventQueue();
    // Asking again after the cleanup yields an empty, usable queue, so a second cleanup follows to
    // release that one too.
    EXPECT_EQ(0, GetGUIEventQueue().GetCount());
    CleanupGUIEventQueue();
}
