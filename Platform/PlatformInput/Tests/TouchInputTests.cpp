/*
 * Covers touch tracking together with the scripted input that drives it. Scripts are parsed into
 * events, a player feeds them frame by frame into the touch state, and UpdateTouchPhasesForFrame
 * publishes what GetTouch returns; other tests pass platform touches straight to ProcessTouches.
 * The remaining tests check parse errors, the writing of events back to text and the recorder's
 * file. Touch state is global, so the fixture initialises it before a test and resets it
 * afterwards.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "TestSupport/LogCapture.h"
#include "TestSupport/TempFolder.h"
#include "PlatformInput/ScriptedInput.h"
#include "PlatformInput/TouchInput.h"

namespace
{
// Screen 640x960 pixels, view 320x480 points.
class TouchInputTest : public ::testing::Test
{
protected:
    // Half the screen size on both axes, so one point is two pixels in the expected positions and
    // deltas.
    TouchView view{320, 480};
    void SetUp() override
    {
        SetTouchScreenSize(640, 960);
        InitTouches();
    }
    void TearDown() override { ResetTouches(); }

    // Advances the touch state by one frame and then copies out the visible touches. A call is a
    // frame step, not a plain read: calling it twice moves phases on twice.
    std::vector<Touch> Frame()
    {
        UpdateTouchPhasesForFrame();
        std::vector<Touch> touches(GetTouchCount());
        for (int i = 0; i < (int)touches.size(); ++i)
            EXPECT_TRUE(GetTouch(i, touches[i]));
        return touches;
    }

    // Builds a player that runs at 0.5 seconds per frame, the value the tests expect as deltaTime.
    // It passes the fixture's view, which lives as long as the test. A parse error is reported
    // with its text but does not stop the test.
    ScriptedInputPlayer Script(const std::string& text)
    {
        std::vector<ScriptedInputEvent> events;
        std::string error;
        EXPECT_TRUE(ParseScriptedInput(text, events, error)) << error;
        return ScriptedInputPlayer(events, view, 0.5);
    }
};

TEST_F(TouchInputTest, ScriptedFingerGoesThroughPhasesAndIsFreedAfterItsEnd)
{
    // Frames 2 and 4 have no lines on purpose: the first shows a held finger at rest, the second a
    // finger that is gone.
    ScriptedInputPlayer player = Script("# one finger\n"
                                        "frame 0 touch 0 began 0 0\n"
                                        "frame 1 touch 0 moved 10 0\n"
                                        "frame 3 touch 0 ended 10 0\n"
                                        "frame 5 touch 1 began 320 480 2\n");
    std::vector<Touch> t;
    player.FeedFrame(0);
    t = Frame();
    ASSERT_EQ(1u, t.size());
    EXPECT_EQ(kTouchBegan, t[0].phase);
    EXPECT_EQ(0, t[0].fingerId);
    EXPECT_FLOAT_EQ(0, t[0].position.x); // upper-left corner reads as (0, H)
    EXPECT_FLOAT_EQ(960, t[0].position.y);
    // The raw position is not flipped: the top edge stays at 0 here while position.y reads 960.
    EXPECT_FLOAT_EQ(0, t[0].rawPosition.y);

    player.FeedFrame(1);
    t = Frame();
    ASSERT_EQ(1u, t.size());
    EXPECT_EQ(kTouchMoved, t[0].phase);
    // The finger moved 10 points, which is 20 pixels at two pixels per point, within one frame of
    // 0.5 seconds.
    EXPECT_FLOAT_EQ(20, t[0].deltaPosition.x);
    EXPECT_FLOAT_EQ(0.5f, t[0].deltaTime);

    player.FeedFrame(2);
    t = Frame();
    ASSERT_EQ(1u, t.size());
    // With no event for the finger in this frame, the phase turns stationary, the delta returns to
    // 0 and the time still advances by one frame.
    EXPECT_EQ(kTouchStationary, t[0].phase);
    EXPECT_FLOAT_EQ(0, t[0].deltaPosition.x);
    EXPECT_FLOAT_EQ(0.5f, t[0].deltaTime);

    player.FeedFrame(3);
    t = Frame();
    ASSERT_EQ(1u, t.size());
    EXPECT_EQ(kTouchEnded, t[0].phase);

    player.FeedFrame(4);
    EXPECT_TRUE(Frame().empty()); // a finished slot shows for one frame only

    // The released slot 0 is reused by the next new touch; lower-right corner reads as (W, 0).
    player.FeedFrame(5);
    t = Frame();
    ASSERT_EQ(1u, t.size());
    // The script calls this finger 1, but the reported id is the slot, and slot 0 is free again.
    EXPECT_EQ(0, t[0].fingerId);
    EXPECT_EQ(2, t[0].tapCount);
    EXPECT_FLOAT_EQ(640, t[0].position.x);
    // The point (320, 480) scales to (640, 960), and flipping y gives 960 - 960 = 0.
    EXPECT_FLOAT_EQ(0, t[0].position.y);
    EXPECT_TRUE(player.Finished());
}

TEST_F(TouchInputTest, EndInTheFrameOfTheBeginIsHeldBackOneFrame)
{
    // Both events arrive before the first frame update. Showing the end at once would hide the
    // begin from scripts that poll once per frame.
    ScriptedInputPlayer player = Script("frame 0 touch 0 began 10 10\nframe 0 touch 0 ended 10 10\n");
    player.FeedFrame(0);
    std::vector<Touch> t = Frame();
    ASSERT_EQ(1u, t.size());
    EXPECT_EQ(kTouchBegan, t[0].phase);
    // Nothing is fed in between; the held-back end appears by itself in this update and the slot
    // is empty in the next.
    t = Frame();
    ASSERT_EQ(1u, t.size());
    EXPECT_EQ(kTouchEnded, t[0].phase);
    EXPECT_FLOAT_EQ(0, t[0].deltaPosition.x);
    EXPECT_TRUE(Frame().empty());
    EXPECT_EQ(0, GetActiveTouchCount());
}

TEST_F(TouchInputTest, SeventeenthFingerIsSkippedAndTheLowestFreedIdIsReused)
{
    // Only the addresses matter: each element stands for one finger's identity, and the contents
    // are never used.
    char fingers[18] = {};
    PlatformTouch touches[18];
    const void* all[18];
    for (int i = 0; i < 18; ++i)
    {
        touches[i] = {&fingers[i], &view, {1, 1}, {1, 1}, 0.0, 1, kTouchBegan};
        all[i] = &fingers[i];
    }
    // Sixteen slots exist, so the finger at index 16 finds none and is dropped while the first
    // sixteen are kept.
    ProcessTouches(touches, 17, all, 17);
    std::vector<Touch> t = Frame();
    EXPECT_EQ(16u, t.size());

    Touch untouched{};
    // A marker value that a failed GetTouch must leave alone, both for an index one past the end
    // and for a negative one.
    untouched.fingerId = -7;
    EXPECT_FALSE(GetTouch(GetTouchCount(), untouched));
    EXPECT_FALSE(GetTouch(-1, untouched));
    EXPECT_EQ(-7, untouched.fingerId);

    // Fingers 3 and 5 lift; the next two new touches take ids 3 and 5.
    touches[3].phase = touches[5].phase = kTouchEnded;
    PlatformTouch lifted[] = {touches[3], touches[5]};
    // The lifted fingers are still in the list of all fingers, so they end normally rather than
    // being taken for stale.
    ProcessTouches(lifted, 2, all, 17);
    // Lets the ended phase be shown for a frame; the next batch can then hand out the two slots.
    Frame();
    // Finger 17 comes first and takes id 3, then 16 takes id 5: ids follow the lowest free slot,
    // not the finger's own number.
    PlatformTouch fresh[] = {touches[17], touches[16]};
    // The sixteen fingers now down, without 3 and 5. Leaving out a held finger here would get it
    // cancelled.
    const void* allNow[] = {all[0], all[1], all[2], all[4], all[6], all[7], all[8], all[9], all[10],
                            all[11], all[12], all[13], all[14], all[15], all[16], all[17]};
    ProcessTouches(fresh, 2, allNow, 16);
    t = Frame();
    ASSERT_EQ(16u, t.size());
    // All sixteen slots are in use, so an index in the list equals the finger id.
    EXPECT_EQ(kTouchBegan, t[3].phase);
    EXPECT_EQ(kTouchBegan, t[5].phase);
    EXPECT_EQ(kTouchStationary, t[4].phase);
}

TEST_F(TouchInputTest, HeldTouchMissingFromTheEventIsCancelledAsStale)
{
    char a = 0, b = 0;
    PlatformTouch ta{&a, &view, {1, 1}, {1, 1}, 0.0, 1, kTouchBegan};
    const void* allA[] = {&a};
    ProcessTouches(&ta, 1, allA, 1);
    Frame();

    // Created after the first touch is set up, so the single entry expected below comes from the
    // second batch.
    LogCapture capture;
    PlatformTouch tb{&b, &view, {2, 2}, {2, 2}, 1.0, 1, kTouchBegan};
    // Finger a is held but missing from this list, which is what marks it as stale.
    const void* allB[] = {&b};
    ProcessTouches(&tb, 1, allB, 1);
    ASSERT_EQ(1u, LogCapture::s_Entries.size());
    EXPECT_EQ("Stale touch detected!", LogCapture::s_Entries[0].message);
    EXPECT_EQ(1, GetActiveTouchCount()); // the stale one is cancelled; its frame stays, so it is not shown
    std::vector<Touch> t = Frame();
    ASSERT_EQ(1u, t.size());
    // The cancelled touch still occupies slot 0 at this point, so the new finger gets id 1.
    EXPECT_EQ(1, t[0].fingerId);
    EXPECT_EQ(kTouchBegan, t[0].phase);
    ProcessTouches(nullptr, 0, allB, 1); // the next batch frees the cancelled slot
    PlatformTouch tc{&a, &view, {3, 3}, {3, 3}, 2.0, 1, kTouchBegan};
    // Finger b is listed although it has no new event; without it b would be cancelled as well.
    const void* allC[] = {&a, &b};
    ProcessTouches(&tc, 1, allC, 2);
    EXPECT_EQ(0, Frame()[0].fingerId);
}

TEST_F(TouchInputTest, TouchesOfIgnoredViewsAreDroppedAndRedirectedViewsUseTheGameView)
{
    // A tenth of the game view's size on both axes, so a position scaled by the wrong view is off
    // by a factor of ten.
    TouchView banner{32, 48};
    SetTouchGameView(&view);
    char a = 0, b = 0;
    PlatformTouch touches[] = {{&a, &banner, {16, 24}, {16, 24}, 0.0, 1, kTouchBegan},
                               {&b, &banner, {160, 240}, {160, 240}, 0.0, 1, kTouchBegan}};
    const void* all[] = {&a, &b};

    // Mode 0 drops touches that land in this view, so no slot is taken.
    RegisterViewForTouches(&banner, 0);
    ProcessTouches(touches, 1, all, 0);
    EXPECT_EQ(0, GetActiveTouchCount());

    RegisterViewForTouches(&banner, 1);
    ProcessTouches(touches + 1, 1, all + 1, 1);
    std::vector<Touch> t = Frame();
    ASSERT_EQ(1u, t.size());
    // Scaled by the game view, (160, 240) is the centre: 160 * 2 = 320 and 960 - 240 * 2 = 480.
    // The banner's 32 points would give x = 3200.
    EXPECT_FLOAT_EQ(320, t[0].position.x);
    EXPECT_FLOAT_EQ(480, t[0].position.y);
    // The registration is keyed by the address of a local, so it has to be undone before the
    // banner goes out of scope.
    UnregisterViewForTouches(&banner);
    SetTouchGameView(nullptr);
}

TEST(ScriptedInputParse, ReadsEveryEventKind)
{
    std::vector<ScriptedInputEvent> events;
    std::string error;
    // Blank lines and indented comments yield no events, and two lines may share a frame number.
    ASSERT_TRUE(ParseScriptedInput("frame 3 touch 2 moved 1.5 -2\n\n  # note\nframe 5 key down LeftArrow\nframe 5 accel 0 -1 0\n", events, error))
        << error;
    ASSERT_EQ(3u, events.size());
    EXPECT_EQ(ScriptedInputEvent::kTouch, events[0].kind);
    EXPECT_EQ(2, events[0].finger);
    EXPECT_EQ(kTouchMoved, events[0].phase);
    EXPECT_FLOAT_EQ(-2, events[0].point.y);
    EXPECT_EQ(ScriptedInputEvent::kKey, events[1].kind);
    EXPECT_EQ("LeftArrow", events[1].keyName);
    EXPECT_TRUE(events[1].keyDown);
    EXPECT_EQ(ScriptedInputEvent::kAccel, events[2].kind);
    EXPECT_FLOAT_EQ(-1, events[2].acceleration.y);

    // Key names with spaces take the rest of the line.
    ASSERT_TRUE(ParseScriptedInput("frame 1 key up  left   shift \n", events, error)) << error;
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ("left shift", events[0].keyName);
    EXPECT_FALSE(events[0].keyDown);
}

TEST(ScriptedInputParse, BadLinesNameTheLineAndKeepNothing)
{
    // Frame numbers may repeat but not go down, and numbers must fit their type: 99999999999 is
    // too large for a frame and 1e39 exceeds the largest float, about 3.4e38.
    const struct
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"frame 1 touch 0 began 1 1\nfrmae 2 key up A\n", "line 2: expected 'frame', got 'frmae'"},
        {"frame x key up A\n", "line 1: bad frame number 'x'"},
        {"frame 1 touch 16 began 1 1\n", "line 1: bad finger '16' (0 to 15)"},
        {"frame 1 touch 0 pressed 1 1\n", "line 1: bad touch phase 'pressed'"},
        {"frame 1 touch 0 began 1\n", "line 1: expected 'touch <finger> <phase> <x> <y> [<taps>]'"},
        {"frame 1 touch 0 began 1 nan\n", "line 1: bad touch position"},
        {"frame 1 key sideways A\n", "line 1: expected 'key down|up <name>'"},
        {"frame 1 accel 0 1\n", "line 1: expected 'accel <x> <y> <z>'"},
        {"frame 1 jump\n", "line 1: unknown event 'jump'"},
        {"frame 4 key up A\nframe 2 key up A\n", "line 2: frame 2 comes after frame 4"},
        {"frame 99999999999 key up A\n", "line 1: bad frame number '99999999999'"},
        // Only finite numbers reach the touch and acceleration state.
        {"frame 1 touch 0 began inf 1\n", "line 1: bad touch position"},
        {"frame 1 touch 0 began 1 -infinity\n", "line 1: bad touch position"},
        {"frame 1 accel 0 1e39 0\n", "line 1: expected 'accel <x> <y> <z>'"},
        {"frame 1 accel 0 INF 0\n", "line 1: expected 'accel <x> <y> <z>'"},
        // The seed: one whole unsigned 32-bit number, once, before the first frame line.
        {"seed -1\n", "line 1: bad seed '-1' (0 to 4294967295)"},
        {"seed 4294967296\n", "line 1: bad seed '4294967296' (0 to 4294967295)"},
        {"seed 12x\n", "line 1: bad seed '12x' (0 to 4294967295)"},
        {"seed\n", "line 1: expected 'seed <0-4294967295>'"},
        {"seed 1 2\n", "line 1: expected 'seed <0-4294967295>'"},
        {"seed 1\nseed 1\n", "line 2: a second seed line"},
        {"frame 0 key up A\nseed 1\n", "line 2: the seed line must come before the first frame line"},
        {"frame 3 loaded\n", "line 1: expected 'frame <n> loaded|added <level name>'"},
    };
    for (const auto& c : cases)
    {
        std::vector<ScriptedInputEvent> events(1);
        std::string error;
        EXPECT_FALSE(ParseScriptedInput(c.text, events, error)) << c.text;
        EXPECT_EQ(c.error, error) << c.text;
        EXPECT_EQ(1u, events.size()) << c.text;
    }
}

TEST(ScriptedInputParse, ErrorsQuoteAtMostEightyCharactersOfTheLine)
{
    // Ten megabytes without a space, so the whole run is one word; an error that quoted it in full
    // would be just as long.
    const std::string word(10 * 1024 * 1024, 'x');
    std::vector<ScriptedInputEvent> events;
    std::string error;
    EXPECT_FALSE(ParseScriptedInput("frame 1 touch 0 began 1 1\n" + word + " 1 touch\n", events, error));
    EXPECT_EQ("line 2: expected 'frame', got '" + word.substr(0, 80) + "...'", error);
    // Exactly 80 characters are quoted whole; the dots appear once something has been cut.
    EXPECT_EQ("'" + std::string(80, 'y') + "'", QuoteScriptedInputText(std::string(80, 'y')));
    // Events keep their line, for checks made after parsing.
    ASSERT_TRUE(ParseScriptedInput("# keys\n\nframe 2 key down A\n", events, error));
    EXPECT_EQ(3, events.at(0).line);
}

// Lines a recording holds, read and written again: the same text (the shortest exact float), and
// the quit line; kinds a recording does not hold write nothing.
TEST(ScriptedInputParse, RecordedLinesAreWrittenBackAsTheyWereRead)
{
    // The lines have no newline at the end, which the parser accepts. 3.4028235e+38 is the largest
    // float and must survive the trip, and a level name keeps its double space, unlike a key name.
    const char* const lines[] = {"frame 0 touch 0 began 440 190", "frame 3 touch 2 moved 0.1 -12.75 2", "frame 4 touch 15 canceled 1e-07 3.4028235e+38",
                                 "frame 5 key down left shift", "frame 6 accel 0 -1 0.333", "frame 6 orientation 4", "frame 9 quit",
                                 "frame 11 loaded Level02", "frame 12 added The  Extra Room", "seed 0", "seed 4294967295"};
    for (const char* line : lines)
    {
        std::vector<ScriptedInputEvent> events;
        std::string error;
        ASSERT_TRUE(ParseScriptedInput(line, events, error)) << error;
        ASSERT_EQ(1u, events.size());
        // Compares text rather than values, so a float written with extra digits, such as
        // 0.100000001 for 0.1, would fail.
        EXPECT_EQ(line, FormatScriptedInputEvent(events[0]));
    }
    std::vector<ScriptedInputEvent> events;
    std::string error;
    EXPECT_FALSE(ParseScriptedInput("frame 9 quit now\n", events, error));
    EXPECT_EQ("line 1: expected 'frame <n> quit'", error);
    ASSERT_TRUE(ParseScriptedInput("frame 1 location-failure\n", events, error));
    EXPECT_EQ("", FormatScriptedInputEvent(events.at(0)));
}

// A recording holds the header, the seed line, the recorded lines in their order and the quit.
TEST(ScriptedInputRecording, WritesTheSeedBeforeTheFramesAndQuitsLast)
{
    ScopedTempFolder folder;
    const std::string path = folder.Path() + "/run.input";
    ScriptedInputRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Begin(path, error)) << error;
    std::vector<ScriptedInputEvent> events;
    // The location failure is a kind the recording does not hold, so it is passed to the recorder
    // but must be absent from the file.
    ASSERT_TRUE(ParseScriptedInput("frame 2 key down space\nframe 5 loaded Loading\nframe 9 loaded Level02\nframe 9 location-failure\n", events, error));
    for (const ScriptedInputEvent& e : events)
        recorder.Record(e);
    // Set after the events were recorded, yet the seed line must come before the first frame line
    // or the parser would refuse the file.
    recorder.SetSeed(3141592653u);
    // The frame given here becomes the closing "frame 12 quit" line, later than the last recorded
    // event at frame 9.
    ASSERT_TRUE(recorder.Finish(12, error)) << error;
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ("# Input recorded by OrbelPlayer --record-input; frame 0 is the first presented frame.\n"
              "seed 3141592653\nframe 2 key down space\nframe 5 loaded Loading\nframe 9 loaded Level02\nframe 12 quit\n",
              text);
    // The file reads back with its seed first.
    ASSERT_TRUE(ParseScriptedInput(text, events, error)) << error;
    // Seed, key, two loaded lines and quit make five; the header is a comment and yields no event.
    ASSERT_EQ(5u, events.size());
    EXPECT_EQ(ScriptedInputEvent::kSeed, events[0].kind);
    EXPECT_EQ(3141592653u, events[0].seed);
    EXPECT_EQ("Level02", events[3].text);
    // "loaded" leaves this flag false, which tells it apart from "added" when the line is written
    // back.
    EXPECT_FALSE(events[3].additive);
}
} // namespace
