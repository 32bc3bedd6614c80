#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IMGUI/GUIEventQueue.h"
#include "TestSupport/RecordingGUIClient.h"
#include "IMGUI/GUIManager.h"
#include "IMGUI/ObjectGUIState.h"
#include "ObjectModel/PlayerLoopSteps.h"
#include "Player/PlayerLoop.h"
#include "Scene/BehaviourManager.h"

namespace
{
GUIEvent QueuedEvent(int type, float x = 10, float y = 10, uint16_t character = 0, int modifiers = 0)
{
    GUIEvent e;
    e.m_Type = type;
    e.m_MousePosition = {x, y};
    e.m_Character = character;
    e.m_Modifiers = modifiers;
    e.m_ClickCount = 1;
    e.m_Pressure = 1;
    return e;
}

GUIClientNode* s_Dialog = nullptr;

// The engine's GUI manager and the player loop's behaviour managers; each frame queues its
// events as the touch feed does and runs the real player loop, which reaches the manager's input
// and repaint steps.
class GUIManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_GUIJournal.clear();
        GetGUIEternalState() = GUIEternalState();
        CreateBehaviourManagers();
        GUIManager::Create();
        SetPlayerLoopStep(kStepGUIEventQueueClear, ClearGUIEventQueue);
        ClearGUIEventQueue();
    }
    void TearDown() override
    {
        GUIManager::SetUserAuthorizationDialog(nullptr);
        GUIManager::Destroy();
        ClearPlayerLoopSteps();
        ClearGUIEventQueue();
        DestroyBehaviourManagers();
        GetPlayerState() = PlayerState();
    }

    std::string Frame(const std::vector<GUIEvent>& events)
    {
        for (const GUIEvent& e : events)
            GetGUIEventQueue().Push(e);
        EXPECT_TRUE(PlayerLoop(false, true, nullptr));
        EXPECT_EQ(0, GetGUIEventQueue().GetCount()) << "the frame's end empties the queue";
        return TakeGUIJournal();
    }
};
} // namespace

TEST_F(GUIManagerTest, ClientsWithoutLayoutRunFirstAndNeverSeeLayout)
{
    RecordingGUIClient layoutClient("L", true), direct("N", false);
    GetGUIManager().AddClient(layoutClient);
    GetGUIManager().AddClient(direct);
    // Moves are never dispatched; every other event is, in queue order, then one repaint.
    EXPECT_EQ("N:0n L:8 L:0 N:3n L:8 L:3 N:7n L:8 L:7",
              Frame({QueuedEvent(GUIEvent::kMouseDown), QueuedEvent(GUIEvent::kMouseMove), QueuedEvent(GUIEvent::kMouseDrag, 40, 50)}));
    // The repaint is made from the newest event of the frame.
    EXPECT_EQ(GUIEvent::kMouseDrag, GetGUIManager().GetLastEvent().m_Type);
    EXPECT_FLOAT_EQ(40, GetGUIManager().GetLastEvent().m_MousePosition.x);
    // Without events the repaint reuses the last one.
    EXPECT_EQ("N:7n L:8 L:7", Frame({}));
    // A used event goes no further.
    direct.m_Uses = GUIEvent::kMouseDown;
    EXPECT_EQ("N:0n L:8 N:7n L:8 L:7", Frame({QueuedEvent(GUIEvent::kMouseDown)})) << "layout still runs";
    // The player loop reads the flag between the input pass and the repaint, which resets it.
    EXPECT_FALSE(GetGUIManager().GetMouseUsed());
    GetGUIEventQueue().Push(QueuedEvent(GUIEvent::kMouseDown));
    GetGUIManager().ProcessInputEvents();
    TakeGUIJournal();
    EXPECT_TRUE(GetGUIManager().GetMouseUsed()) << "the GUI used the mouse down";
    ClearGUIEventQueue();
    // A client that leaves the list is not called again.
    direct.RemoveFromList();
    EXPECT_EQ("L:8 L:7", Frame({}));
    EXPECT_FALSE(GetGUIManager().GetMouseUsed());
}

