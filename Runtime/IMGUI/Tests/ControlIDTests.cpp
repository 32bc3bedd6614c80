#include <gtest/gtest.h>

#include <vector>

#include "IMGUI/GUIEvent.h"
#include "IMGUI/GUIState.h"
#include "IMGUI/ObjectGUIState.h"

namespace
{
// A fresh GUI state with one client whose passes run through BeginCallback.
class ControlIDTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DestroyGUIState();
        GetGUIEternalState() = GUIEternalState();
        m_Event.m_Type = GUIEvent::kRepaint;
        GetGUIState().SetEventRecord(&m_Event);
    }
    void TearDown() override { DestroyGUIState(); }

    // One pass of the client asking for the hints; answers the IDs it got.
    std::vector<int> Pass(const std::vector<int>& hints, int focusType = kFocusKeyboard)
    {
        GUIState& state = GetGUIState();
        state.BeginCallback(&m_Client);
        std::vector<int> ids;
        for (int hint : hints)
            ids.push_back(state.GetControlID(hint, focusType));
        state.EndCallback();
        return ids;
    }

    GUIEvent m_Event;
    ObjectGUIState m_Client;
};
} // namespace

TEST_F(ControlIDTest, ControlsKeepTheirIDsWhileTheSequenceStaysTheSame)
{
    const std::vector<int> first = Pass({10, 20, 30});
    EXPECT_EQ((std::vector<int>{1, 2, 3}), first);
    EXPECT_EQ(first, Pass({10, 20, 30}));
    // A newcomer before them: it and every control after it get fresh IDs...
    const std::vector<int> second = Pass({5, 10, 20, 30});
    EXPECT_EQ((std::vector<int>{4, 5, 6, 7}), second);
    // ...which hold from then on.
    EXPECT_EQ(second, Pass({5, 10, 20, 30}));
    // A control left out does not disturb the later ones.
    EXPECT_EQ((std::vector<int>{4, 7}), Pass({5, 30}));
    // The same hint twice gives two IDs, the same two next time.
    const std::vector<int> twice = Pass({40, 40});
    EXPECT_NE(twice[0], twice[1]);
    EXPECT_EQ(twice, Pass({40, 40}));
}

TEST_F(ControlIDTest, UsedEventsGetNoIDAndIDsOutsideClientsCountUp)
{
    m_Event.m_Type = GUIEvent::kUsed;
    EXPECT_EQ((std::vector<int>{-1, -1}), Pass({1, 2}));
    GUIState& state = GetGUIState();
    const int a = state.GetControlID(1, kFocusKeyboard), b = state.GetControlID(1, kFocusKeyboard);
    EXPECT_EQ(1, a);
    EXPECT_EQ(2, b);
    EXPECT_EQ(3, GetPermanentControlID());
}

TEST_F(ControlIDTest, KeyDownPassesRecordTheFocusableControlsAroundTheFocusedOne)
{
    const std::vector<int> ids = Pass({1, 2, 3, 4});
    m_Event.m_Type = GUIEvent::kKeyDown;
    GetGUIState().m_KeyboardControl = ids[2];
    GUIState& state = GetGUIState();
    state.BeginCallback(&m_Client);
    state.GetControlID(1, kFocusKeyboard);
    state.GetControlID(2, kFocusPassive); // never focusable
    state.GetControlID(3, kFocusKeyboard);
    state.GetControlID(4, kFocusKeyboard);
    const GUIKeyboardNavigation nav = m_Client.m_KeyboardNavigation;
    state.EndCallback();
    EXPECT_TRUE(nav.m_HasKeyboardControl);
    EXPECT_EQ(ids[0], nav.m_FirstKeyboardControl);
    EXPECT_EQ(ids[0], nav.m_PreviousKeyboardControl);
    EXPECT_EQ(ids[3], nav.m_NextKeyboardControl);
    EXPECT_EQ(ids[3], nav.m_LastKeyboardControl);
    // The next pass starts its bookkeeping afresh.
    state.BeginCallback(&m_Client);
    EXPECT_EQ(-1, m_Client.m_KeyboardNavigation.m_FirstKeyboardControl);
    EXPECT_FALSE(m_Client.m_KeyboardNavigation.m_HasKeyboardControl);
    state.EndCallback();
}

TEST_F(ControlIDTest, RectanglesAreKeptForKeyboardControlsOutsideLayout)
{
    GUIState& state = GetGUIState();
    m_Event.m_Type = GUIEvent::kLayout;
    state.BeginCallback(&m_Client);
    state.GetControlID(1, kFocusKeyboard, Rectf{1, 2, 3, 4});
    state.GetControlID(2, kFocusNative, Rectf{1, 2, 3, 4});
    state.EndCallback();
    EXPECT_EQ(-1, m_Client.m_IDList.GetEntries()[0].m_Rect.x) << "not during layout";
    m_Event.m_Type = GUIEvent::kRepaint;
    state.BeginCallback(&m_Client);
    state.GetControlID(1, kFocusKeyboard, Rectf{1, 2, 3, 4});
    state.GetControlID(2, kFocusNative, Rectf{1, 2, 3, 4});
    state.EndCallback();
    EXPECT_EQ(1, m_Client.m_IDList.GetEntries()[0].m_Rect.x);
    EXPECT_EQ(-1, m_Client.m_IDList.GetEntries()[1].m_Rect.x) << "native controls take no focus";
}

