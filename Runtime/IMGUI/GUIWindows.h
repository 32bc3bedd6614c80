#pragma once
// Immediate-mode GUI windows: floating panels that scripts declare again in every pass by an
// integer ID. The window state keeps one record per ID between passes (rectangle, depth,
// focus, the script's window function with its skin and style, and the GUI state seen when the
// window was declared), routes each input event to at most one window, runs the window
// functions back to front to paint and front to back to lay out, keeps at most one modal
// window, drops windows a layout pass no longer declares and lets windows be dragged. The
// state hangs off GUIState::m_Windows. Main thread only.
#include <cstdint>

#include "Foundation/Math/Rect.h"

class GUIState;
class GUIStyle;
class GUIWindowState;
struct GUIContent;
struct GUIKeyboardNavigation;

// What the windows need of the script runtime; the script bindings install it at start-up.
// Without it windows keep their rectangles but hold no script objects and run no functions.
struct GUIWindowScriptCalls
{
    // A strong handle on a script object that the collector respects (0 for none), and its release.
    uint32_t (*newHandle)(void* object);
    void (*freeHandle)(uint32_t handle);
    // The native record of the style object a handle holds; null when none.
    const GUIStyle* (*styleOf)(uint32_t styleHandle);
    // Runs the window function through the script GUI's window caller with (function, id, skin,
    // forceRect, width, height, style). A script exception is offered to the GUI's exception
    // handler and logged when the handler does not take it; it never reaches the caller.
    void (*callWindowFunction)(uint32_t function, int id, uint32_t skin, bool forceRect, float width, float height,
                               uint32_t style);
};
void SetGUIWindowScriptCalls(const GUIWindowScriptCalls* calls);

// Declares the window for this pass; returns the rectangle the script must use. A dragged or
// moved window keeps its own rectangle for one declaration.
Rectf DoWindow(GUIState& state, int id, const Rectf& clientRect, void* function, const GUIContent& title, void* style,
               void* skin, bool forceRect, bool isModal);
// Inside a window function: the window-local rectangle becomes a drag handle.
void DragWindow(GUIState& state, const Rectf& dragRect);
void BringWindowToFront(GUIState& state, int windowID);
void BringWindowToBack(GUIState& state, int windowID);
// (0, 0, 0, 0) for an ID no window has.
Rectf GetWindowRect(const GUIState& state, int windowID);
void MoveWindow(GUIState& state, int windowID, const Rectf& rect);
// The union of every window's rectangle.
Rectf GetWindowsBounds(const GUIState& state);

// Before and after the clients' calls of a pass that may contain windows.
void BeginWindows(GUIState& state, bool setupClipping, bool ignoreModalWindow);
void EndWindows(GUIState& state, bool ignoreModalWindow);
// Draws the modal window, when there is one.
void RepaintModalWindow(GUIState& state);
bool HasModalWindow(const GUIState& state);
bool HasModalWindow(const GUIWindowState* windows);
// The keyboard bookkeeping of the focused window, or null.
GUIKeyboardNavigation* FindFocusedWindow(GUIState& state);
// Focus to the window with the ID (-1: no window); ignored while another window is modal.
void FocusWindow(GUIState& state, int windowID);
// The ID of the window whose function runs, -1 outside windows.
int GetCurrentWindowID(const GUIState& state);
// The windows let go of their script objects between passes.
void ReleaseScriptReferences(GUIWindowState& windows);
void DestroyGUIWindowState(GUIWindowState* windows);

// What tests and the window bindings read back of one window; false when no window has the ID.
struct GUIWindowInfo
{
    Rectf position;
    int depth;
    bool modal;
    bool moved;
};
bool GetGUIWindowInfo(const GUIState& state, int windowID, GUIWindowInfo& info);
// The IDs of the non-modal windows, front-most first; returns how many were written.
int GetGUIWindowOrder(const GUIState& state, int* ids, int capacity);
int GetFocusedWindowID(const GUIState& state);
