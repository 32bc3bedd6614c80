#pragma once
// Native side of the script Event (a handle on a GUI event record it owns or borrows) and of
// the cursor request.
#include <string>

#include "Foundation/Math/Vector2.h"
#include "IMGUI/GUIEvent.h"
#include "Mono/ScriptingTypes.h"

// The event's record, or null (also for a null event).
GUIEvent* ScriptEvent_Record(ScriptingObjectPtr event);

void ScriptEvent_Init(ScriptingObjectPtr self);
void ScriptEvent_Cleanup(ScriptingObjectPtr self);
void ScriptEvent_InitCopy(ScriptingObjectPtr self, ScriptingObjectPtr other);
void ScriptEvent_InitPtr(ScriptingObjectPtr self, void* record);
int ScriptEvent_GetRawType(ScriptingObjectPtr self);
int ScriptEvent_GetType(ScriptingObjectPtr self);
void ScriptEvent_SetType(ScriptingObjectPtr self, int type);
int ScriptEvent_GetTypeForControl(ScriptingObjectPtr self, int controlID);
void ScriptEvent_SetMousePosition(ScriptingObjectPtr self, const Vector2f* value);
void ScriptEvent_GetMousePosition(ScriptingObjectPtr self, Vector2f* value);
void ScriptEvent_SetMouseDelta(ScriptingObjectPtr self, const Vector2f* value);
void ScriptEvent_GetMouseDelta(ScriptingObjectPtr self, Vector2f* value);
int ScriptEvent_GetButton(ScriptingObjectPtr self);
void ScriptEvent_SetButton(ScriptingObjectPtr self, int value);
int ScriptEvent_GetModifiers(ScriptingObjectPtr self);
void ScriptEvent_SetModifiers(ScriptingObjectPtr self, int value);
float ScriptEvent_GetPressure(ScriptingObjectPtr self);
void ScriptEvent_SetPressure(ScriptingObjectPtr self, float value);
int ScriptEvent_GetClickCount(ScriptingObjectPtr self);
void ScriptEvent_SetClickCount(ScriptingObjectPtr self, int value);
char16_t ScriptEvent_GetCharacter(ScriptingObjectPtr self);
void ScriptEvent_SetCharacter(ScriptingObjectPtr self, char16_t value);
std::string ScriptEvent_GetCommandName(ScriptingObjectPtr self);
void ScriptEvent_SetCommandName(ScriptingObjectPtr self, const std::string& value);
int ScriptEvent_GetKeyCode(ScriptingObjectPtr self);
void ScriptEvent_SetKeyCode(ScriptingObjectPtr self, int value);
void ScriptEvent_SetNativeEvent(void* record);
void ScriptEvent_Use(ScriptingObjectPtr self);
bool ScriptEvent_PopEvent(ScriptingObjectPtr outEvent);

// The texture wrapper; null, or an object that is no 2D texture, restores the default cursor.
void ScriptCursor_SetCursor(ScriptingObjectPtr texture, const Vector2f* hotspot, int cursorMode);
