/*
 * Keeps the process's list of controllers and turns it into input-manager state on each poll.
 * Loading opens the gate that the count and the poll check, and tries to start SDL. A poll first
 * lets the SDL side add, drop and read pads, then writes axes and keys by list position, and last
 * spends the pause flags that OnControllerPaused toggled. The list, the flags and the two load
 * marks are globals without a lock, so calls must stay on one thread.
 */
#include "Controllers/GameControllers.h"

#include "Controllers/SDLControllers.h"
#include "Input/InputManager.h"
#include "Input/KeyNames.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
bool gLookedUp = false;
bool gLoaded = false;
std::vector<PlatformController> gControllers;
unsigned char gPauseFlags[4] = {};

// Button numbers of the input manager for the elements, in ControllerButton order.
const int kButtonNumbers[kControllerButtonCount] = {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

// Opposite directions held together cancel: right and left give 1 - 1 = 0, left alone gives -1.
float PadX(const PlatformController& c)
{
    return float(c.buttons[kPadRight]) - float(c.buttons[kPadLeft]);
}

float PadY(const PlatformController& c)
{
    return float(c.buttons[kPadUp]) - float(c.buttons[kPadDown]);
}

// A copy of a listed controller is found too, since source and id can match where the address does
// not; -1 means not listed.
int IndexOf(const PlatformController& controller)
{
    for (size_t i = 0; i < gControllers.size(); ++i)
        if (&gControllers[i] == &controller ||
            (gControllers[i].source == controller.source && gControllers[i].id == controller.id))
            return int(i);
    return -1;
}
}

void LoadGameControllerFramework()
{
    if (gLookedUp)
        return;
    gLookedUp = true;
    // The scripted controllers are always there; SDL's pads join when its subsystem starts.
    gLoaded = true;
    StartSDLControllers();
}

bool IsGameControllerFrameworkLoaded()
{
    return gLoaded;
}

unsigned GetJoystickCount()
{
    // Controllers may join the list before loading, but they stay uncounted until then.
    return gLoaded ? unsigned(gControllers.size()) : 0u;
}

void GetJoystickName(int index, char* buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return;
    if (index < 0 || unsigned(index) >= GetJoystickCount())
    {
        std::snprintf(buffer, size_t(size), "%s", "unknown");
        return;
    }
    const PlatformController& c = gControllers[size_t(index)];
    std::snprintf(buffer, size_t(size), "[%s,%s] joystick %d by %s", c.extended ? "extended" : "basic",
                  c.attached ? "wired" : "wireless", index + 1, c.vendor.c_str());
}

void GetJoystickNames(std::vector<std::string>& names)
{
    names.clear();
    const unsigned count = GetJoystickCount();
    for (unsigned i = 0; i < count; ++i)
    {
        char buffer[128] = {};
        GetJoystickName(int(i), buffer, sizeof buffer);
        names.push_back(buffer);
    }
}

// Key code 0 means there is no such key and is skipped. The joysticks share the generic key, so
// the last write in a poll wins: joystick 1 holding button 14 is overruled when joystick 2 reports
// it released.
void SetJoystickButton(int joystick, int button, bool pressed)
{
    InputManager* input = GetInputManagerPtr();
    if (input == nullptr)
        return;
    char name[128];
    std::snprintf(name, sizeof name, "joystick %d button %d", joystick, button);
    // Joysticks past the eleventh have no keys of their own: only the generic key follows them.
    if (const int specific = KeyCodeFromName(name))
        input->SetKeyState(specific, pressed);
    std::snprintf(name, sizeof name, "joystick button %d", button);
    if (const int generic = KeyCodeFromName(name))
        input->SetKeyState(generic, pressed);
}

void OnControllerPaused(const PlatformController& controller)
{
    const int index = IndexOf(controller);
    if (index >= 0 && index < 4)
        gPauseFlags[index] = !gPauseFlags[index];
}

void PollJoysticks()
{
    if (!gLoaded)
        return;
    // SDL goes first so that this poll works on the current list, and a start press found there
    // reaches button 0 below in the same poll.
    UpdateSDLControllers(gControllers);
    InputManager* input = GetInputManagerPtr();
    // Without controllers nothing is written, so keys and axes keep their last values.
    if (gControllers.empty() || input == nullptr)
        return;
    for (size_t j = 1; j - 1 < gControllers.size(); ++j)
    {
        PlatformController& c = gControllers[j - 1];
        // Set after SDL's update, so a pad found in this poll can pause from the next one on.
        c.hasPauseHandler = true;
        const int joystick = int(j);
        // Pushing a stick or the pad up gives a negative axis.
        if (c.extended)
        {
            input->SetJoystickPosition(joystick, 0, c.axes[kLeftStickX]);
            input->SetJoystickPosition(joystick, 1, -c.axes[kLeftStickY]);
            input->SetJoystickPosition(joystick, 2, c.axes[kRightStickX]);
            input->SetJoystickPosition(joystick, 3, -c.axes[kRightStickY]);
        }
        else
        {
            input->SetJoystickPosition(joystick, 0, PadX(c));
            input->SetJoystickPosition(joystick, 1, -PadY(c));
        }
        for (int b = 0; b < kControllerButtonCount; ++b)
        {
            // The basic profile has no triggers; skipping them leaves their specific and generic
            // keys as they were.
            if (!c.extended && (b == kLeftTrigger || b == kRightTrigger))
                continue;
            SetJoystickButton(joystick, kButtonNumbers[b], c.buttons[b]);
        }
    }
    // A pause press is button 0 held for one poll; controllers past the fourth have no flag.
    for (int j = 1; j <= 4; ++j)
    {
        SetJoystickButton(j, 0, gPauseFlags[j - 1] != 0);
        gPauseFlags[j - 1] = 0;
    }
}

std::vector<PlatformController>& GetPlatformControllers()
{
    return gControllers;
}

PlatformController* FindPlatformController(PlatformController::Source source, int id)
{
    for (PlatformController& c : gControllers)
        if (c.source == source && c.id == id)
            return &c;
    return nullptr;
}

PlatformController& ConnectScriptedController(int id, bool extended, bool wired, const std::string& vendor)
{
    // Removing the same id first keeps ids unique among scripted controllers, and a reconnected
    // one moves to the end: 10, 11, 12 becomes 11, 12, 10. The returned reference holds until the
    // list next changes.
    DisconnectScriptedController(id);
    PlatformController c;
    c.source = PlatformController::kScripted;
    c.id = id;
    c.extended = extended;
    c.attached = wired;
    c.vendor = vendor;
    gControllers.push_back(c);
    return gControllers.back();
}

void DisconnectScriptedController(int id)
{
    gControllers.erase(std::remove_if(gControllers.begin(), gControllers.end(),
                                      [&](const PlatformController& c) { return c.source == PlatformController::kScripted && c.id == id; }),
                       gControllers.end());
}

void ResetGameControllers()
{
    // The pads are closed before their list entries go; with both load marks down,
    // LoadGameControllerFramework does its work again.
    StopSDLControllers();
    gControllers.clear();
    std::memset(gPauseFlags, 0, sizeof gPauseFlags);
    gLookedUp = gLoaded = false;
}
