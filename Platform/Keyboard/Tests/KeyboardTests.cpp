/*
 * Exercises the on-screen keyboard through its entry points and checks the resulting text, flags,
 * layout and focus. A test host stands in for the app shell: it supplies the view geometry and
 * queues the keyboard's deferred calls, which run only when a test settles the host. Checks placed
 * before a settle therefore cover what happens at once, and checks after it cover what the
 * keyboard's notifications change. The delegate is shared by the whole process, so the fixture
 * destroys it before and after each test. The last two groups need no host: they check text
 * sanitising and the parsing of scripted keyboard lines.
 */
#include "Keyboard/Keyboard.h"

#include "Application/NotificationCenter.h"
#include "Application/PlatformValue.h"
#include "TestSupport/LogCapture.h"
#include "PlatformInput/ScriptedInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A host with a chosen geometry and a run loop the test turns.
class TestHost : public KeyboardHost
{
public:
    // Handed out by value on each query, so a test can change the geometry midway, as the
    // re-orientation test does.
    KeyboardViewFacts facts;
    std::vector<std::function<void()>> queue;
    std::vector<bool> focusChanges;

    // 480 x 320 points on 960 x 640 pixels is a scale of 2 on both axes, which is the factor in
    // the expected areas. A density of 326 is above 300, so the multi-line box has its smaller
    // height unless a test changes it.
    TestHost()
    {
        facts.viewW = 480;
        facts.viewH = 320;
        facts.targetW = 960;
        facts.targetH = 640;
        facts.screenDPI = 326;
    }
    KeyboardViewFacts GetKeyboardViewFacts() const override { return facts; }
    void PerformOnMainRunLoop(std::function<void()> call) override { queue.push_back(std::move(call)); }
    void KeyboardFocusChanged(bool focused) override { focusChanges.push_back(focused); }

    // Turns the run loop until nothing is left to run.
    void Settle()
    {
        // The cap ends the loop even if calls keep queueing further calls; whatever is left after
        // 20 turns stays in the queue.
        for (int turn = 0; turn < 20 && !queue.empty(); ++turn)
        {
            std::vector<std::function<void()>> calls;
            // The batch is taken out first because a call may queue another one, and growing the
            // vector being iterated would invalidate the loop. Such a call runs on the next turn,
            // as on a real run loop.
            calls.swap(queue);
            for (auto& call : calls)
                call();
        }
    }
};

class KeyboardTest : public ::testing::Test
{
protected:
    TestHost host;
    void SetUp() override
    {
        // A delegate left by an earlier test would carry over its text and flags; the area test
        // also relies on starting without one.
        KeyboardDelegate::Destroy();
        SetKeyboardHost(&host);
    }
    void TearDown() override
    {
        // The delegate goes while its host is still installed, the calls still queued then run
        // without it, and the host is detached last, before the fixture destroys it.
        KeyboardDelegate::Destroy();
        host.Settle();
        SetKeyboardHost(nullptr);
    }
    void Show(int type, bool multiline, const char* text = "start", const char* placeholder = "name")
    {
        // Autocorrection is on, secure and alert are off. Settling delivers the did-show
        // notification, so the layout is ready when this returns.
        KeyboardShow(type, true, multiline, false, false, text, placeholder);
        host.Settle();
    }
    std::string Text()
    {
        std::string t;
        KeyboardGetText(t);
        return t;
    }
    struct Area
    {
        float x, y, w, h;
    };
    Area GetArea()
    {
        Area a;
        KeyboardGetArea(&a.x, &a.y, &a.w, &a.h);
        return a;
    }
};

TEST_F(KeyboardTest, DoneGivesTheTypedTextAndCancelTheInitialText)
{
    // Both kinds of input must behave alike here. The second Show in each pass also has to clear
    // the done flag left by the first.
    for (bool multiline : {false, true})
    {
        Show(0, multiline);
        EXPECT_TRUE(KeyboardIsActive());
        EXPECT_FALSE(KeyboardIsDone());
        ASSERT_TRUE(KeyboardTypeText(" rider"));
        EXPECT_EQ(Text(), "start rider");
        ASSERT_TRUE(KeyboardPressDone());
        host.Settle();
        EXPECT_TRUE(KeyboardIsDone());
        EXPECT_FALSE(KeyboardWasCanceled());
        EXPECT_FALSE(KeyboardIsActive());
        EXPECT_EQ(Text(), "start rider") << "the text of an ended entry stays readable";

        Show(0, multiline);
        KeyboardTypeText(" typed");
        ASSERT_TRUE(KeyboardPressCancel());
        host.Settle();
        EXPECT_TRUE(KeyboardIsDone());
        EXPECT_TRUE(KeyboardWasCanceled());
        EXPECT_EQ(Text(), "start") << "whatever was typed";
    }
    // Without a focused input the user's actions reach nothing.
    EXPECT_FALSE(KeyboardTypeText("x"));
    EXPECT_FALSE(KeyboardPressDone());
}