TEST_F(ControlIDTest, NamedControlsTakeFocusByName)
{
    GUIState& state = GetGUIState();
    EXPECT_EQ("", state.GetNameOfFocusedControl()) << "no control was ever named";
    state.BeginCallback(&m_Client);
    state.SetNextControlName("passive");
    const int skipped = state.GetControlID(1, kFocusPassive);
    const int named = state.GetControlID(2, kFocusKeyboard);
    state.SetNextControlName("other");
    state.GetControlID(3, kFocusNative);
    state.EndCallback();
    ASSERT_NE(nullptr, state.m_NamedControls);
    EXPECT_EQ(nullptr, FindNamedControl(*state.m_NamedControls, "skipped"));
    EXPECT_EQ(named, FindNamedControl(*state.m_NamedControls, "passive")->m_ID) << "passive controls pass the name on";
    EXPECT_EQ(-1, FindNamedControl(*state.m_NamedControls, "passive")->m_WindowID);
    EXPECT_NE(skipped, named);
    state.FocusControl("passive");
    EXPECT_EQ(named, state.m_KeyboardControl);
    EXPECT_EQ("passive", state.GetNameOfFocusedControl());
    state.FocusControl("never registered");
    EXPECT_EQ(0, state.m_KeyboardControl);
    // Outside any client the pending name stays pending.
    state.SetNextControlName("later");
    state.GetControlID(9, kFocusKeyboard);
    EXPECT_EQ(nullptr, FindNamedControl(*state.m_NamedControls, "later"));
    EXPECT_NE(nullptr, state.m_NextControlName);
}

TEST_F(ControlIDTest, EventTypesAsControlsSeeThem)
{
    GUIState& state = GetGUIState();
    GUIEvent e;
    e.m_MousePosition = {50, 50};
    e.m_Type = GUIEvent::kMouseDown;
    state.m_Clip.BeginPass(e);
    state.m_Clip.Push(e, Rectf{0, 0, 10, 10}, {0, 0}, {0, 0}, false); // the mouse is outside
    const int I = GUIEvent::kIgnore;
    struct Case
    {
        bool enabled;
        int hot;
        int type;
        int control;
        int expected;
    };
    const Case cases[] = {
        // GUI off: only repaint, layout and used pass.
        {false, 0, GUIEvent::kMouseDown, 1, I},
        {false, 0, GUIEvent::kRepaint, 1, GUIEvent::kRepaint},
        {false, 0, GUIEvent::kLayout, 1, GUIEvent::kLayout},
        {false, 0, GUIEvent::kUsed, 1, GUIEvent::kUsed},
        {false, 0, GUIEvent::kKeyDown, 1, I},
        // Outside the clip: presses are ignored, drags and keys are not.
        {true, 0, GUIEvent::kMouseDown, 1, I},
        {true, 0, GUIEvent::kMouseUp, 1, I},
        {true, 0, 9, 1, I},
        {true, 0, GUIEvent::kMouseDrag, 1, GUIEvent::kMouseDrag},
        {true, 0, GUIEvent::kKeyDown, 1, GUIEvent::kKeyDown},
        // Control 7 holds the mouse: pointer events reach it alone.
        {true, 7, GUIEvent::kMouseDrag, 7, GUIEvent::kMouseDrag},
        {true, 7, GUIEvent::kMouseDrag, 8, I},
        {true, 7, GUIEvent::kMouseUp, 8, I},
        {false, 7, GUIEvent::kMouseDrag, 7, I},
        // Keys reach the hot and the keyboard control (3).
        {true, 7, GUIEvent::kKeyDown, 3, GUIEvent::kKeyDown},
        {true, 7, GUIEvent::kScrollWheel, 8, I},
        {true, 7, GUIEvent::kRepaint, 8, GUIEvent::kRepaint},
    };
    state.m_KeyboardControl = 3;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "enabled " << c.enabled << " hot " << c.hot << " type " << c.type << " control " << c.control);
        state.m_Enabled = c.enabled;
        state.m_Eternal->m_HotControl = c.hot;
        GUIEvent probe;
        probe.m_Type = c.type;
        EXPECT_EQ(c.expected, GetEventTypeForControl(state, probe, c.control));
    }
    // Inside the clip every control sees the hot control's drag.
    state.m_Enabled = 1;
    state.m_Eternal->m_HotControl = 7;
    state.m_Clip.Pop(e);
    GUIEvent drag;
    drag.m_Type = GUIEvent::kMouseDrag;
    EXPECT_EQ(GUIEvent::kMouseDrag, GetEventTypeForControl(state, drag, 8));
    state.m_Eternal->m_HotControl = 0;
}

TEST(GUIRects, IntersectRectKeepsTheOverlap)
{
    struct Case
    {
        Rectf a, b, expected;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
        {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},
        {{0, 0, 10, 10}, {20, 0, 5, 5}, {20, 0, 0, 5}},
        {{0, 0, 10, 10}, {0, -20, 5, 5}, {0, 0, 5, 0}},
    };
    for (const Case& c : cases)
    {
        Rectf r = c.a;
        IntersectRect(r, c.b);
        EXPECT_EQ(c.expected.x, r.x);
        EXPECT_EQ(c.expected.y, r.y);
        EXPECT_EQ(c.expected.width, r.width);
        EXPECT_EQ(c.expected.height, r.height);
    }
}
