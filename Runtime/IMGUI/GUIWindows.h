#pragma once
// The GUI manager's entry points into the GUI windows. Windows are made by scripts through the
// window bindings; until a pass has a window state every entry point is idle.
class GUIState;
class GUIWindowState;
struct GUIKeyboardNavigation;

// Before and after the clients' calls of a pass that may contain windows.
void BeginWindows(GUIState& state, bool setupClipping, bool ignoreModalWindow);
void EndWindows(GUIState& state, bool ignoreModalWindow);
// Draws the modal window, when there is one.
void RepaintModalWindow(GUIState& state);
bool HasModalWindow(const GUIState& state);
// The keyboard bookkeeping of the focused window, or null.
GUIKeyboardNavigation* FindFocusedWindow(GUIState& state);
// Focus to the window with the ID (-1: no window); ignored while another window is modal.
void FocusWindow(GUIState& state, int windowID);
// The ID of the window whose function runs, -1 outside windows.
int GetCurrentWindowID(const GUIState& state);
// The windows let go of their script delegates between passes.
void ReleaseScriptReferences(GUIWindowState& windows);
void DestroyGUIWindowState(GUIWindowState* windows);
