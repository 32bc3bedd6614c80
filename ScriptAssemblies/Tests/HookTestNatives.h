#pragma once
// The engine's GUI manager as the C# tests of script GUI callbacks drive it.

// Makes the GUI manager (the process-wide GUI state made again) unless one exists; true when
// this call made it.
bool HookTest_StartGUIManager();
void HookTest_StopGUIManager();
// One event of the type at the mouse through the manager's clients: input mode 1, repaint 0.
// True when the manager saw it used.
bool HookTest_DispatchGUIEvent(int type, float mouseX, float mouseY, int mode);
// A new input frame: the pointer at the screen pixel (origin bottom left) with button 0 held or
// not, its edges against the last frame's state.
void HookTest_SetPointer(float x, float y, bool buttonHeld);
// The GUI elements enabled since the last GUI-layer render join the registry that hit tests read.
void HookTest_FlushGUIElements();
