/*
 * Feeds hand-built SDL events to the window's event handler and checks the key codes, touches and
 * recorded lines that come out. The touch tests call InitTouches before the first event and
 * ResetTouches at the end, because touch state outlives a test. Phases are read after
 * UpdateTouchPhasesForFrame, which closes a frame.
 */
#include <gtest/gtest.h>

#include "GameView/OrbelView.h"
#include "GameView/WindowInput.h"
#include "PlatformInput/ScriptedInput.h"
#include "TestSupport/ScopedScreenManager.h"
#include "TestSupport/LogCapture.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace
{

TEST(WindowInput, SDLKeysMapToTheInputManagersCodes)
{
    const struct
    {
        int sdl;
        int code;
    } cases[] = {{SDLK_a, 97}, {SDLK_SPACE, 32}, {SDLK_RIGHT, 275}, {SDLK_LEFT, 276}, {SDLK_LCTRL, 306}, {SDLK_LALT, 308},
                 {SDLK_LGUI, 310}, {SDLK_KP_0, 256}, {SDLK_KP_5, 261}, {SDLK_KP_ENTER, 271}, {SDLK_F1, 282}, {SDLK_F15, 296},
                 {SDLK_ESCAPE, 27}, {SDLK_CLEAR, 12}, {SDLK_PAUSE, 19}, {SDLK_CAPSLOCK, 301}, {SDLK_VOLUMEUP, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.code, KeyCodeFromSDLKey(c.sdl)) << c.sdl;
}

TEST(WindowInput, MouseDragIsOneTouch)
{
    ScopedScreenManager scope;
    NoSurfaceHost host;
    OrbelView view(host);
    view.initWithFrame(480, 320, 2.0f); // a 960 x 640 pixel window
    InitTouches();
    SDL_Event e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 0;
    e.button.y = 0;
    EXPECT_TRUE(HandleWindowInputEvent(&e, view));
    UpdateTouchPhasesForFrame();
    Touch t;
    ASSERT_TRUE(GetTouch(0, t));
    EXPECT_EQ(kTouchBegan, t.phase);
    // The event's y runs down from the top of the window and the touch's runs up from the bottom,
    // so 0 becomes 640.
    EXPECT_FLOAT_EQ(640, t.position.y);

    // Move and release both arrive before the next frame update, so the frame shows one ended
    // touch whose delta spans the whole drag: 960 - 0.
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 960;
    e.motion.y = 640;
    HandleWindowInputEvent(&e, view);
    e = {};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 960;
    e.button.y = 640;
    HandleWindowInputEvent(&e, view);
    UpdateTouchPhasesForFrame();
    ASSERT_EQ(1, GetTouchCount());
    ASSERT_TRUE(GetTouch(0, t));
    EXPECT_EQ(kTouchEnded, t.phase);
    EXPECT_FLOAT_EQ(960, t.position.x);
    EXPECT_FLOAT_EQ(0, t.position.y);
    EXPECT_FLOAT_EQ(960, t.deltaPosition.x);

    e = {};
    e.type = SDL_WINDOWEVENT;
    EXPECT_FALSE(HandleWindowInputEvent(&e, view));
    ResetTouches();
}
// Global because the recorder is a plain function pointer and can carry no state of its own.
std::vector<std::string> gRecorded;
void RecordLine(const ScriptedInputEvent& e)
{
    gRecorded.push_back(FormatScriptedInputEvent(e));
}

// What the window records: the mouse's touch as finger 0 in view points, keys by their input
// manager names; a key without one is left out, with one warning however often it is pressed.
TEST(WindowInput, RecordsTheMouseAsFingerZeroAndKeysByName)
{
    ScopedScreenManager scope;
    NoSurfaceHost host;
    OrbelView view(host);
    view.initWithFrame(480, 320, 2.0f); // a 960 x 640 pixel window
    InitTouches();
    gRecorded.clear();
    SetWindowInputRecorder(RecordLine);
    LogCapture log;
    SDL_Event e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 301;
    e.button.y = 100;
    HandleWindowInputEvent(&e, view);
    // The position is kept from the press: 301 / 2 = 150.5 and 100 / 2 = 50.
    e.type = SDL_MOUSEBUTTONUP;
    HandleWindowInputEvent(&e, view);
    // The nameless key comes twice to prove the single warning. Warned keys are remembered for the
    // whole process, so an earlier test that recorded this key would use the warning up.
    for (SDL_Keycode key : {SDLK_SPACE, SDLK_VOLUMEUP, SDLK_VOLUMEUP, SDLK_r})
    {
        e = {};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        HandleWindowInputEvent(&e, view);
    }
    // The recorder is a global too and would stay installed for later tests.
    SetWindowInputRecorder(nullptr);
    const std::vector<std::string> expected = {"frame 0 touch 0 began 150.5 50", "frame 0 touch 0 ended 150.5 50", "frame 0 key down space",
                                               "frame 0 key down r"};
    EXPECT_EQ(expected, gRecorded);
    EXPECT_EQ(1u, LogCapture::CountContaining("has no input manager name"));
    ResetTouches();
}
} // namespace
