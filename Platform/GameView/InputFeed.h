#pragma once
#include <string>
#include <vector>

struct ScriptedInputEvent;
class InputManager;

// The platform's feed of the input manager: touches become the emulated mouse, keys and
// accelerometer samples of the scripted input file or the window reach their stores.

// Once per frame at the end of the touch frame step: the number of fingers down holds mouse
// buttons 0 to 2 (when the manager simulates the mouse with touches), and the average
// position of the frame's touches is the mouse position, its movement the mouse delta.
void EmulateMouseWithTouches();
void EmulateMouseWithTouches(InputManager* input);
// Installs the emulation as the touch layer's frame hook.
void InstallTouchMouseEmulation();
void ResetMouseEmulationState();

// Checks the key names of the scripted events; false with "line <n>..." style text naming the
// first unknown one.
bool ValidateScriptedInputKeys(const std::vector<ScriptedInputEvent>& events, std::string& error);
// The key and accelerometer events of one frame: key states into the input manager (when it
// exists), samples to the accelerometer at the given timestamp.
void ApplyScriptedInputEvents(const std::vector<ScriptedInputEvent>& events, double timestamp);

// One line describing the frame's input as scripts see it: touches, acceleration, mouse,
// buttons and the raw default axes.
std::string FormatInputState(int frame);
