#pragma once
#include <string>
#include <vector>

#include "PlatformInput/ControllerElements.h"

// Game controllers as the platform lists them, copied into the input manager once a frame as
// joysticks 1, 2, ... (list index + 1): sticks and pad to joystick axes, buttons to keys.
// Controllers come from SDL's game-controller support (a pad plugged into the machine, in a
// window or headless) and from the scripted input file. Main thread only.

// One connected controller. Stick values lie in [-1, 1] with y up positive, as the platform
// reports them; the pad's axes follow its four buttons.
struct PlatformController
{
    enum Source
    {
        kScripted,
        kSDL
    };
    Source source = kScripted;
    int id = 0; // the source's own identity of the controller
    bool extended = true;
    bool attached = false; // wired to the device
    std::string vendor;
    float axes[kControllerAxisCount] = {};
    bool buttons[kControllerButtonCount] = {};
    bool hasPauseHandler = false;
};

// Once per process: makes the controller support available (with SDL's where it starts).
// Before it, every operation reports no controllers.
void LoadGameControllerFramework();
bool IsGameControllerFrameworkLoaded();

unsigned GetJoystickCount();
// "[extended|basic,wired|wireless] joystick <index + 1> by <vendor>", or "unknown" without a
// controller at the index; at most size - 1 characters and a terminating zero.
void GetJoystickName(int index, char* buffer, int size);
void GetJoystickNames(std::vector<std::string>& names);
// Once a frame, from the touch frame step.
void PollJoysticks();
// The specific key ("joystick <j> button <b>") and then the generic key ("joystick button <b>").
void SetJoystickButton(int joystick, int button, bool pressed);
// The platform's pause handler: toggles the pause flag of the controller's index (0 to 3).
void OnControllerPaused(const PlatformController& controller);

// The platform's list, for the sources (scripted input) and tests.
std::vector<PlatformController>& GetPlatformControllers();
PlatformController* FindPlatformController(PlatformController::Source source, int id);
// A scripted controller joins the end of the list; its id names it in later lines.
PlatformController& ConnectScriptedController(int id, bool extended, bool wired, const std::string& vendor);
void DisconnectScriptedController(int id);

// Back to the state before the framework was loaded (tests).
void ResetGameControllers();
