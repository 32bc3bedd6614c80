#include "IMGUI/Bindings/EventBindings.h"

#include "Foundation/Memory/Allocation.h"
#include "IMGUI/GUIEventQueue.h"
#include "IMGUI/GUIState.h"
#include "IMGUI/ObjectGUIState.h"
#include "Mono/CommonScriptingClasses.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingInvocation.h"
#include "Mono/ScriptingExceptions.h"
#include "Mono/ScriptingObjectToNative.h"
#include "ObjectModel/CursorSettings.h"

namespace
{
const int kTexture2DClassID = 28;

// The script side's master event becomes current (and its record the GUI state's) before the GUI
// manager copies an event in; nothing while the engine assembly is not loaded.
void MakeMasterEventCurrent()
{
    ScriptingMethodPtr method = GetScriptingHost().common.Method(kCommonMakeMasterEventCurrent);
    if (method == nullptr)
        return;
    ScriptingInvocation invocation(method);
    invocation.Invoke();
}

struct InstallMakeMasterEventCurrent
{
    InstallMakeMasterEventCurrent() { GUIState::SetMakeMasterEventCurrent(&MakeMasterEventCurrent); }
} gInstallMakeMasterEventCurrent;

// Where the event keeps its record's address: its nativePtr field, found once per class.
GUIEvent** RecordSlot(ScriptingObjectPtr event)
{
    if (event == nullptr)
        return nullptr;
    static ScriptingClassPtr s_Class = nullptr;
    static int s_Offset = -1;
    ScriptingClassPtr klass = ScriptingObjectGetClass(event);
    if (klass != s_Class)
    {
        s_Offset = ScriptingClassGetFieldOffset(klass, "nativePtr");
        s_Class = klass;
    }
    if (s_Offset < 0)
        return nullptr;
    return reinterpret_cast<GUIEvent**>(reinterpret_cast<char*>(event) + s_Offset);
}

// The record of an event that must have one; raises "GetRef" and gives null otherwise.
GUIEvent* RecordOrRaise(ScriptingObjectPtr event)
{
    GUIEvent* record = ScriptEvent_Record(event);
    if (record == nullptr)
        RaiseNullReferenceException("GetRef");
    return record;
}

// Reads or writes one field of the event's record after the check.
template <class Read>
auto ReadRecord(ScriptingObjectPtr self, Read read) -> decltype(read(*static_cast<GUIEvent*>(nullptr)))
{
    GUIEvent* record = RecordOrRaise(self);
    return record ? read(*record) : decltype(read(*record))();
}

template <class Write>
void WriteRecord(ScriptingObjectPtr self, Write write)
{
    if (GUIEvent* record = RecordOrRaise(self))
        write(*record);
}

void SetRecord(ScriptingObjectPtr self, GUIEvent* record)
{
    if (GUIEvent** slot = RecordSlot(self))
        *slot = record;
}
}

GUIEvent* ScriptEvent_Record(ScriptingObjectPtr event)
{
    GUIEvent** slot = RecordSlot(event);
    return slot ? *slot : nullptr;
}

void ScriptEvent_Init(ScriptingObjectPtr self)
{
    SetRecord(self, ORBEL_NEW(GUIEvent, kMemNewDelete)());
}

void ScriptEvent_Cleanup(ScriptingObjectPtr self)
{
    GUIEvent* record = ScriptEvent_Record(self);
    if (record == nullptr)
        return;
    // A freed master event leaves the GUI state on its own record.
    GUIState& state = GetGUIState();
    if (&state.GetCurrentEvent() == record)
        state.SetEventRecord(nullptr);
    ORBEL_DELETE(record, kMemNewDelete);
    SetRecord(self, nullptr);
}

void ScriptEvent_InitCopy(ScriptingObjectPtr self, ScriptingObjectPtr other)
{
    const GUIEvent* source = RecordOrRaise(other);
    if (source != nullptr)
        SetRecord(self, ORBEL_NEW(GUIEvent, kMemNewDelete)(*source));
}

void ScriptEvent_InitPtr(ScriptingObjectPtr self, void* record)
{
    SetRecord(self, static_cast<GUIEvent*>(record));
}

int ScriptEvent_GetRawType(ScriptingObjectPtr self)
{
    return ReadRecord(self, [](GUIEvent& e) { return int(e.m_Type); });
}

// The type as the GUI's controls see it: filtered by the GUI's enabled flag, the current clip and
// the control holding the mouse.
int ScriptEvent_GetType(ScriptingObjectPtr self)
{
    return ReadRecord(self, [](GUIEvent& e) { return GetEventType(GetGUIState(), e); });
}

int ScriptEvent_GetTypeForControl(ScriptingObjectPtr self, int controlID)
{
    return ReadRecord(self, [&](GUIEvent& e) { return GetEventTypeForControl(GetGUIState(), e, controlID); });
}

