#pragma once
// The label and the push button, run once per event like every immediate-mode control.
struct GUIContent;
class GUIState;
class GUIStyle;
struct Rectf;

// Draws on repaint events; the tooltip becomes the mouse tooltip under the mouse inside the
// visible clip. Takes no control ID and uses no event.
void DoLabel(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style);
// True on the event that completes a click (release inside after a press inside, or space with
// keyboard focus).
bool DoButton(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style);
// The button's events; it is drawn in its "on" look when on is set.
bool DoButtonLogic(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style, int controlID,
                   bool on = false);
// The toggle: the value after this event (a click flips it); drawn "on" while the value is set.
bool DoToggle(GUIState& state, const Rectf& rect, bool value, const GUIContent& content, const GUIStyle& style, int id);