// The same key ends a single-line entry as Done would, but in the box it only adds a character:
// "a", return, "b" gives "a\nb" with the entry still open.
TEST_F(KeyboardTest, ReturnFinishesALineAndBreaksTheBox)
{
    Show(0, false, "a");
    KeyboardPressReturn();
    host.Settle();
    EXPECT_TRUE(KeyboardIsDone());
    EXPECT_FALSE(KeyboardWasCanceled());
    EXPECT_EQ(Text(), "a");

    Show(0, true, "a");
    KeyboardPressReturn();
    KeyboardTypeText("b");
    host.Settle();
    EXPECT_FALSE(KeyboardIsDone());
    EXPECT_EQ(Text(), "a\nb");
}

TEST_F(KeyboardTest, HideInputOnlyForSingleLineTypesWithAReturnKey)
{
    // Requested once, before the first entry; each Show below then decides from its type and line
    // mode whether the request applies.
    KeyboardSetInputHidden(true);
    EXPECT_TRUE(KeyboardIsInputHidden());
    // Types 4 to 6 are pads without a return key; 12 is no type and counts as 0.
    const struct
    {
        int type;
        bool multiline;
        bool hidden;
    } cases[] = {{0, false, true},  {1, false, true}, {2, false, true},  {3, false, true}, {4, false, false},
                 {5, false, false}, {6, false, false}, {7, false, true}, {12, false, true}, {-1, false, true},
                 {0, true, false},  {7, true, false}};
    for (const auto& c : cases)
    {
        Show(c.type, c.multiline);
        const KeyboardDelegate* d = KeyboardDelegate::Existing();
        EXPECT_EQ(d->inputHidden(), c.hidden) << c.type << " " << c.multiline;
        EXPECT_EQ(d->toolbar().hidden, c.hidden) << c.type;
        if (!c.multiline)
        {
            // With the toolbar hidden there is no Done button, so the return key takes that role.
            // When the toolbar shows, the key keeps its default.
            EXPECT_EQ(d->textField().returnKeyType, c.hidden ? kReturnKeyDone : kReturnKeyDefault) << c.type;
            EXPECT_EQ(d->textField().keyboardType, c.type >= 0 && c.type <= 7 ? c.type : 0);
        }
    }
    // Turning it off while an entry shows applies at once.
    Show(0, false);
    KeyboardSetInputHidden(false);
    EXPECT_FALSE(KeyboardDelegate::Existing()->toolbar().hidden);
}

TEST_F(KeyboardTest, AreaInRenderTargetPixelsIncludesTheToolbar)
{
    Area a = GetArea();
    EXPECT_EQ(a.w, 0) << "no delegate yet";
    // View 480 x 320 points, target 960 x 640 pixels: the landscape keyboard is 162 points high
    // at y 158, the toolbar 48 above it.
    Show(0, false);
    a = GetArea();
    EXPECT_FLOAT_EQ(a.x, 0);
    // The top edge is (158 - 48) * 2 = 220 pixels and the height (162 + 48) * 2 = 420, which
    // together reach the target's bottom edge at 640.
    EXPECT_FLOAT_EQ(a.y, (158 - 48) * 2);
    EXPECT_FLOAT_EQ(a.w, 960);
    EXPECT_FLOAT_EQ(a.h, (162 + 48) * 2);
    // The field gets what 154 points leave of the toolbar's width: 326 points.
    EXPECT_FLOAT_EQ(KeyboardDelegate::Existing()->textField().frame.width, 480 - 154);

    // With the input hidden the toolbar is hidden and only the keyboard counts.
    KeyboardSetInputHidden(true);
    // Read without settling: hiding the input recomputes the area at once. The top moves down to
    // 316 and the height shrinks to 324, still ending at 640.
    a = GetArea();
    EXPECT_FLOAT_EQ(a.y, 158 * 2);
    EXPECT_FLOAT_EQ(a.h, 162 * 2);

    KeyboardHide();
    // Hiding zeroes the area immediately, before the will-hide notification has run. The later
    // check makes sure that no late notification restores the old frame.
    a = GetArea();
    EXPECT_EQ(a.y, 0);
    EXPECT_EQ(a.w, 0);
    EXPECT_EQ(a.h, 0);
    host.Settle();
    a = GetArea();
    EXPECT_EQ(a.h, 0) << "still zero after the keyboard's notifications";
}

