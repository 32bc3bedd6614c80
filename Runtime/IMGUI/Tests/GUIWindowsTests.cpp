// GUI windows over a fresh GUI state, run as the GUI manager runs them: a layout pass around the
// declarations, then input or repaint passes whose events the windows see first. Window
// functions are test functions reached through a stand-in for the script runtime's handles.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Foundation/Math/Matrix4x4.h"
#include "IMGUI/GUIEvent.h"
#include "IMGUI/GUIState.h"
#include "IMGUI/GUIStyle.h"
#include "IMGUI/GUIWindows.h"
#include "TestSupport/LogCapture.h"

namespace
{
// Tests pass the address of one of these where DoWindow takes a script function, and
// FakeHandles::Call casts it back from void*. The object must therefore outlive the last pass that
// can still call it.
typedef std::function<void(int id)> WindowFunction;

// Handles on test objects: a window function is a WindowFunction, anything else only counts.
struct FakeHandles
{
    // Handle to object. A handle missing from this map counts as released, so its size tells how
    // many handles the windows still hold.
    static std::map<uint32_t, void*> s_Live;
    // Incremented before use, so the first handle is 1. SetUp leaves it running, so a handle left
    // over from an earlier scenario can't match a new one.
    static uint32_t s_Next;
    // Window IDs in the order their functions were called for.
    static std::vector<int> s_Calls;

    static uint32_t New(void* object)
    {
        s_Live[++s_Next] = object;
        return s_Next;
    }
    static void Free(uint32_t handle) { s_Live.erase(handle); }
    static const GUIStyle* StyleOf(uint32_t) { return nullptr; }
    // The ID is recorded before the handle is looked up, so a call through a released handle still
    // shows in s_Calls although no function runs.
    static void Call(uint32_t function, int id, uint32_t, bool, float, float, uint32_t)
    {
        s_Calls.push_back(id);
        auto it = s_Live.find(function);
        if (it != s_Live.end())
            (*static_cast<WindowFunction*>(it->second))(id);
    }
};
std::map<uint32_t, void*> FakeHandles::s_Live;
uint32_t FakeHandles::s_Next = 0;
std::vector<int> FakeHandles::s_Calls;
// The entries are matched by position, so they must keep the order in which GUIWindowScriptCalls
// declares its fields. The table is a namespace-scope constant because the windows are given its
// address, not a local copy.
const GUIWindowScriptCalls kFakeCalls = {FakeHandles::New, FakeHandles::Free, FakeHandles::StyleOf, FakeHandles::Call};

class GUIWindowsTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        DestroyGUIState();
        // Values such as the hot control are reached through the eternal state, so it is reset as
        // well; otherwise a mouse capture left by one scenario could reach the next.
        GetGUIEternalState() = GUIEternalState();
        FakeHandles::s_Live.clear();
        FakeHandles::s_Calls.clear();
        SetGUIWindowScriptCalls(&kFakeCalls);
        // The state works on the fixture's own event. Tests change m_Event in place before a pass
        // and read from it afterwards what the windows made of it.
        GetGUIState().SetEventRecord(&m_Event);
    }
    void TearDown() override
    {
        // The state goes while the fake call table is still installed, so any handle released on
        // the way out can still reach FakeHandles::Free.
        DestroyGUIState();
        SetGUIWindowScriptCalls(nullptr);
    }

    GUIState& State() { return GetGUIState(); }

    // One pass of an event as the manager runs it without a modal window: the windows see the
    // event first, then the client declares its windows.
    void Pass(int type, Vector2f mouse, const std::function<void()>& client)
    {
        m_Event = GUIEvent();
        m_Event.m_Type = type;
        m_Event.m_MousePosition = mouse;
        BeginWindows(State(), true, true);
        // Only the position is written again, so that the client starts from the real mouse
        // position whatever the routing did to it. The type is left alone: an event the windows
        // have used up must stay used up for the client.
        m_Event.m_MousePosition = mouse;
        State().m_Clip.BeginPass(m_Event);
        client();
        State().m_Clip.EndPass(m_Event);
        // EndWindows gets a clip pass of its own, opened after the client's has been closed.
        State().m_Clip.BeginPass(m_Event);
        EndWindows(State(), true);
        State().m_Clip.EndPass(m_Event);
    }
    void Layout(const std::function<void()>& client) { Pass(GUIEvent::kLayout, Vector2f{0, 0}, client); }

    // Without a function the window gets m_Empty, so it still has something to call. The result is
    // the rectangle DoWindow hands back, which can differ from the one passed in, as the dragging
    // test shows.
    Rectf Declare(int id, const Rectf& rect, WindowFunction* function = nullptr, bool modal = false)
    {
        return DoWindow(State(), id, rect, function != nullptr ? function : &m_Empty, m_Title, nullptr, nullptr, false, modal);
    }

    // IDs from front to back, separated by spaces. A modal window isn't among them, and the buffer
    // has room for 16, far more than a scenario declares.
    std::string Order()
    {
        int ids[16];
        const int count = GetGUIWindowOrder(State(), ids, 16);
        std::ostringstream out;
        for (int i = 0; i < count; ++i)
            out << (i ? " " : "") << ids[i];
        return out.str();
    }

    // Gives "x y width height". Whole floats print without a decimal point, so 40.0f reads as "40"
    // and the expected texts can be plain integers.
    static std::string Describe(const Rectf& r)
    {
        std::ostringstream out;
        out << r.x << " " << r.y << " " << r.width << " " << r.height;
        return out.str();
    }

    // The record SetUp hands to the GUI state. It belongs to the fixture and outlives the passes
    // of a test.
    GUIEvent m_Event;
    GUIContent m_Title;
    WindowFunction m_Empty = [](int) {};
};