void ScriptEvent_SetType(ScriptingObjectPtr self, int type)
{
    WriteRecord(self, [&](GUIEvent& e) { e.m_Type = type; });
}

void ScriptEvent_SetMousePosition(ScriptingObjectPtr self, const Vector2f* value)
{
    WriteRecord(self, [&](GUIEvent& e) { e.m_MousePosition = *value; });
}

void ScriptEvent_GetMousePosition(ScriptingObjectPtr self, Vector2f* value)
{
    *value = Vector2f{0, 0};
    WriteRecord(self, [&](GUIEvent& e) { *value = e.m_MousePosition; });
}

void ScriptEvent_SetMouseDelta(ScriptingObjectPtr self, const Vector2f* value)
{
    WriteRecord(self, [&](GUIEvent& e) { e.m_Delta = *value; });
}

void ScriptEvent_GetMouseDelta(ScriptingObjectPtr self, Vector2f* value)
{
    *value = Vector2f{0, 0};
    WriteRecord(self, [&](GUIEvent& e) { *value = e.m_Delta; });
}

int ScriptEvent_GetButton(ScriptingObjectPtr self) { return ReadRecord(self, [](GUIEvent& e) { return int(e.m_Button); }); }
void ScriptEvent_SetButton(ScriptingObjectPtr self, int v) { WriteRecord(self, [&](GUIEvent& e) { e.m_Button = v; }); }
int ScriptEvent_GetModifiers(ScriptingObjectPtr self) { return ReadRecord(self, [](GUIEvent& e) { return int(e.m_Modifiers); }); }
void ScriptEvent_SetModifiers(ScriptingObjectPtr self, int v) { WriteRecord(self, [&](GUIEvent& e) { e.m_Modifiers = v; }); }
float ScriptEvent_GetPressure(ScriptingObjectPtr self) { return ReadRecord(self, [](GUIEvent& e) { return e.m_Pressure; }); }
void ScriptEvent_SetPressure(ScriptingObjectPtr self, float v) { WriteRecord(self, [&](GUIEvent& e) { e.m_Pressure = v; }); }
int ScriptEvent_GetClickCount(ScriptingObjectPtr self) { return ReadRecord(self, [](GUIEvent& e) { return int(e.m_ClickCount); }); }
void ScriptEvent_SetClickCount(ScriptingObjectPtr self, int v) { WriteRecord(self, [&](GUIEvent& e) { e.m_ClickCount = v; }); }

char16_t ScriptEvent_GetCharacter(ScriptingObjectPtr self)
{
    return ReadRecord(self, [](GUIEvent& e) { return char16_t(e.m_Character); });
}

void ScriptEvent_SetCharacter(ScriptingObjectPtr self, char16_t v)
{
    WriteRecord(self, [&](GUIEvent& e) { e.m_Character = uint16_t(v); });
}

std::string ScriptEvent_GetCommandName(ScriptingObjectPtr self)
{
    return ReadRecord(self, [](GUIEvent& e) { return std::string(e.GetCommandName() ? e.GetCommandName() : ""); });
}

void ScriptEvent_SetCommandName(ScriptingObjectPtr self, const std::string& value)
{
    WriteRecord(self, [&](GUIEvent& e) { e.SetCommandName(value.c_str()); });
}

int ScriptEvent_GetKeyCode(ScriptingObjectPtr self) { return ReadRecord(self, [](GUIEvent& e) { return int(e.m_KeyCode); }); }
void ScriptEvent_SetKeyCode(ScriptingObjectPtr self, int v) { WriteRecord(self, [&](GUIEvent& e) { e.m_KeyCode = uint16_t(v); }); }

void ScriptEvent_SetNativeEvent(void* record)
{
    GetGUIState().SetEventRecord(static_cast<GUIEvent*>(record));
}

void ScriptEvent_Use(ScriptingObjectPtr self)
{
    WriteRecord(self, [](GUIEvent& e) { e.m_Type = GUIEvent::kUsed; });
}

bool ScriptEvent_PopEvent(ScriptingObjectPtr outEvent)
{
    GUIEvent* record = RecordOrRaise(outEvent);
    return record != nullptr && GetGUIEventQueue().Pop(*record);
}

void ScriptCursor_SetCursor(ScriptingObjectPtr texture, const Vector2f* hotspot, int)
{
    // The checked conversion: null, a gone object or one that is no 2D texture gives null,
    // which restores the default cursor.
    Object* object = texture ? ScriptingObjectToNativeObject(texture, kTexture2DClassID) : nullptr;
    // Nothing draws the cursor here: the request is kept, keyed by the texture's own ID.
    const int instanceID = object ? object->GetInstanceID() : 0;
    CursorSettings::Get().SetCursor(instanceID, instanceID, hotspot->x, hotspot->y);
}