TEST_F(GUIManagerTest, DepthOrdersInputFrontFirstAndRepaintBackToFront)
{
    RecordingGUIClient deep("A", true, 2), front("B", true, 0), middle("C", true, 2);
    GetGUIManager().AddClient(deep);
    GetGUIManager().AddClient(front);
    GetGUIManager().AddClient(middle);
    // Layout in list order; input from the lowest depth (equal depths keep list order); repaint
    // from the highest, so the front-most is drawn last.
    EXPECT_EQ("A:8 B:8 C:8 B:0 A:0 C:0 A:8 B:8 C:8 C:7 A:7 B:7", Frame({QueuedEvent(GUIEvent::kMouseDown)}));
    front.m_Uses = GUIEvent::kMouseDown;
    EXPECT_EQ("A:8 B:8 C:8 B:0 A:8 B:8 C:8 C:7 A:7 B:7", Frame({QueuedEvent(GUIEvent::kMouseDown)})) << "the front-most used it";
}

TEST_F(GUIManagerTest, AnUnusedMouseDownClearsKeyboardFocus)
{
    RecordingGUIClient client("A", true);
    client.m_FocusOnRepaint = 42;
    GetGUIManager().AddClient(client);
    Frame({});
    EXPECT_EQ(42, GetGUIManager().GetKeyboardState().m_KeyboardControl) << "focus lives on between passes";
    client.m_FocusOnRepaint = 0;
    client.m_Uses = GUIEvent::kMouseDown;
    Frame({QueuedEvent(GUIEvent::kMouseDown)});
    EXPECT_EQ(42, GetGUIManager().GetKeyboardState().m_KeyboardControl) << "a used mouse down keeps it";
    client.m_Uses = -1;
    Frame({QueuedEvent(GUIEvent::kMouseUp)});
    EXPECT_EQ(42, GetGUIManager().GetKeyboardState().m_KeyboardControl) << "a mouse up keeps it";
    Frame({QueuedEvent(GUIEvent::kMouseDown)});
    EXPECT_EQ(0, GetGUIManager().GetKeyboardState().m_KeyboardControl);
}

TEST_F(GUIManagerTest, TabAndShiftTabMoveFocusAcrossClients)
{
    RecordingGUIClient first("A", true, 0), second("B", true, 1), none("C", true, 2);
    first.m_Controls = 2;
    second.m_Controls = 2;
    GetGUIManager().AddClient(none);
    GetGUIManager().AddClient(second);
    GetGUIManager().AddClient(first);
    Frame({});
    const int a0 = first.m_IDs[0], a1 = first.m_IDs[1], b0 = second.m_IDs[0], b1 = second.m_IDs[1];
    const GUIEvent tab = QueuedEvent(GUIEvent::kKeyDown, 0, 0, 9), backTab = QueuedEvent(GUIEvent::kKeyDown, 0, 0, 25, 1);
    auto focus = [] { return GetGUIManager().GetKeyboardState().m_KeyboardControl; };
    // Records in depth order: A (0), B (1), C (2, no focusable control).
    Frame({tab});
    EXPECT_EQ(a0, focus()) << "nothing focused: the first control of the first record";
    Frame({tab});
    EXPECT_EQ(a1, focus());
    Frame({tab});
    EXPECT_EQ(b0, focus()) << "past the end of a record: the next record's first";
    Frame({tab});
    EXPECT_EQ(b1, focus());
    Frame({tab});
    EXPECT_EQ(a0, focus()) << "wraps over the record without controls";
    Frame({backTab});
    EXPECT_EQ(b1, focus()) << "shift-Tab from the first control: the last of the record before, wrapping";
    Frame({backTab});
    EXPECT_EQ(b0, focus());
    Frame({QueuedEvent(GUIEvent::kMouseDown)});
    Frame({backTab});
    EXPECT_EQ(b1, focus()) << "nothing focused: the last control of the last record that has one";
}

TEST_F(GUIManagerTest, KeyboardFocusSearchOverRecords)
{
    auto record = [](int first, int last, int previous, int next, bool has) {
        GUIKeyboardNavigation r;
        r.m_FirstKeyboardControl = first;
        r.m_LastKeyboardControl = last;
        r.m_PreviousKeyboardControl = previous;
        r.m_NextKeyboardControl = next;
        r.m_HasKeyboardControl = has;
        return r;
    };
    GUIKeyboardNavigation empty = record(-1, -1, -1, -1, false), other = record(3, 4, -1, -1, false);
    GUIKeyboardNavigation focusedAtEnd = record(5, 6, 5, -1, true);
    EXPECT_EQ(0, FindNextKeyboardControl({}, true));
    EXPECT_EQ(0, FindNextKeyboardControl({&empty, &empty}, true)) << "nothing focusable removes focus";
    EXPECT_EQ(0, FindNextKeyboardControl({&empty}, false));
    EXPECT_EQ(3, FindNextKeyboardControl({&focusedAtEnd, &empty, &other}, true));
    EXPECT_EQ(5, FindNextKeyboardControl({&focusedAtEnd, &other}, false)) << "the control before the focused one";
    GUIKeyboardNavigation focusedFirst = record(5, 6, -1, 6, true);
    EXPECT_EQ(4, FindNextKeyboardControl({&other, &focusedFirst}, false));
    EXPECT_EQ(6, FindNextKeyboardControl({&focusedFirst}, false)) << "ends with the focused record itself";
}

