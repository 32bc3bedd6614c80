#pragma once

class OrbelView;
struct ScriptedInputEvent;

// Input of the SDL window: the mouse as one touch (pressed left button = finger down), touch
// screen fingers, and the keyboard as key codes of the input manager.

// Key code of the input manager for an SDL key; 0 for keys it has no code for.
int KeyCodeFromSDLKey(int sdlKey);
// One window event (an SDL_Event): touches go to the view's touch slots, keys to the input
// manager; while the on-screen keyboard has the focus, typing goes to it. Answers whether the
// event was input.
bool HandleWindowInputEvent(const void* sdlEvent, OrbelView& view);
// The window's text input, on while the on-screen keyboard is up.
void SetWindowTextInput(bool on);

// Where the window's input is recorded: the mouse's touch as finger 0, touch-screen fingers as
// fingers 1 to 15, keys by their input manager names (a key without one is left out, with one
// warning per key). The event's frame is the recorder's to set. Null: nowhere.
typedef void (*WindowInputRecordFunc)(const ScriptedInputEvent& e);
void SetWindowInputRecorder(WindowInputRecordFunc record);
// A scripted touch or key as the window reports it, handled as a window event: finger 0 as the
// left mouse button (its position in whole window pixels), other fingers as touch-screen
// fingers, a key as the key of the window's keyboard with that input manager name. Answers
// whether the event went through the window: other kinds, and keys no keyboard key stands for
// (mouse and joystick buttons), are the caller's.
bool DeliverScriptedEventToWindow(const ScriptedInputEvent& e, OrbelView& view, double seconds);
