#pragma once
#include <string>

// The elements of a game controller; thumbsticks and triggers exist on the extended profile only.
enum ControllerButton
{
    kPadUp,
    kPadRight,
    kPadDown,
    kPadLeft,
    kLeftShoulder,
    kRightShoulder,
    kLeftTrigger,
    kRightTrigger,
    kButtonY,
    kButtonB,
    kButtonA,
    kButtonX,
    kControllerButtonCount
};

enum ControllerAxis
{
    kLeftStickX,
    kLeftStickY,
    kRightStickX,
    kRightStickY,
    kControllerAxisCount
};

// Their names in the scripted input file ("up", "leftshoulder", "a", "leftx", ...); -1 for an
// unknown name.
int ControllerButtonFromName(const std::string& name);
int ControllerAxisFromName(const std::string& name);
