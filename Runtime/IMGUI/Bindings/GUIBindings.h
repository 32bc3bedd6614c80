/*
 * Declares the free functions behind the script GUI classes, which share one GUI state and
 * therefore depend on the order in which script calls them. Rects, points and matrices come by
 * pointer, and some are rewritten in place. Controls take their style as a pointer to the native
 * record, while windows take style and skin as script objects, since the window code holds them by
 * GC handle.
 */
#pragma once
// Native side of OrbelEngine.GUI, GUILayoutUtility, GUIUtility, GUIClip and GUISettings: thin
// calls on the process-wide GUI state, its clip stack and its windows, the toggle's event logic
// and the process-wide copy buffer. Also the script side of the windows: handles on window
// functions, skins and styles, and the call of a window function through GUI.CallWindowDelegate.
#include <string>

#include "Foundation/Math/Color.h"
#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Rect.h"
#include "Foundation/Math/Vector2.h"
#include "Mono/ScriptingTypes.h"

class Material;
class Object;

// Null when neither the mouse nor the keyboard tooltip is set.
ScriptingObjectPtr ScriptGUI_GetTooltip();
void ScriptGUI_SetTooltip(const std::string& tooltip);
ScriptingObjectPtr ScriptGUI_GetMouseTooltip();
void ScriptGUI_DoLabel(Rectf* position, ScriptingObjectPtr content, void* style);
bool ScriptGUI_DoButton(Rectf* position, ScriptingObjectPtr content, void* style);
// Gives the new value, or the one passed in when the style is null.
bool ScriptGUI_DoToggle(Rectf* position, int id, bool value, ScriptingObjectPtr content, void* style);
Rectf ScriptGUI_DoModalWindow(int id, Rectf* clientRect, ScriptingObjectPtr func, ScriptingObjectPtr content,
                              ScriptingObjectPtr style, ScriptingObjectPtr skin);
// Gives the window's rect as a value; clientRect is only read.
Rectf ScriptGUI_DoWindow(int id, Rectf* clientRect, ScriptingObjectPtr func, ScriptingObjectPtr title, ScriptingObjectPtr style,
                         ScriptingObjectPtr skin, bool forceRectOnLayout);

void ScriptGUI_DoNothing();
void ScriptGUI_SetNextControlName(const std::string& name);
std::string ScriptGUI_GetNameOfFocusedControl();
void ScriptGUI_FocusControl(const std::string& name);
void ScriptGUI_DragWindow(Rectf* position);
void ScriptGUI_BringWindowToFront(int windowID);
void ScriptGUI_BringWindowToBack(int windowID);
void ScriptGUI_FocusWindow(int windowID);
void ScriptGUI_UnfocusWindow();
void ScriptGUI_BeginWindows();
void ScriptGUI_EndWindows();

Rectf ScriptGUILayoutUtility_GetWindowRect(int windowID);
void ScriptGUILayoutUtility_MoveWindow(int windowID, Rectf* rect);
Rectf ScriptGUILayoutUtility_GetWindowsBounds();

int ScriptGUIUtility_GetControlID(int hint, int focus);
int ScriptGUIUtility_GetControlIDInRect(int hint, int focus, Rectf* rect);
int ScriptGUIUtility_GetHotControl();
void ScriptGUIUtility_SetHotControl(int value);
int ScriptGUIUtility_GetGUIDepth();
// The mode does not change the result.
Object* ScriptGUIUtility_GetDefaultSkin(int skinMode);
void ScriptGUIUtility_SetDidWindowsEatLastEvent(bool value);
// False also when there is no input manager.
bool ScriptGUIUtility_GetTextFieldInput();
void ScriptGUIUtility_SetTextFieldInput(bool value);

// Each push adds to the clip stack, so script has to match it with one pop.
void ScriptGUIClip_Push(Rectf* screenRect, Vector2f* scrollOffset, Vector2f* renderOffset, bool resetOffset);
void ScriptGUIClip_Pop();
void ScriptGUIClip_Reapply();
void ScriptGUIClip_SetMatrix(Matrix4x4f* matrix);
Rectf ScriptGUIClip_GetTopRect();
// This and the next three overwrite their argument with the converted value.
void ScriptGUIClip_UnclipPoint(Vector2f* point);
void ScriptGUIClip_UnclipRect(Rectf* rect);
void ScriptGUIClip_ClipPoint(Vector2f* point);
void ScriptGUIClip_ClipRect(Rectf* rect);
Matrix4x4f ScriptGUIClip_GetMatrix();
void ScriptGUIClip_GetAbsoluteMousePosition(Vector2f* out);

float ScriptGUISettings_GetCursorFlashSpeed();
