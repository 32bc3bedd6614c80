/*
 * Checks key names, axis smoothing, button edges, joystick and mouse input, and the KeyBits
 * container. The InputManager cases share a fixture that builds a fresh manager through the object
 * runtime and tears it down again. A case feeds device state through SetKeyState,
 * SetJoystickPosition or public fields, runs ProcessInput to turn it into axis values, and calls
 * EndFrame to drop the per-frame edges and mouse movement. The order matters: input set after
 * ProcessInput does not reach the axes until the next call. Expected numbers follow from the
 * default axis table, so changing a default changes them too.
 */
#include <gtest/gtest.h>

#include "Input/InputManager.h"
#include "Input/KeyNames.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ModuleInterfaces.h"

namespace
{
InputAxis& AxisAt(InputManager& input, int index)
{
    return input.m_Axes[index];
}

const int kRight = 275, kLeft = 276, kSpace = 32;

// A manager as the factory makes it, with the class's callbacks run.
InputManager& MakeInputManager()
{
    // The runtime and the class entry must exist before an object can be created by class ID, and
    // the init callbacks run before the first instance.
    InitObjectRuntime();
    RegisterClass_InputManager();
    RunClassRegistrations();
    RunClassInitCallbacks();
    return *static_cast<InputManager*>(Object::CreateObjectOfClass(InputManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

class InputManagerTest : public ::testing::Test
{
protected:
    InputManagerTest() : input(MakeInputManager()) {}
    ~InputManagerTest() override
    {
        // Teardown mirrors MakeInputManager: the manager goes first, while its class and the
        // runtime it was created from still exist.
        DeleteObjectNow(&input);
        RunClassCleanupCallbacks();
        CleanupObjectRuntime();
    }
    InputManager& input;
};

// One frame as the player loop runs it: axis step at the start, edges cleared at the end.
void RunFrame(InputManager& input, float dt)
{
    input.ProcessInput(dt);
    input.EndFrame();
}
} // namespace

TEST(KeyNames, TableHoldsTheNamedCodesOnly)
{
    // The round trip also proves that names are unique: if two codes shared one, the reverse
    // lookup could return just one of them and the other would fail.
    int named = 0;
    for (int code = 0; code < kKeyCodeCount; ++code)
        if (!KeyNameFromCode(code).empty())
        {
            ++named;
            EXPECT_EQ(code, KeyCodeFromName(KeyNameFromCode(code))) << code;
        }
    EXPECT_EQ(478, named);

    struct Case { int code; const char* name; };
    // The cases sit mostly at the ends of ranges. Joystick buttons come in blocks of 20, so button
    // 19 of joystick 11 is 350 + 10 * 20 + 19 = 569.
    const Case cases[] = {{8, "backspace"}, {34, "\""}, {92, "\\"}, {96, "`"}, {97, "a"}, {127, "delete"},
                          {160, "world 0"}, {255, "world 95"}, {266, "[.]"}, {271, "enter"}, {281, "page down"},
                          {296, "f15"}, {313, "alt gr"}, {322, "undo"}, {323, "mouse 0"}, {329, "mouse 6"},
                          {330, "joystick button 0"}, {349, "joystick button 19"}, {350, "joystick 1 button 0"},
                          {569, "joystick 11 button 19"}};
    for (const Case& c : cases)
        EXPECT_EQ(c.name, KeyNameFromCode(c.code)) << c.code;

    // Gaps between the ranges and codes beyond either end give an empty name.
    for (int code : {0, 10, 37, 65, 90, 123, 126, 159, 297, 299, 570, -1})
        EXPECT_EQ("", KeyNameFromCode(code)) << code;
    // Lookup is case-sensitive, and a name that matches nothing gives 0.
    EXPECT_EQ(0, KeyCodeFromName("Space"));
    EXPECT_EQ(0, KeyCodeFromName(""));
    EXPECT_EQ(kSpace, KeyCodeFromName("space"));
}

TEST_F(InputManagerTest, DefaultAxesFollowTheTable)
{
    ASSERT_EQ(15u, input.m_Axes.size());
    const InputAxis& horizontal = AxisAt(input, 0);
    EXPECT_EQ("Horizontal", horizontal.m_Name);
    EXPECT_EQ(kRight, horizontal.positiveButton);
    EXPECT_EQ(kLeft, horizontal.negativeButton);
    EXPECT_EQ('d', horizontal.altPositiveButton);
    EXPECT_EQ('a', horizontal.altNegativeButton);
    EXPECT_TRUE(horizontal.snap);
    EXPECT_EQ(kMouseButton0 + 1, AxisAt(input, 3).altPositiveButton);
    EXPECT_EQ(0, AxisAt(input, 5).altPositiveButton);
    EXPECT_EQ(2, AxisAt(input, 8).axis);
    EXPECT_EQ(InputAxis::kJoystickAxis, AxisAt(input, 10).type);
    EXPECT_TRUE(AxisAt(input, 10).invert);
    EXPECT_FLOAT_EQ(0.19f, AxisAt(input, 10).dead);
    EXPECT_EQ(kJoystickButton0 + 3, AxisAt(input, 14).positiveButton);

    // Reset has to rebuild the default table from nothing and drop the pending composition text.
    input.m_Axes.clear();
    input.compositionString = "ime";
    input.Reset();
    EXPECT_EQ(15u, input.m_Axes.size());
    EXPECT_EQ("", input.compositionString);
}

TEST_F(InputManagerTest, PressAndReleaseInOneFrameCountsForBothEdges)
{
    // A tap shorter than a frame must not be lost: the key is no longer held, yet the button reads
    // as pressed until EndFrame clears the edges.
    input.SetKeyState(kSpace, true);
    input.SetKeyState(kSpace, false);
    EXPECT_TRUE(input.GetButton("Jump"));
    EXPECT_TRUE(input.GetButtonDown("Jump"));
    EXPECT_TRUE(input.GetButtonUp("Jump"));
    EXPECT_FALSE(input.keysHeld.Test(kSpace));
    EXPECT_TRUE(input.GetAnyKey());
    input.EndFrame();
    EXPECT_FALSE(input.GetButton("Jump"));
    EXPECT_FALSE(input.GetAnyKey());

    // A repeated press of a held key is no new press.
    input.SetKeyState(kSpace, true);
    // Clears the down edge of the first press, so an edge seen below could come from the repeat
    // alone.
    input.EndFrame();
    input.SetKeyState(kSpace, true);
    EXPECT_FALSE(input.GetButtonDown("Jump"));
    EXPECT_TRUE(input.GetButton("Jump"));
    EXPECT_FALSE(input.GetButton("Nothing"));
    EXPECT_EQ(0.0f, input.GetAxis("Nothing"));
}

TEST_F(InputManagerTest, ButtonEdgesIgnoreNonKeyAxes)
{
    // GetButton looks at the key whatever the axis type, while GetButtonDown skips an axis that is
    // not of the key type.
    input.m_Axes.clear();
    InputAxis stick("Stick");
    stick.type = InputAxis::kJoystickAxis;
    stick.positiveButton = kSpace;
    input.m_Axes.push_back(stick);
    input.SetKeyState(kSpace, true);
    EXPECT_TRUE(input.GetButton("Stick"));
    EXPECT_FALSE(input.GetButtonDown("Stick"));
}

TEST_F(InputManagerTest, KeyAxisRisesAndFallsWithSensitivityAndGravity)
{
    InputAxis& horizontal = AxisAt(input, 0);
    input.SetKeyState(kRight, true);
    int frames = 0;
    // One frame adds 0.06 (a rate of 3 over 0.02 s). Sixteen frames reach 0.96 and the 17th is
    // clamped to 1. The limit of 100 ends the loop if the value never gets there.
    while (horizontal.value < 1.0f && frames < 100)
    {
        RunFrame(input, 0.02f);
        ++frames;
    }
    EXPECT_EQ(17, frames);
    EXPECT_EQ(1.0f, horizontal.value);
    EXPECT_EQ(1.0f, horizontal.rawValue);
    RunFrame(input, 0.02f);
    EXPECT_EQ(1.0f, horizontal.value);

    input.SetKeyState(kRight, false);
    // Gravity takes off the same 0.06, giving 0.94, while the raw value drops to 0 at once.
    RunFrame(input, 0.02f);
    EXPECT_NEAR(0.94f, horizontal.value, 1e-5f);
    EXPECT_EQ(0.0f, horizontal.rawValue);
    // From 0.94 the fall needs 16 more frames; the remaining four show that it stops at exactly 0
    // without overshooting.
    for (int i = 0; i < 20; ++i)
        RunFrame(input, 0.02f);
    EXPECT_EQ(0.0f, horizontal.value);
}

TEST_F(InputManagerTest, SnapJumpsToZeroOnReversal)
{
    InputAxis& horizontal = AxisAt(input, 0);
    // Without snap the first step would give -0.34. With it, the reversal spends one frame on
    // reaching 0 and the next rises to 0.06.
    horizontal.value = -0.4f;
    input.SetKeyState(kRight, true);
    input.ProcessInput(0.02f);
    EXPECT_EQ(0.0f, horizontal.value);
    input.ProcessInput(0.02f);
    EXPECT_NEAR(0.06f, horizontal.value, 1e-6f);

    // Both directions held: the value stays, raw is 0.
    input.SetKeyState(kLeft, true);
    input.ProcessInput(0.02f);
    EXPECT_NEAR(0.06f, horizontal.value, 1e-6f);
    EXPECT_EQ(0.0f, horizontal.rawValue);
}

TEST_F(InputManagerTest, JoystickDeadZoneAndInversion)
{
    InputAxis& horizontal = AxisAt(input, 9);
    InputAxis& vertical = AxisAt(input, 10);
    struct Case { float raw, expected; };
    // Past the dead zone the rest is stretched back to the full range: (0.595 - 0.19) / (1 - 0.19)
    // = 0.5. A reading of 0.19 is still dead, and 3.0 is clamped to 1.
    const Case cases[] = {{0.19f, 0.0f}, {0.595f, 0.5f}, {1.0f, 1.0f}, {-0.595f, -0.5f}, {3.0f, 1.0f}};
    for (const Case& c : cases)
    {
        input.SetJoystickPosition(2, 0, c.raw);
        input.ProcessInput(0.02f);
        EXPECT_NEAR(c.expected, horizontal.value, 1e-5f) << c.raw;
    }

    // Inversion flips both values, but rawValue skips the dead zone and so keeps -0.595.
    input.SetJoystickPosition(2, 1, 0.595f);
    input.ProcessInput(0.02f);
    EXPECT_NEAR(-0.5f, vertical.value, 1e-5f);
    EXPECT_NEAR(-0.595f, vertical.rawValue, 1e-6f);
    // Joystick raw reads report the smoothed value.
    EXPECT_NEAR(-0.5f, input.GetAxisRaw("Vertical"), 1e-5f);
}

TEST_F(InputManagerTest, JoystickRowZeroMergesTheStrongestDeflection)
{
    // ProcessInput fills row 0 with the strongest deflection, sign included. Joysticks 4 and 5 tie
    // at 0.7 and the earlier one wins. Writes to row 12 or axis 20 leave nothing to read.
    input.SetJoystickPosition(1, 3, 0.5f);
    input.SetJoystickPosition(4, 3, -0.7f);
    input.SetJoystickPosition(5, 3, 0.7f);
    input.SetJoystickPosition(12, 0, 1.0f);
    input.SetJoystickPosition(1, 20, 1.0f);
    input.ProcessInput(0.0f);
    EXPECT_FLOAT_EQ(-0.7f, input.GetJoystickPosition(0, 3));
    EXPECT_EQ(0.0f, input.GetJoystickPosition(12, 0));
    EXPECT_EQ(0.0f, input.GetJoystickPosition(1, 20));
    EXPECT_EQ(0.0f, input.GetJoystickPosition(-1, 0));
}

TEST_F(InputManagerTest, AxisQueryPicksTheLargestMagnitude)
{
    // Two axes share this name. The values are set directly, with no ProcessInput that would
    // overwrite them; on a tie the earlier axis wins.
    AxisAt(input, 0).value = 0.6f;
    AxisAt(input, 9).value = -0.8f;
    EXPECT_FLOAT_EQ(-0.8f, input.GetAxis("Horizontal"));
    AxisAt(input, 0).value = 0.5f;
    AxisAt(input, 9).value = -0.5f;
    EXPECT_FLOAT_EQ(0.5f, input.GetAxis("Horizontal"));
}

TEST_F(InputManagerTest, MouseAxesScaleTheFrameMovement)
{
    // Movement is scaled by 0.1 and not by the frame time: 10 gives 1.0 and a wheel step of -2
    // gives -0.2.
    input.mouseDelta.x = 10.0f;
    input.mouseDelta.z = -2.0f;
    input.ProcessInput(0.02f);
    EXPECT_FLOAT_EQ(1.0f, input.GetAxisRaw("Mouse X"));
    EXPECT_FLOAT_EQ(-0.2f, input.GetAxis("Mouse ScrollWheel"));
    // EndFrame zeroes the movement, so a mouse at rest reads 0 in the next frame.
    input.EndFrame();
    input.ProcessInput(0.02f);
    EXPECT_EQ(0.0f, input.GetAxis("Mouse X"));
}

TEST_F(InputManagerTest, ResetInputStateClearsDevicesButKeepsSettings)
{
    input.SetKeyState(kSpace, true);
    input.SetJoystickPosition(3, 3, 1.0f);
    input.mousePosition.x = 40.0f;
    AxisAt(input, 0).value = 0.5f;
    // CheckConsistency drops keys, joystick positions and axis values, but leaves the mouse
    // position alone.
    input.CheckConsistency();
    EXPECT_FALSE(input.GetAnyKey());
    EXPECT_EQ(0.0f, input.GetJoystickPosition(3, 3));
    EXPECT_EQ(0.0f, AxisAt(input, 0).value);
    EXPECT_EQ(40.0f, input.mousePosition.x);
}

TEST_F(InputManagerTest, EatKeyPressFallsBackToTheGUIEditor)
{
    struct Editing : IGUIState
    {
        bool HasActiveTextEditor() override { return active; }
        bool active = false;
    } gui;
    EXPECT_TRUE(input.GetEatKeyPressOnTextFieldFocus());
    input.eatKeyPressOnTextFieldFocus = false;
    EXPECT_FALSE(input.GetEatKeyPressOnTextFieldFocus());
    // The GUI is asked once the setting is off; an active text editor then turns the answer back
    // to true.
    SetGUIStateInterface(&gui);
    EXPECT_FALSE(input.GetEatKeyPressOnTextFieldFocus());
    gui.active = true;
    EXPECT_TRUE(input.GetEatKeyPressOnTextFieldFocus());
    // gui is a local object, so the global pointer to it must be cleared before it goes out of
    // scope.
    SetGUIStateInterface(nullptr);
}

TEST(KeyBits, ResizeKeepsBitsAndMasksTheLastWord)
{
    KeyBits bits;
    bits.Resize(5, false);
    bits.Set(2, true);
    // Growing applies the fill value to the new bits 5 to 39 and leaves the old ones as they were.
    // Bit 40 is past the end and reads false.
    bits.Resize(40, true);
    EXPECT_TRUE(bits.Test(2));
    EXPECT_FALSE(bits.Test(1));
    EXPECT_TRUE(bits.Test(5));
    EXPECT_TRUE(bits.Test(39));
    EXPECT_FALSE(bits.Test(40));
    // Shrinking to 33 drops bits 33 to 39, which were set. Growing again must not bring them back
    // from the partly used last word.
    bits.Resize(33, false);
    EXPECT_TRUE(bits.Test(32));
    bits.Resize(40, false);
    EXPECT_FALSE(bits.Test(33));
}
