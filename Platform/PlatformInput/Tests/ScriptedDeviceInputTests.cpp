/*
 * Tests the text parser for scripted device input: orientation, controller, location, heading and
 * screen lines. One test parses a valid script and checks the fields set for each kind of event;
 * the other runs a table of bad lines and compares the exact error text. A parse either fills the
 * event list in line order or fails with a message naming the line, leaving the caller's list at
 * its old size.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlatformInput/ControllerElements.h"
#include "PlatformInput/ScriptedInput.h"

// Events come out one per line in script order, so the index into the list is the line number
// minus one. Which fields carry meaning depends on the event's kind, and for controllers also on
// the action.
TEST(ScriptedDeviceInput, ReadsOrientationControllerAndLocationLines)
{
    std::vector<ScriptedInputEvent> events;
    std::string error;
    ASSERT_TRUE(ParseScriptedInput("frame 0 orientation 3\n"
                                   "frame 1 controller 2 connect basic wired Acme  Pad Co\n"
                                   "frame 1 controller 2 axis lefty -0.5\n"
                                   "frame 1 controller 2 button righttrigger down\n"
                                   "frame 2 controller 2 pause\n"
                                   "frame 3 controller 2 disconnect\n"
                                   "frame 4 location 52.5 -13.25 34 5 8\n"
                                   "frame 4 heading 350 352.5 3 10 -20 30 1700000000.5\n"
                                   "frame 5 location-failure\n"
                                   "frame 6 screen connect 1280 720\n"
                                   "frame 7 screen disconnect\n",
                                   events, error))
        << error;
    ASSERT_EQ(11u, events.size());
    EXPECT_EQ(ScriptedInputEvent::kOrientation, events[0].kind);
    EXPECT_EQ(3, events[0].orientation);
    const ScriptedInputEvent& connect = events[1];
    EXPECT_EQ(ScriptedInputEvent::kController, connect.kind);
    EXPECT_EQ(ScriptedInputEvent::kConnect, connect.controllerAction);
    EXPECT_EQ(2, connect.controller);
    // The word "basic" clears this flag and "extended" would set it.
    EXPECT_FALSE(connect.extended);
    EXPECT_TRUE(connect.wired);
    // The vendor is the rest of the line, with runs of spaces reduced to one: the script has two
    // between "Acme" and "Pad".
    EXPECT_EQ("Acme Pad Co", connect.vendor);
    // Axis and button names map to shared element constants; an axis line fills value, while a
    // button line fills pressed.
    EXPECT_EQ(kLeftStickY, events[2].element);
    EXPECT_EQ(-0.5f, events[2].value);
    EXPECT_EQ(kRightTrigger, events[3].element);
    EXPECT_TRUE(events[3].pressed);
    EXPECT_EQ(ScriptedInputEvent::kPause, events[4].controllerAction);
    EXPECT_EQ(ScriptedInputEvent::kDisconnect, events[5].controllerAction);
    EXPECT_EQ(ScriptedInputEvent::kLocation, events[6].kind);
    // Numbers keep the order of the line: latitude, longitude, altitude, horizontal accuracy,
    // vertical accuracy. Index 1 is therefore the longitude and index 4 the last accuracy.
    EXPECT_EQ(-13.25, events[6].numbers[1]);
    EXPECT_EQ(8.0, events[6].numbers[4]);
    // The sixth number of a location line is an optional time; this line has five, so the flag
    // stays false.
    EXPECT_FALSE(events[6].hasTime);
    EXPECT_EQ(ScriptedInputEvent::kHeading, events[7].kind);
    EXPECT_EQ(352.5, events[7].numbers[1]);
    // A heading line holds magnetic, true, accuracy, x, y and z, then an optional time. Index 4 is
    // y and index 6 the time.
    EXPECT_EQ(-20.0, events[7].numbers[4]);
    EXPECT_TRUE(events[7].hasTime);
    // Needs double precision: a float near 1.7 billion has steps of 128 and would lose the half
    // second.
    EXPECT_EQ(1700000000.5, events[7].numbers[6]);
    EXPECT_EQ(ScriptedInputEvent::kLocationFailure, events[8].kind);
    EXPECT_EQ(ScriptedInputEvent::kScreen, events[9].kind);
    EXPECT_TRUE(events[9].screenConnect);
    EXPECT_EQ(1280, events[9].screenWidth);
    EXPECT_EQ(720, events[9].screenHeight);
    EXPECT_EQ(ScriptedInputEvent::kScreen, events[10].kind);
    EXPECT_FALSE(events[10].screenConnect);
}

TEST(ScriptedDeviceInput, UnknownElementsAndOutOfRangeValuesAreRefusedByLine)
{
    // Many rows sit just past a limit, such as 4097 for a screen side, 16 for a controller id or
    // 361 for a heading. Others use the wrong number of words, a fraction where a whole number is
    // needed, or inf and nan, which must fail the range checks as well.
    const struct
    {
        const char* line;
        const char* error;
    } cases[] = {
        {"frame 1 orientation 7", "expected 'orientation <0-6>'"},
        {"frame 1 screen connect 0 480", "bad screen size '0 480' (1 to 4096 a side)"},
        {"frame 1 screen connect 640 4097", "bad screen size '640 4097' (1 to 4096 a side)"},
        {"frame 1 screen connect 16384 16384", "bad screen size '16384 16384' (1 to 4096 a side)"},
        {"frame 1 screen connect 640.5 480", "bad screen size '640.5 480' (1 to 4096 a side)"},
        {"frame 1 screen connect 640", "expected 'screen connect <width> <height>' or 'screen disconnect'"},
        {"frame 1 screen disconnect 1", "expected 'screen connect <width> <height>' or 'screen disconnect'"},
        {"frame 1 screen", "expected 'screen connect <width> <height>' or 'screen disconnect'"},
        {"frame 1 orientation 2.5", "expected 'orientation <0-6>'"},
        {"frame 1 controller 16 pause", "bad controller id '16' (0 to 15)"},
        {"frame 1 controller -1 pause", "bad controller id '-1' (0 to 15)"},
        {"frame 1 controller 0 connect extended wired", "expected 'controller <id> connect extended|basic wired|wireless <vendor>'"},
        {"frame 1 controller 0 connect fancy wired X", "expected 'controller <id> connect extended|basic wired|wireless <vendor>'"},
        {"frame 1 controller 0 axis leftz 0.5", "unknown controller axis 'leftz'"},
        {"frame 1 controller 0 axis leftx 1.5", "bad axis value '1.5' (-1 to 1)"},
        {"frame 1 controller 0 axis leftx inf", "bad axis value 'inf' (-1 to 1)"},
        {"frame 1 controller 0 button start down", "unknown controller button 'start'"},
        {"frame 1 controller 0 button a pressed", "expected 'controller <id> button <button> down|up'"},
        {"frame 1 controller 0 pause now", "expected 'controller <id> pause'"},
        {"frame 1 controller 0 shake", "unknown controller action 'shake'"},
        {"frame 1 controller 0", "expected 'controller <id> connect|axis|button|pause|disconnect ...'"},
        {"frame 1 location 91 0 0 1 1", "bad latitude '91'"},
        {"frame 1 location 0 -180.5 0 1 1", "bad longitude '-180.5'"},
        {"frame 1 location 0 0 0 -1 1", "bad horizontal accuracy '-1'"},
        {"frame 1 location 0 0 nan 1 1", "bad altitude 'nan'"},
        {"frame 1 location 0 0 0 1 1 -5", "bad time '-5'"},
        {"frame 1 location 0 0 0 1", "expected 'location <latitude> <longitude> <altitude> <horizontal accuracy> <vertical accuracy> [<time>]'"},
        {"frame 1 heading 361 0 0 0 0 0", "bad magnetic heading '361'"},
        {"frame 1 heading 0 -1 0 0 0 0", "bad true heading '-1'"},
        {"frame 1 heading 0 0 0 0 0 0 0 0", "expected 'heading <magnetic> <true> <accuracy> <x> <y> <z> [<time>]'"},
        {"frame 1 location-failure now", "expected 'location-failure'"},
    };
    for (const auto& c : cases)
    {
        // Starts with one element to expose changes on failure: a cleared list would have 0
        // entries and an appended one 2.
        std::vector<ScriptedInputEvent> events(1);
        std::string error;
        const std::string text = std::string("frame 0 accel 0 0 1\n") + c.line + "\n";
        EXPECT_FALSE(ParseScriptedInput(text, events, error)) << c.line;
        EXPECT_EQ(std::string("line 2: ") + c.error, error) << c.line;
        EXPECT_EQ(1u, events.size()) << c.line;
    }
}
