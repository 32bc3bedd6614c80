/*
 * Checks the path from the controller list to the input manager's axes and keys. Most tests
 * connect scripted controllers, set their fields directly, run PollJoysticks and look at the
 * result; the last one sends a virtual SDL joystick through the same poll. The controller list is
 * global to the process, so the fixture resets it around each test. Loading is left to the test
 * bodies because the state before it is tested as well.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "Controllers/GameControllers.h"
#include "Input/KeyNames.h"
#include "TestSupport/ScopedInputManager.h"

namespace
{
// The input manager in the manager context; each test loads the controller framework itself.
class GameControllersTest : public ::testing::Test
{
protected:
    // A reset on both sides keeps controllers, pause flags and SDL's subsystem from leaking
    // between tests.
    void SetUp() override { ResetGameControllers(); }
    void TearDown() override { ResetGameControllers(); }

    // Whether the key is held once the poll is done.
    bool Key(const std::string& name) const { return input->keysHeld.Test(KeyCodeFromName(name)); }

    // Must be declared before input, which is initialized from it.
    ScopedInputManager scope;
    InputManager* input = scope.manager;
};

std::vector<std::string> Names()
{
    // The stale entry shows that GetJoystickNames replaces the vector's content instead of adding
    // to it.
    std::vector<std::string> names = {"stale"};
    GetJoystickNames(names);
    return names;
}
}

TEST_F(GameControllersTest, WithoutTheFrameworkThereAreNoControllers)
{
    // The controller does enter the list; the missing load is what hides it from the count, the
    // names and the poll.
    ConnectScriptedController(0, true, true, "Early");
    EXPECT_EQ(0u, GetJoystickCount());
    EXPECT_TRUE(Names().empty());
    PollJoysticks();
    EXPECT_FALSE(Key("joystick 1 button 0"));
}

TEST_F(GameControllersTest, NamesGiveProfileLinkNumberAndVendor)
{
    LoadGameControllerFramework();
    // The ids 10 to 12 differ from the list positions, so the expected numbers 1 to 3 can come
    // only from the position.
    ConnectScriptedController(10, false, true, "Acme");
    ConnectScriptedController(11, true, false, "Bolt");
    ConnectScriptedController(12, true, false, "Cog Works");
    const std::vector<std::string> expected = {"[basic,wired] joystick 1 by Acme", "[extended,wireless] joystick 2 by Bolt",
                                               "[extended,wireless] joystick 3 by Cog Works"};
    EXPECT_EQ(expected, Names());
    // Twelve bytes hold eleven characters and the terminating zero, which cuts the name after the
    // w of wireless.
    char small[12];
    GetJoystickName(2, small, sizeof small);
    EXPECT_STREQ("[extended,w", small);
    GetJoystickName(3, small, sizeof small);
    EXPECT_STREQ("unknown", small);
    // With the middle controller gone, Cog Works drops from index 2 to 1 and so becomes joystick
    // 2.
    DisconnectScriptedController(11);
    EXPECT_EQ("[extended,wireless] joystick 2 by Cog Works", Names()[1]) << "later controllers move up";
}

TEST_F(GameControllersTest, SticksAndPadsBecomeAxesWithUpNegative)
{
    LoadGameControllerFramework();
    // The fields are filled before the next connect, which may move the list's storage and end
    // this reference.
    PlatformController& extended = ConnectScriptedController(0, true, false, "Ext");
    extended.axes[kLeftStickX] = 0.25f;
    extended.axes[kLeftStickY] = 1.0f;
    extended.axes[kRightStickX] = -0.5f;
    extended.axes[kRightStickY] = 0.75f;
    PlatformController& basic = ConnectScriptedController(1, false, false, "Basic");
    basic.buttons[kPadUp] = true;
    basic.buttons[kPadLeft] = true;
    // What the basic profile lacks keeps its earlier value.
    input->SetJoystickPosition(2, 2, 0.5f);
    // Button 10 is the left trigger, which a basic controller does not report, so the poll must
    // leave the key held.
    input->SetKeyState(KeyCodeFromName("joystick 2 button 10"), true);
    PollJoysticks();
    // Row 0 is a filler so that joystick numbers index the table directly. In row 2, left gives -1
    // on axis 0, up gives -1 on axis 1, and axis 2 keeps the 0.5 set beforehand.
    const float expected[3][4] = {{0, 0, 0, 0}, {0.25f, -1.0f, -0.5f, -0.75f}, {-1.0f, -1.0f, 0.5f, 0}};
    for (int j = 1; j <= 2; ++j)
        for (int a = 0; a < 4; ++a)
            EXPECT_EQ(expected[j][a], input->GetJoystickPosition(j, a)) << "joystick " << j << " axis " << a;
    EXPECT_TRUE(Key("joystick 2 button 10"));
    EXPECT_TRUE(Key("joystick 2 button 4")) << "pad up";
    EXPECT_TRUE(Key("joystick 2 button 7")) << "pad left";
}

TEST_F(GameControllersTest, TheGenericKeyFollowsTheLastControllerPolled)
{
    LoadGameControllerFramework();
    ConnectScriptedController(0, true, false, "One").buttons[kButtonA] = true;
    ConnectScriptedController(1, true, false, "Two");
    PollJoysticks();
    EXPECT_TRUE(Key("joystick 1 button 14"));
    EXPECT_FALSE(Key("joystick 2 button 14"));
    // Joystick 1 sets the generic key, then joystick 2, polled later with the button up, clears
    // it.
    EXPECT_FALSE(Key("joystick button 14"));
    // The numbers are spelled out here rather than taken from the code under test, so a change in
    // the mapping shows up.
    struct Case
    {
        ControllerButton element;
        int number;
    } cases[] = {{kPadUp, 4},        {kPadRight, 5},     {kPadDown, 6}, {kPadLeft, 7}, {kLeftShoulder, 8}, {kRightShoulder, 9},
                 {kLeftTrigger, 10}, {kRightTrigger, 11}, {kButtonY, 12}, {kButtonB, 13}, {kButtonA, 14},   {kButtonX, 15}};
    for (const Case& c : cases)
    {
        // Clearing first leaves one button down on the second controller. The first still holds A,
        // yet the generic keys follow the second.
        for (bool& b : GetPlatformControllers()[1].buttons)
            b = false;
        GetPlatformControllers()[1].buttons[c.element] = true;
        PollJoysticks();
        const std::string n = std::to_string(c.number);
        EXPECT_TRUE(Key("joystick 2 button " + n)) << n;
        EXPECT_TRUE(Key("joystick button " + n)) << n;
    }
    // No element maps to 1, 2 or 3, and 0 belongs to the pause.
    for (int unused : {1, 2, 3})
        EXPECT_FALSE(Key("joystick button " + std::to_string(unused)));
}

TEST_F(GameControllersTest, APauseHoldsButtonZeroForOnePoll)
{
    LoadGameControllerFramework();
    for (int i = 0; i < 5; ++i)
        ConnectScriptedController(i, true, false, "Pad");
    // The list does not change after this, so its elements can be passed as the paused
    // controllers.
    const std::vector<PlatformController>& list = GetPlatformControllers();
    OnControllerPaused(list[0]); // before the first poll installs the handlers: still counted
    PollJoysticks();
    EXPECT_TRUE(Key("joystick 1 button 0"));
    // The first poll cleared the flag, so this one releases the key.
    PollJoysticks();
    EXPECT_FALSE(Key("joystick 1 button 0"));
    OnControllerPaused(list[1]);
    OnControllerPaused(list[1]); // two presses between polls cancel out
    OnControllerPaused(list[3]);
    OnControllerPaused(list[4]); // the fifth has no flag
    PollJoysticks();
    EXPECT_FALSE(Key("joystick 2 button 0"));
    EXPECT_TRUE(Key("joystick 4 button 0"));
    EXPECT_FALSE(Key("joystick 5 button 0"));
    EXPECT_TRUE(Key("joystick button 0")) << "the generic key ends with joystick 4's flag";
    PollJoysticks();
    EXPECT_FALSE(Key("joystick button 0"));
}

TEST_F(GameControllersTest, ControllersPastTheEleventhOnlyDriveGenericKeys)
{
    LoadGameControllerFramework();
    for (int i = 0; i < 12; ++i)
        ConnectScriptedController(i, true, false, "Pad");
    // Index 11 is joystick 12, whose specific key name yields code 0; a missing check would press
    // key 0.
    GetPlatformControllers()[11].buttons[kButtonX] = true;
    GetPlatformControllers()[11].axes[kLeftStickX] = 1.0f;
    PollJoysticks();
    EXPECT_TRUE(Key("joystick button 15"));
    EXPECT_FALSE(input->GetKey(0)) << "no key of its own, and not key code 0 either";
    // The twelfth stick's full deflection must not turn up under another joystick number.
    for (int j = 0; j < 12; ++j)
        EXPECT_EQ(0.0f, input->GetJoystickPosition(j, 0)) << j;
}

// A virtual pad in SDL's own joystick layer, as a plugged-in one would appear.
TEST_F(GameControllersTest, SDLPadsAreListedReadAndPaused)
{
    // Starts SDL's controller subsystem, which the virtual device below needs.
    LoadGameControllerFramework();
    ASSERT_TRUE(SDL_WasInit(SDL_INIT_GAMECONTROLLER)) << SDL_GetError();
    SDL_VirtualJoystickDesc desc;
    // Fields not set below stay zero, so the device has no callbacks.
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // With the full count of axes and buttons, the controller enum values can serve directly as
    // the joystick's indices.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Virtual Pad";
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    // The test's own handle, used to set values; the controller code opens the device separately.
    SDL_Joystick* stick = SDL_JoystickOpen(device);
    ASSERT_NE(nullptr, stick) << SDL_GetError();

    // Besides listing the pad, this poll sets hasPauseHandler, without which the start press
    // further down would not count.
    PollJoysticks();
    ASSERT_EQ(1u, GetJoystickCount());
    EXPECT_EQ("[extended,wireless] joystick 1 by Virtual Pad", Names()[0]);

    // Left stick pushed fully up, right stick half down, A held.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_RIGHTY, 16384);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    PollJoysticks();
    // The raw -32768 is clamped to -1 and its sign flipped twice on the way.
    EXPECT_EQ(-1.0f, input->GetJoystickPosition(1, 1));
    EXPECT_NEAR(16384.0f / 32767, input->GetJoystickPosition(1, 3), 1e-6f);
    EXPECT_TRUE(Key("joystick 1 button 14"));

    // The start button is the pause: one poll of button 0 per press.
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_START, 1);
    PollJoysticks();
    EXPECT_TRUE(Key("joystick 1 button 0"));
    // Start is still held, but without a new press button 0 is released.
    PollJoysticks();
    EXPECT_FALSE(Key("joystick 1 button 0"));

    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(device);
    // The update drops the detached pad, and the poll then returns on the empty list before it
    // writes a key.
    PollJoysticks();
    EXPECT_EQ(0u, GetJoystickCount());
    EXPECT_TRUE(Key("joystick 1 button 14")) << "keys keep their last values after a disconnect";
}