// One case of the window scenarios: what it shows, the run on a fresh window state, its result.
struct WindowScenario
{
    const char* what;
    std::function<std::string(GUIWindowsTest&)> run;
    const char* expected;
};

// Declaration order, bounds and rectangles, the modal window, dragging outside a function.
std::vector<WindowScenario> DeclarationBoundsAndModalScenarios()
{
    return {
        {"three new windows come out in declaration order, the first in front",
         [](GUIWindowsTest& t) {
             t.Layout([&] {
                 t.Declare(1, Rectf{0, 0, 10, 10});
                 t.Declare(2, Rectf{0, 0, 10, 10});
                 t.Declare(3, Rectf{0, 0, 10, 10});
             });
             return t.Order();
         },
         "1 2 3"},
        {"bounds take in a window left of the origin (the right edge starts at 0)",
         [](GUIWindowsTest& t) {
             // The window ends at x = -150, but the right edge never drops below its start of 0,
             // so the width is 0 - (-200) = 200 rather than 50.
             t.Layout([&] { t.Declare(1, Rectf{-200, 0, 50, 50}); });
             return GUIWindowsTest::Describe(GetWindowsBounds(t.State()));
         },
         "-200 0 200 50"},
        {"bounds of two windows",
         [](GUIWindowsTest& t) {
             // Left is min(10, 100) = 10 and top min(20, 5) = 5; right is max(40, 110) = 110 and
             // bottom max(60, 15) = 60. That leaves 100 by 55.
             t.Layout([&] {
                 t.Declare(1, Rectf{10, 20, 30, 40});
                 t.Declare(2, Rectf{100, 5, 10, 10});
             });
             return GUIWindowsTest::Describe(GetWindowsBounds(t.State()));
         },
         "10 5 100 55"},
        {"no window state: empty bounds and rectangles",
         [](GUIWindowsTest& t) {
             // No pass has run yet, so both queries must cope with a state that has no windows,
             // and with an ID that was never declared.
             return GUIWindowsTest::Describe(GetWindowsBounds(t.State())) + " / " + GUIWindowsTest::Describe(GetWindowRect(t.State(), 4));
         },
         "0 0 0 0 / 0 0 0 0"},
        {"a second modal window is refused and its rectangle handed back unchanged",
         [](GUIWindowsTest& t) {
             LogCapture capture;
             std::string out;
             t.Layout([&] {
                 t.Declare(1, Rectf{0, 0, 10, 10}, nullptr, true);
                 out = GUIWindowsTest::Describe(t.Declare(2, Rectf{5, 6, 7, 8}, nullptr, true));
             });
             // The lookup shows that the refusal leaves no trace: window 2 was new, so nothing by
             // that ID may exist after the pass.
             GUIWindowInfo info;
             out += GetGUIWindowInfo(t.State(), 2, info) ? " made" : " not made";
             out += LogCapture::CountContaining("You cannot show two modal windows at once") == 1 ? " logged" : " silent";
             return out;
         },
         "5 6 7 8 not made logged"},
        {"a list window declared modal while another is modal stays in the list",
         [](GUIWindowsTest& t) {
             LogCapture capture;
             t.Layout([&] {
                 // Window 3 is in the list before window 1 becomes modal. Its second declaration
                 // asks for modal too late, and unlike a new window it is kept, just not made
                 // modal.
                 t.Declare(3, Rectf{0, 0, 10, 10});
                 t.Declare(1, Rectf{0, 0, 10, 10}, nullptr, true);
                 t.Declare(3, Rectf{0, 0, 10, 10}, nullptr, true);
             });
             GUIWindowInfo info;
             GetGUIWindowInfo(t.State(), 3, info);
             return std::string(info.modal ? "modal" : "listed") +
                    (LogCapture::Contains("Attempting to show modal windows at once; the newer windows will not be modal")
                         ? " logged" : " silent");
         },
         "listed logged"},
        {"dragging outside a window function is refused",
         [](GUIWindowsTest& t) {
             LogCapture capture;
             // The call comes from the client's own code, between declarations, so no window is
             // current.
             t.Layout([&] {
                 t.Declare(1, Rectf{0, 0, 10, 10});
                 DragWindow(t.State(), Rectf{0, 0, 10, 10});
             });
             return std::string(LogCapture::Contains("Dragwindow can only be called within a window callback") ? "logged"
                                                                                                              : "silent");
         },
         "logged"},
    };
}

