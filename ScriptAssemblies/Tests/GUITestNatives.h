#pragma once
#include <string>
// The GUI state as the C# event tests set it up.

void GUITest_SetHotControl(int id);
void GUITest_SetEnabled(bool enabled);
// A pass whose top clip is the rectangle, with the mouse at the point.
void GUITest_ClipTo(float x, float y, float width, float height, float mouseX, float mouseY);
// No clip, no hot control, the GUI enabled, no windows, no tooltips, no keyboard focus.
void GUITest_Reset();
// The current event becomes one of the type at the mouse (and character), mapped by a new pass.
void GUITest_BeginPass(int type, float mouseX, float mouseY, int character);
int GUITest_EventType();
void GUITest_SetKeyboardTooltip(const std::string& tooltip);
// The state's SetEvent with an event of the type at the mouse.
void GUITest_DeliverEvent(int type, float mouseX, float mouseY);
// A GUI callback as the script host opens and closes it, over one of two test ID lists.
void GUITest_OpenCallback(int type, float mouseX, float mouseY, int character, int list);
void GUITest_CloseCallback();
int GUITest_GUIDepth();
int GUITest_ListCount(int list);
int GUITest_ListID(int list, int index);
void GUITest_UseDeviceClip(bool on);