TEST_F(KeyboardTest, MultiLineBoxHeightFollowsTheScreenDensity)
{
    for (float dpi : {326.0f, 300.0f, 163.0f})
    {
        host.facts.screenDPI = dpi;
        Show(0, true);
        const KeyboardTextInput& box = KeyboardDelegate::Existing()->textView();
        // The comparison is strict, so 300 itself gets the taller box. The box sits on the
        // toolbar's top edge at 110: its y is 35 for a height of 75 and 10 for 100.
        const float h = dpi > 300 ? 75 : 100;
        EXPECT_FLOAT_EQ(box.frame.height, h) << dpi;
        EXPECT_FLOAT_EQ(box.frame.y, 158 - 48 - h) << dpi;
        EXPECT_FALSE(box.hidden);
        EXPECT_TRUE(box.attached);
        KeyboardHide();
        host.Settle();
        EXPECT_TRUE(KeyboardDelegate::Existing()->textView().hidden);
    }
}

TEST_F(KeyboardTest, ANewShowEndsThePreviousEntry)
{
    Show(0, false, "first");
    // Called directly rather than through Show, so the flags can be checked before any deferred
    // call has run.
    KeyboardShow(0, true, true, false, false, "second", "");
    // The first entry ended (done) and the new one reset the flags.
    EXPECT_TRUE(KeyboardIsActive());
    EXPECT_FALSE(KeyboardIsDone());
    host.Settle();
    EXPECT_TRUE(KeyboardIsActive()) << "the keyboard moved to the new entry instead of hiding";
    EXPECT_FALSE(KeyboardIsDone());
    EXPECT_EQ(Text(), "second");
    EXPECT_TRUE(KeyboardDelegate::Existing()->multiline());
    // The new entry uses the box, so the field of the first one must have given up the focus.
    EXPECT_FALSE(KeyboardDelegate::Existing()->textField().focused);
}

TEST_F(KeyboardTest, KeyboardLeavingTheScreenClearsActiveWithoutDone)
{
    Show(0, false);
    // The user dismisses the keyboard.
    ASSERT_TRUE(KeyboardDismiss());
    host.Settle();
    EXPECT_FALSE(KeyboardIsActive());
    EXPECT_FALSE(KeyboardIsDone());
    EXPECT_TRUE(KeyboardDelegate::Existing()->toolbar().hidden);

    // A frame change below the view's bottom edge, posted directly.
    Show(0, false);
    PlatformValueRef rect = PlatformValue::Array();
    // A top edge of 320 equals the view's height, so the keyboard lies wholly off screen and
    // counts as gone.
    for (double v : {0.0, 320.0, 480.0, 162.0})
        rect->Append(PlatformValue::Double(v));
    PlatformValueRef info = PlatformValue::Dictionary();
    info->Set(kKeyboardFrameEndUserInfoKey, rect);
    NotificationCenter::Default().Post(kKeyboardDidChangeFrameNotification, nullptr, info);
    // No settle is needed, since posting runs the observers before it returns.
    EXPECT_FALSE(KeyboardIsActive());
    EXPECT_FALSE(KeyboardIsDone());

    // A did-show without an end frame positions the keyboard at (0, 0) with no size.
    NotificationCenter::Default().Post(kKeyboardDidShowNotification, nullptr, PlatformValue::Dictionary());
    EXPECT_TRUE(KeyboardIsActive());
    EXPECT_EQ(GetArea().w, 0);
}

TEST_F(KeyboardTest, ReorientationLaysTheKeyboardOutForTheNewView)
{
    Show(0, false);
    KeyboardDelegate::StartReorientation();
    EXPECT_TRUE(KeyboardDelegate::Existing()->toolbar().hidden);
    // The geometry changes between start and finish, so the keyboard has to be laid out from the
    // new facts. The scale stays 2, and the portrait height of 216 now applies.
    host.facts.viewW = 320;
    host.facts.viewH = 480;
    host.facts.targetW = 640;
    host.facts.targetH = 960;
    KeyboardDelegate::FinishReorientation();
    host.Settle();
    EXPECT_TRUE(KeyboardIsActive());
    EXPECT_FALSE(KeyboardDelegate::Existing()->toolbar().hidden);
    const Area a = GetArea();
    EXPECT_FLOAT_EQ(a.w, 640);
    // 480 - 216 - 48 leaves 216 points above the toolbar, or 432 pixels.
    EXPECT_FLOAT_EQ(a.y, (480 - 216 - 48) * 2);
    // The window's text input stayed on through the re-orientation.
    EXPECT_EQ(host.focusChanges, std::vector<bool>({true}));
}