// Windows left out of a pass, declared twice, reordered, focused by a press.
std::vector<WindowScenario> LifetimeOrderAndFocusScenarios()
{
    return {
        {"a window a layout pass does not declare is gone; declared again it starts afresh in front",
         [](GUIWindowsTest& t) {
             t.Layout([&] {
                 t.Declare(1, Rectf{0, 0, 10, 10});
                 t.Declare(2, Rectf{0, 0, 10, 10});
             });
             // Leaving window 1 out of this one layout pass is what removes it. The third pass
             // then declares it after window 2, yet it comes out in front and with its new
             // rectangle.
             t.Layout([&] { t.Declare(2, Rectf{0, 0, 10, 10}); });
             GUIWindowInfo info;
             std::string out = GetGUIWindowInfo(t.State(), 1, info) ? "kept" : "gone";
             t.Layout([&] {
                 t.Declare(2, Rectf{0, 0, 10, 10});
                 t.Declare(1, Rectf{3, 4, 5, 6});
             });
             return out + " / " + t.Order() + " / " + GUIWindowsTest::Describe(GetWindowRect(t.State(), 1));
         },
         "gone / 1 2 / 3 4 5 6"},
        {"the same ID twice in one pass is one window; the second declaration wins",
         [](GUIWindowsTest& t) {
             t.Layout([&] {
                 t.Declare(1, Rectf{0, 0, 10, 10});
                 t.Declare(1, Rectf{1, 2, 3, 4});
             });
             return t.Order() + " / " + GUIWindowsTest::Describe(GetWindowRect(t.State(), 1));
         },
         "1 / 1 2 3 4"},
        {"bring to back and to front reorder at the next sort; a modal window's ID changes nothing",
         [](GUIWindowsTest& t) {
             auto declare = [&] {
                 t.Declare(1, Rectf{0, 0, 10, 10});
                 t.Declare(2, Rectf{0, 0, 10, 10});
                 t.Declare(3, Rectf{0, 0, 10, 10});
                 t.Declare(9, Rectf{0, 0, 10, 10}, nullptr, true);
             };
             t.Layout(declare);
             // The order is 1 2 3 at this point. Sending 1 to the back and 3 to the front gives 3
             // 2 1, but this is read only after another layout pass because the sort happens
             // there. Window 9 is modal and not in the list, so its request has no effect.
             BringWindowToBack(t.State(), 1);
             BringWindowToFront(t.State(), 3);
             BringWindowToFront(t.State(), 9);
             t.Layout(declare);
             return t.Order();
         },
         "3 2 1"},
        {"a press on a window focuses it and brings it to the front; a press elsewhere unfocuses",
         [](GUIWindowsTest& t) {
             auto declare = [&] {
                 t.Declare(1, Rectf{0, 0, 50, 50});
                 t.Declare(2, Rectf{100, 0, 50, 50});
             };
             t.Layout(declare);
             // The windows don't overlap: x = 120 lies only in window 2, which spans 100 to 150.
             // The later press at 300, 300 misses both, and the focus falls back to -1.
             t.Pass(GUIEvent::kMouseDown, Vector2f{120, 10}, declare);
             std::ostringstream out;
             out << t.Order() << " focus " << GetFocusedWindowID(t.State());
             t.Layout(declare);
             t.Pass(GUIEvent::kMouseDown, Vector2f{300, 300}, declare);
             out << " / focus " << GetFocusedWindowID(t.State());
             return out.str();
         },
         "2 1 focus 2 / focus -1"},
    };
}
} // namespace

