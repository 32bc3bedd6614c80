#pragma once
#include <string>

// Key codes name keys, mouse buttons and joystick buttons alike.
enum
{
    kKeyCodeCount = 570,
    kMouseButton0 = 323,
    kJoystickButton0 = 330
};

// Builds the code <-> name tables once; later calls do nothing until cleanup.
void InitializeKeyNames();
void CleanupKeyNames();

// 0 for an unknown name (names match exactly, case included).
int KeyCodeFromName(const std::string& name);
// Empty for a code without a name.
std::string KeyNameFromCode(int code);