TEST_F(GUIManagerTest, WithoutClientsNothingRunsAndAPendingDialogTakesEveryPass)
{
    EXPECT_EQ("", Frame({QueuedEvent(GUIEvent::kMouseDown)}));
    EXPECT_FALSE(GetGUIManager().GetMouseUsed());

    RecordingGUIClient client("A", true), direct("N", false), dialog("D", true, 5);
    GetGUIManager().AddClient(client);
    GetGUIManager().AddClient(direct);
    s_Dialog = &dialog;
    GUIManager::SetUserAuthorizationDialog([] { return s_Dialog; });
    EXPECT_EQ("D:8 D:0 D:8 D:7", Frame({QueuedEvent(GUIEvent::kMouseDown)}));
    s_Dialog = nullptr;
    EXPECT_EQ("N:7n A:8 A:7", Frame({}));
}

TEST_F(GUIManagerTest, DestroyDetachesClientsAndLaterAddsMoveNodes)
{
    RecordingGUIClient a("A", true), b("B", true);
    GetGUIManager().AddClient(a);
    GetGUIManager().AddClient(b);
    GetGUIManager().AddClient(a); // moves to the end
    EXPECT_EQ("B:8 A:8 A:7 B:7", Frame({}));
    GUIManager::Destroy();
    EXPECT_FALSE(a.IsInList());
    EXPECT_FALSE(b.IsInList());
    EXPECT_EQ("", Frame({QueuedEvent(GUIEvent::kMouseDown)})) << "without the manager the steps are gone";
    GUIManager::Create();
}

// A client's GUI code may destroy another client at once (a script destroying another GUI
// behaviour's object): the pass under way passes over it from then on, in whichever part of the
// pass it happens, and the destroyed client is never called again.
TEST_F(GUIManagerTest, AClientDestroyedDuringAPassIsPassedOver)
{
    struct Case
    {
        bool killerHasLayout;
        int killAt;            // the event type during which the killer destroys its victim
        int victimDepth, bystanderDepth;
        const char* journal;   // a frame of a mouse down and the repaint
        const char* nextFrame; // a frame of the repaint alone
    };
    // List order: victim V, killer K (depth 1), bystander B. Input goes to lower depths first,
    // the repaint draws higher depths first.
    const Case cases[] = {
        {false, GUIEvent::kMouseDown, 0, 2, "K:0n B:8 B:0 K:7n B:8 B:7", "K:7n B:8 B:7"},
        {true, GUIEvent::kLayout, 0, 2, "V:8 K:8 B:8 K:0 B:0 K:8 B:8 B:7 K:7", "K:8 B:8 B:7 K:7"},
        {true, GUIEvent::kMouseDown, 2, 0, "V:8 K:8 B:8 B:0 K:0 K:8 B:8 K:7 B:7", "K:8 B:8 K:7 B:7"},
        {true, GUIEvent::kRepaint, 0, 2, "V:8 K:8 B:8 V:0 K:0 B:0 V:8 K:8 B:8 B:7 K:7", "K:8 B:8 B:7 K:7"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.journal);
        RecordingGUIClient* victim = new RecordingGUIClient("V", true, c.victimDepth);
        RecordingGUIClient killer("K", c.killerHasLayout, 1), bystander("B", true, c.bystanderDepth);
        GetGUIManager().AddClient(*victim);
        GetGUIManager().AddClient(killer);
        GetGUIManager().AddClient(bystander);
        killer.m_OnCall = [&](int type) {
            if (victim != nullptr && type == c.killAt)
            {
                delete victim;
                victim = nullptr;
            }
        };
        EXPECT_EQ(c.journal, Frame({QueuedEvent(GUIEvent::kMouseDown)}));
        EXPECT_EQ(nullptr, victim);
        EXPECT_EQ(c.nextFrame, Frame({}));
        delete victim;
    }
}