TEST_F(GUIWindowsTest, WindowScenarios)
{
    for (auto table : {DeclarationBoundsAndModalScenarios, LifetimeOrderAndFocusScenarios})
        for (const WindowScenario& scenario : table())
        {
            // The test framework runs SetUp and TearDown once per test, not per scenario, so the
            // loop does it by hand. The last SetUp is paired with the framework's own TearDown.
            TearDown();
            SetUp();
            // One side is a std::string, so the texts are compared by content and not by pointer.
            EXPECT_EQ(scenario.expected, scenario.run(*this)) << scenario.what;
        }
}

// A window whose function makes its whole rectangle a drag handle.
TEST_F(GUIWindowsTest, ADraggedWindowKeepsItsPlaceForOneDeclaration)
{
    // The handle is in the window's own coordinates: it starts at 0, 0 although the window sits at
    // 10, 10.
    WindowFunction drag = [this](int) { DragWindow(State(), Rectf{0, 0, 100, 50}); };
    // Stays constant on purpose: this client ignores the rectangle it gets back, which lets the
    // test tell the dragged place from the declared one.
    const Rectf scripts{10, 10, 100, 50};
    Rectf returned{0, 0, 0, 0};
    auto declare = [&] { returned = Declare(1, scripts, &drag); };

    Layout(declare);
    Pass(GUIEvent::kMouseDown, Vector2f{20, 20}, declare);
    EXPECT_NE(0, State().m_Eternal->m_HotControl) << "the press inside takes the mouse";
    // Declares the window again so that its function has a live handle for the drag pass, which
    // declares nothing.
    Layout(declare);
    // With an empty client no declaration can overwrite the position before it is read. The press
    // was at 20, 20 in a window at 10, 10, so the mouse at 50, 40 puts the origin at 40, 30.
    Pass(GUIEvent::kMouseDrag, Vector2f{50, 40}, [] {});
    GUIWindowInfo info;
    ASSERT_TRUE(GetGUIWindowInfo(State(), 1, info));
    EXPECT_EQ("40 30 100 50", Describe(info.position)) << "held 10 px right of and below its origin";

    // The script still passes its old rectangle: the dragged place wins once, then the script's.
    Layout(declare);
    EXPECT_EQ("40 30 100 50", Describe(returned));
    Layout(declare);
    EXPECT_EQ("10 10 100 50", Describe(returned));

    // The mouse capture taken by the press has lasted through the layout and drag passes; the
    // release must end it.
    Pass(GUIEvent::kMouseUp, Vector2f{50, 40}, declare);
    EXPECT_EQ(0, State().m_Eternal->m_HotControl) << "the release lets go";
}