TEST_F(KeyboardTest, HandleReshowsWithItsSettingsAndAnEmptyText)
{
    // Constructing the handle already shows the keyboard. The settings differ from those of Show,
    // so the checks can tell that they came from the handle.
    KeyboardHandle handle("abc", 4, false, false, true, true, "pin");
    host.Settle();
    const KeyboardDelegate* d = KeyboardDelegate::Existing();
    EXPECT_EQ(d->textField().text, "abc");
    EXPECT_EQ(d->textField().placeholder, "pin");
    EXPECT_EQ(d->textField().autocorrectionType, kKeyboardAutocorrectionNo);
    EXPECT_EQ(d->textField().appearance, kKeyboardAppearanceAlert);
    EXPECT_TRUE(d->textField().secure);
    handle.SetActive(false);
    host.Settle();
    EXPECT_FALSE(KeyboardIsActive());
    // Hiding by script ends the entry as done, unlike a dismissal by the user, which leaves done
    // false.
    EXPECT_TRUE(KeyboardIsDone());
    handle.SetActive(true);
    host.Settle();
    EXPECT_TRUE(KeyboardIsActive());
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(d->textField().keyboardType, 4);
    EXPECT_EQ(d->textField().placeholder, "pin");
    EXPECT_TRUE(d->textField().secure);

    // The level load hides it.
    HideKeyboardForLevelLoad();
    EXPECT_FALSE(KeyboardIsActive());
}

TEST_F(KeyboardTest, SecondInitialisationFailsItsAssertion)
{
    // Made before the calls so that it records the message of the failed assertion.
    LogCapture capture;
    KeyboardDelegate::Initialize();
    KeyboardDelegate* first = KeyboardDelegate::Existing();
    ASSERT_TRUE(first);
    KeyboardDelegate::Initialize();
    // The second call must keep the first instance, as callers may hold its pointer.
    EXPECT_EQ(KeyboardDelegate::Existing(), first);
    EXPECT_NE(capture.AllText().find("[KeyboardDelegate Initialize] called after creating keyboard"), std::string::npos);
}

TEST(KeyboardTextTest, InputsHoldValidUTF8UpToANul)
{
    const struct
    {
        // Each rejected byte yields its own U+FFFD: two for the overlong pair, three for the
        // surrogate. The NUL case passes an explicit length because a plain literal would end at
        // the NUL.
        std::string in, out;
    } cases[] = {
        {"plain", "plain"},
        {"h\xC3\xA9llo \xE2\x82\xAC \xF0\x9F\x9A\xB2", "h\xC3\xA9llo \xE2\x82\xAC \xF0\x9F\x9A\xB2"},
        {"a\xFFz", "a\xEF\xBF\xBDz"},
        {"\xC3", "\xEF\xBF\xBD"},                           // cut short
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},           // overlong
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // a surrogate
        {std::string("ab\0cd", 5), "ab"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SanitizeKeyboardText(c.in), c.out) << c.in;
    // Long text must pass through whole, without being cut.
    const std::string longText(200000, 'x');
    EXPECT_EQ(SanitizeKeyboardText(longText), longText);
}

TEST(KeyboardScriptedInputTest, KeyboardLinesParse)
{
    std::vector<ScriptedInputEvent> events;
    std::string error;
    ASSERT_TRUE(ParseScriptedInput("frame 1 keyboard text  two  words \nframe 2 keyboard done\nframe 2 keyboard hide\n", events, error))
        << error;
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, ScriptedInputEvent::kKeyboard);
    EXPECT_EQ(events[0].element, ScriptedInputEvent::kKeyboardText);
    // Just one space separates the keyword from the text; further spaces, inside and at the end,
    // belong to it.
    EXPECT_EQ(events[0].text, " two  words ");
    EXPECT_EQ(events[1].element, ScriptedInputEvent::kKeyboardDone);
    EXPECT_EQ(events[2].element, ScriptedInputEvent::kKeyboardHide);
    // In turn: no action, text without its argument, a stray word after an action, and an unknown
    // action.
    for (const char* bad : {"frame 1 keyboard", "frame 1 keyboard text", "frame 1 keyboard done now", "frame 1 keyboard press"})
    {
        EXPECT_FALSE(ParseScriptedInput(bad, events, error)) << bad;
        EXPECT_NE(error.find("line 1: expected 'keyboard text <text>'"), std::string::npos) << error;
    }
}
} // namespace
