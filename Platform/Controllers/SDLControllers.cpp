/*
 * Feeds the pads SDL finds into the platform's controller list. An update has a fixed order:
 * refresh SDL's state, drop detached pads, open new ones, then copy the state of the open pads
 * into their list entries and look for a fresh start press. The open handles stay here in gPads,
 * tied to the entries by SDL's instance id. The list passed in must be the one
 * FindPlatformController searches, because entries added to the first are looked up through the
 * second.
 */
#include "Controllers/SDLControllers.h"

#include "Controllers/GameControllers.h"

#include <SDL.h>

#include <algorithm>

namespace
{
// An open SDL handle, closed when the pad detaches or on stop. startDown is the start button's
// state at the last update, so holding the button pauses once.
struct OpenPad
{
    SDL_GameController* pad;
    SDL_JoystickID instance;
    bool startDown;
};

std::vector<OpenPad> gPads;
bool gStarted = false;

float StickValue(SDL_GameController* pad, SDL_GameControllerAxis axis)
{
    // SDL's axis range is lopsided: -32768 / 32767 falls just below -1 and is clamped, while 32767
    // gives exactly 1.
    return std::max(-1.0f, float(SDL_GameControllerGetAxis(pad, axis)) / 32767.0f);
}

bool Pressed(SDL_GameController* pad, SDL_GameControllerButton button)
{
    return SDL_GameControllerGetButton(pad, button) != 0;
}

void ReadPad(SDL_GameController* pad, PlatformController& c)
{
    // SDL's y axes grow downwards; the platform's grow upwards.
    c.axes[kLeftStickX] = StickValue(pad, SDL_CONTROLLER_AXIS_LEFTX);
    // PollJoysticks negates y again, so a stick pushed up goes from -1 in SDL to 1 here and back
    // to -1 in the input manager.
    c.axes[kLeftStickY] = -StickValue(pad, SDL_CONTROLLER_AXIS_LEFTY);
    c.axes[kRightStickX] = StickValue(pad, SDL_CONTROLLER_AXIS_RIGHTX);
    c.axes[kRightStickY] = -StickValue(pad, SDL_CONTROLLER_AXIS_RIGHTY);
    c.buttons[kPadUp] = Pressed(pad, SDL_CONTROLLER_BUTTON_DPAD_UP);
    c.buttons[kPadRight] = Pressed(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    c.buttons[kPadDown] = Pressed(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    c.buttons[kPadLeft] = Pressed(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    c.buttons[kLeftShoulder] = Pressed(pad, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    c.buttons[kRightShoulder] = Pressed(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    // A trigger counts as pressed past half its travel.
    c.buttons[kLeftTrigger] = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > 16383;
    c.buttons[kRightTrigger] = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > 16383;
    c.buttons[kButtonY] = Pressed(pad, SDL_CONTROLLER_BUTTON_Y);
    c.buttons[kButtonB] = Pressed(pad, SDL_CONTROLLER_BUTTON_B);
    c.buttons[kButtonA] = Pressed(pad, SDL_CONTROLLER_BUTTON_A);
    c.buttons[kButtonX] = Pressed(pad, SDL_CONTROLLER_BUTTON_X);
}

void Remove(std::vector<PlatformController>& list, SDL_JoystickID instance)
{
    // The source is compared as well, because a scripted controller may carry the same number as
    // its id.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const PlatformController& c) { return c.source == PlatformController::kSDL && c.id == instance; }),
               list.end());
}
}

bool StartSDLControllers()
{
    if (gStarted)
        return true;
    // Pads are read without a focused window (headless there is none).
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // On failure gStarted stays false, so the update and stop calls return at once and scripted
    // controllers work on without SDL.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        return false;
    // The pads are polled: no events pile up in a queue that nobody reads headless.
    SDL_GameControllerEventState(SDL_IGNORE);
    SDL_JoystickEventState(SDL_IGNORE);
    gStarted = true;
    return true;
}

void UpdateSDLControllers(std::vector<PlatformController>& list)
{
    if (!gStarted)
        return;
    // With events ignored, this call is what refreshes the state read below.
    SDL_GameControllerUpdate();
    // The index advances past a pad that stays; an erase moves the next pad into the same slot.
    for (size_t i = 0; i < gPads.size();)
    {
        if (SDL_GameControllerGetAttached(gPads[i].pad))
        {
            ++i;
            continue;
        }
        Remove(list, gPads[i].instance);
        SDL_GameControllerClose(gPads[i].pad);
        gPads.erase(gPads.begin() + i);
    }
    const int devices = SDL_NumJoysticks();
    for (int d = 0; d < devices; ++d)
    {
        if (!SDL_IsGameController(d))
            continue;
        // The device index can shift as pads come and go. The instance id stays with one
        // connection, so it decides whether a pad is already open.
        const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(d);
        if (std::any_of(gPads.begin(), gPads.end(), [&](const OpenPad& p) { return p.instance == instance; }))
            continue;
        SDL_GameController* pad = SDL_GameControllerOpen(d);
        if (pad == nullptr)
            continue;
        gPads.push_back({pad, instance, false});
        PlatformController c;
        c.source = PlatformController::kSDL;
        c.id = instance;
        c.extended = SDL_GameControllerHasAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX) &&
                     SDL_GameControllerHasAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
        // Only a reported wired state counts; a pad with an unknown power level is listed as
        // wireless.
        c.attached = SDL_JoystickCurrentPowerLevel(SDL_GameControllerGetJoystick(pad)) == SDL_JOYSTICK_POWER_WIRED;
        const char* name = SDL_GameControllerName(pad);
        c.vendor = name ? name : "";
        list.push_back(c);
    }
    for (OpenPad& p : gPads)
    {
        // Looked up afresh because additions and removals can move the entries.
        PlatformController* c = FindPlatformController(PlatformController::kSDL, p.instance);
        if (c == nullptr)
            continue;
        ReadPad(p.pad, *c);
        const bool start = Pressed(p.pad, SDL_CONTROLLER_BUTTON_START);
        // A pause needs the change from up to down. hasPauseHandler is still false in the update
        // that finds a pad, so a start button held while connecting is noted in startDown without
        // pausing.
        if (start && !p.startDown && c->hasPauseHandler)
            OnControllerPaused(*c);
        p.startDown = start;
    }
}

void StopSDLControllers()
{
    if (!gStarted)
        return;
    // The handles are closed while the subsystem still runs. The list entries stay;
    // ResetGameControllers clears them.
    for (OpenPad& p : gPads)
        SDL_GameControllerClose(p.pad);
    gPads.clear();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    gStarted = false;
}
