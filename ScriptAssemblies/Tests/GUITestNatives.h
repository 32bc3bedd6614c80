#pragma once
// The GUI state as the C# event tests set it up.

void GUITest_SetHotControl(int id);
void GUITest_SetEnabled(bool enabled);
// A pass whose top clip is the rectangle, with the mouse at the point.
void GUITest_ClipTo(float x, float y, float width, float height, float mouseX, float mouseY);
// No clip, no hot control, the GUI enabled.
void GUITest_Reset();
