#pragma once

class OrbelView;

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