TEST_F(GUIWindowsTest, AModalWindowTakesEveryPressAndKeepsTheFocus)
{
    int modalCalls = 0, listCalls = 0;
    WindowFunction modal = [&](int) { ++modalCalls; };
    WindowFunction listed = [&](int) { ++listCalls; };
    // The windows lie apart, so the press at 10, 10 is inside the list window and outside the
    // modal one.
    auto declare = [&] {
        DoWindow(State(), 1, Rectf{0, 0, 50, 50}, &listed, m_Title, nullptr, nullptr, false, false);
        DoWindow(State(), 2, Rectf{200, 200, 50, 50}, &modal, m_Title, nullptr, nullptr, true, true);
    };
    m_Event = GUIEvent();
    m_Event.m_Type = GUIEvent::kLayout;
    // The pass is written out because Pass always gives true as the last argument of BeginWindows
    // and EndWindows, while the modal case needs false.
    BeginWindows(State(), true, false);
    State().m_Clip.BeginPass(m_Event);
    declare();
    EndWindows(State(), false);
    State().m_Clip.EndPass(m_Event);
    ASSERT_TRUE(HasModalWindow(State()));
    // The layout pass runs window functions too, so the counters restart here to count the press
    // alone.
    modalCalls = listCalls = 0;

    // A press on the list window reaches the modal window and then nobody.
    m_Event = GUIEvent();
    m_Event.m_Type = GUIEvent::kMouseDown;
    m_Event.m_MousePosition = Vector2f{10, 10};
    // Just the routing step runs, with no client and no EndWindows, so the counts and the event
    // type below are its work alone. An ignored event leaves nothing for code that comes later.
    BeginWindows(State(), true, false);
    EXPECT_EQ(1, modalCalls);
    EXPECT_EQ(0, listCalls);
    EXPECT_EQ(GUIEvent::kIgnore, m_Event.m_Type);
    EXPECT_EQ(2, GetFocusedWindowID(State()));

    FocusWindow(State(), -1);
    FocusWindow(State(), 1);
    EXPECT_EQ(2, GetFocusedWindowID(State())) << "neither unfocusing nor another window is taken";
}

TEST_F(GUIWindowsTest, BeginWindowsInARepaintLeavesTheGUIMatrixAsItFoundIt)
{
    Matrix4x4f scaled;
    scaled.MakeScale(Vector3f{2, 2, 1});
    m_Event = GUIEvent();
    m_Event.m_Type = GUIEvent::kLayout;
    State().m_Clip.BeginPass(m_Event);
    // The window is declared under a scale of 2, so looking for it under the mouse later involves
    // a matrix other than the one then in force.
    State().m_Clip.SetMatrix(m_Event, scaled);
    Declare(1, Rectf{0, 0, 10, 10});
    State().m_Clip.EndPass(m_Event);

    // A script calls the window routing itself (no clip set-up) during a repaint.
    m_Event = GUIEvent();
    m_Event.m_Type = GUIEvent::kRepaint;
    // Outside the window even when scaled, since 10 by 10 doubled only reaches 20, 20. The probe
    // must put the matrix back on a miss as well.
    m_Event.m_MousePosition = Vector2f{300, 300};
    State().m_Clip.BeginPass(m_Event);
    Matrix4x4f identity;
    identity.SetIdentity();
    // Set explicitly so that the check below starts from a known matrix, different from the
    // window's.
    State().m_Clip.SetMatrix(m_Event, identity);
    BeginWindows(State(), false, true);
    EXPECT_TRUE(State().m_Clip.GetMatrix().IsIdentity()) << "the probe of the scaled window moved the matrix";
    State().m_Clip.EndPass(m_Event);
}

TEST_F(GUIWindowsTest, HandlesLiveFromTheDeclarationToTheEndOfThePass)
{
    auto declare = [&] { Declare(1, Rectf{0, 0, 10, 10}); };
    Layout(declare);
    EXPECT_EQ(1u, FakeHandles::s_Live.size()) << "the function's handle (no style, no skin)";
    // The client declares nothing, so the function can only run through the handle kept from the
    // layout pass.
    Pass(GUIEvent::kRepaint, Vector2f{5, 5}, [] {});
    EXPECT_EQ(std::vector<int>({1, 1}), FakeHandles::s_Calls) << "laid out, then painted";
    EXPECT_TRUE(FakeHandles::s_Live.empty()) << "released after the repaint";
    Pass(GUIEvent::kRepaint, Vector2f{5, 5}, [] {});
    // Call records an ID even for a dead handle, so a count still at 2 shows that the function
    // wasn't called for at all.
    EXPECT_EQ(2u, FakeHandles::s_Calls.size()) << "without handles a window function cannot run";
}
