#pragma once
#include <string>
#include <vector>

struct GUIEvent;
struct ScriptedInputEvent;
class InputManager;

// The platform's feed of the input manager: touches become the emulated mouse, keys and
// accelerometer samples of the scripted input file or the window reach their stores.

// Once per frame at the end of the touch frame step: the number of fingers down holds mouse
// buttons 0 to 2 (when the manager simulates the mouse with touches), and the average
// position of the frame's touches is the mouse position, its movement the mouse delta; then
// the GUI's mouse events of the frame are queued.
void EmulateMouseWithTouches();
void EmulateMouseWithTouches(InputManager* input);
// The emulation's GUI half: a move (or a drag, while a button stays down) when the pointer
// moved, then the changes of buttons 0 and 1, each release followed by a second up far away.
void QueueTouchGUIEvents(const InputManager& input, bool down0, bool down1);
void QueueGUIMouseButtonEvent(const InputManager& input, int button, bool down);
// An event at the manager's pointer in GUI coordinates (y from the top of the screen), pressure
// 1 and the largest tap count of the active touches as click count.
GUIEvent MakeGUIEventFromInput(const InputManager& input);
// Installs the emulation as the touch layer's frame hook.
void InstallTouchMouseEmulation();
void ResetMouseEmulationState();

// Checks the key names of the scripted events; false with "line <n>..." style text naming the
// first unknown one.
bool ValidateScriptedInputKeys(const std::vector<ScriptedInputEvent>& events, std::string& error);
// The non-touch events of one frame: key states into the input manager (when it exists),
// samples to the accelerometer at the given timestamp, device orientations, controllers, and
// location readings, headings and failures to the location provider.
void ApplyScriptedInputEvents(const std::vector<ScriptedInputEvent>& events, double timestamp);
// The end of the touch frame step: the touch-to-mouse emulation, then the controller poll.
void TouchFrameStep();
void InstallTouchFrameStep();

// One line describing the frame's input as scripts see it: touches, acceleration, mouse,
// buttons and the raw default axes.
std::string FormatInputState(int frame);
