// The native label and button over a fresh GUI state: which events a button uses, when it
// reports a click, and when a label's tooltip is taken. Events run through a clip pass as the
// GUI manager runs them, so the mouse is mapped and tested against the clip.
#include <gtest/gtest.h>

#include "IMGUI/GUIControls.h"
#include "IMGUI/GUIEvent.h"
#include "IMGUI/GUIState.h"
#include "IMGUI/GUIStyle.h"

#include <string>
#include <vector>

namespace
{
const Rectf kButton{10, 10, 40, 20};
const int kID = 77;

class GUIControlsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DestroyGUIState();
        GetGUIEternalState() = GUIEternalState();
        GetGUIState().SetEventRecord(&m_Event);
    }
    void TearDown() override { DestroyGUIState(); }

    struct Step
    {
        int type;
        Vector2f mouse;
        uint16_t character = 0;
    };
    struct Outcome
    {
        bool clicked;
        int typeAfter;
        int hotAfter;
    };
    // Runs the event through the button inside one clip pass.
    Outcome Run(const Step& step)
    {
        GUIState& state = GetGUIState();
        m_Event = GUIEvent();
        m_Event.m_Type = step.type;
        m_Event.m_MousePosition = step.mouse;
        m_Event.m_Character = step.character;
        state.m_Clip.BeginPass(m_Event);
        const bool clicked = DoButtonLogic(state, kButton, m_Content, m_Style, kID);
        state.m_Clip.EndPass(m_Event);
        return Outcome{clicked, m_Event.m_Type, state.m_Eternal->m_HotControl};
    }

    GUIEvent m_Event;
    GUIContent m_Content;
    GUIStyle m_Style;
};

const Vector2f kIn{20, 20};
const Vector2f kOut{100, 100};
} // namespace

TEST_F(GUIControlsTest, AButtonClicksOnlyWhenPressedAndReleasedInside)
{
    struct Sequence
    {
        const char* what;
        std::vector<Step> steps;
        std::vector<Outcome> outcomes;
    };
    const int used = GUIEvent::kUsed;
    const Sequence sequences[] = {
        {"press and release inside",
         {{GUIEvent::kMouseDown, kIn}, {GUIEvent::kMouseUp, kIn}},
         {{false, used, kID}, {true, used, 0}}},
        {"press inside, drag out, release outside",
         {{GUIEvent::kMouseDown, kIn}, {GUIEvent::kMouseDrag, kOut}, {GUIEvent::kMouseUp, kOut}},
         {{false, used, kID}, {false, used, kID}, {false, used, 0}}},
        {"press outside, release inside",
         {{GUIEvent::kMouseDown, kOut}, {GUIEvent::kMouseUp, kIn}},
         {{false, GUIEvent::kMouseDown, 0}, {false, GUIEvent::kMouseUp, 0}}},
        {"drag out and back in before the release",
         {{GUIEvent::kMouseDown, kIn}, {GUIEvent::kMouseDrag, kOut}, {GUIEvent::kMouseDrag, kIn}, {GUIEvent::kMouseUp, kIn}},
         {{false, used, kID}, {false, used, kID}, {false, used, kID}, {true, used, 0}}},
        // The right and bottom edges lie outside (half-open).
        {"a press on the right edge",
         {{GUIEvent::kMouseDown, {50, 20}}},
         {{false, GUIEvent::kMouseDown, 0}}},
    };
    for (const Sequence& s : sequences)
    {
        GetGUIState().m_Changed = 0;
        GetGUIState().m_Eternal->m_HotControl = 0;
        bool anyClick = false;
        for (size_t i = 0; i < s.steps.size(); ++i)
        {
            const Outcome got = Run(s.steps[i]);
            EXPECT_EQ(got.clicked, s.outcomes[i].clicked) << s.what << ", step " << i;
            EXPECT_EQ(got.typeAfter, s.outcomes[i].typeAfter) << s.what << ", step " << i;
            EXPECT_EQ(got.hotAfter, s.outcomes[i].hotAfter) << s.what << ", step " << i;
            anyClick = anyClick || got.clicked;
        }
        EXPECT_EQ(GetGUIState().m_Changed, anyClick ? 1 : 0) << s.what;
    }
}

TEST_F(GUIControlsTest, SpaceClicksTheButtonWithKeyboardFocusOnly)
{
    GUIState& state = GetGUIState();
    state.m_KeyboardControl = kID + 1;
    Outcome got = Run({GUIEvent::kKeyDown, kOut, 32});
    EXPECT_FALSE(got.clicked);
    EXPECT_EQ(got.typeAfter, GUIEvent::kKeyDown);
    EXPECT_EQ(state.m_Changed, 0);

    state.m_KeyboardControl = kID;
    EXPECT_FALSE(Run({GUIEvent::kKeyDown, kOut, 'a'}).clicked);
    got = Run({GUIEvent::kKeyDown, kOut, 32});
    EXPECT_TRUE(got.clicked);
    EXPECT_EQ(got.typeAfter, GUIEvent::kUsed);
    EXPECT_EQ(state.m_Changed, 1);
}

TEST_F(GUIControlsTest, ALabelTakesItsTooltipOnlyUnderTheMouseInsideTheVisibleClip)
{
    GUIState& state = GetGUIState();
    GUIContent content;
    content.m_Tooltip = UTF16String(std::string("tip"));
    GUIStyle style;
    struct Case
    {
        const char* what;
        Vector2f mouse;
        Rectf clip;
        bool tooltip;
    };
    // The clip (in screen space) at (0, 0, 30, 100) shows x below 30 of the label at 10..50.
    const Case cases[] = {
        {"under the mouse in the clip", {20, 20}, {0, 0, 30, 100}, true},
        {"under the mouse, cut off by the clip", {40, 20}, {0, 0, 30, 100}, false},
        {"beside the label", {5, 20}, {0, 0, 30, 100}, false},
    };
    for (const Case& c : cases)
    {
        state.SetMouseTooltip(u"");
        m_Event = GUIEvent();
        m_Event.m_Type = GUIEvent::kMouseMove;
        m_Event.m_MousePosition = c.mouse;
        state.m_Clip.BeginPass(m_Event);
        state.m_Clip.Push(m_Event, c.clip, {0, 0}, {0, 0}, false);
        DoLabel(state, kButton, content, style);
        state.m_Clip.Pop(m_Event);
        state.m_Clip.EndPass(m_Event);
        EXPECT_EQ(m_Event.m_Type, GUIEvent::kMouseMove) << c.what << ": a label uses no event";
        const bool set = state.m_MouseTooltip != nullptr && *state.m_MouseTooltip == u"tip";
        EXPECT_EQ(set, c.tooltip) << c.what;
    }
}
