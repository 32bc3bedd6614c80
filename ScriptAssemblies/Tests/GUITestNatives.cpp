/*
 * Puts the process-wide GUI state into known conditions and reads it back. An event is stored as
 * the current one, a clip pass is begun with it, and a callback may then be opened over one of two
 * ID lists held here. Passes and callbacks stay open when the opening function returns, so they
 * need GUITest_CloseCallback or GUITest_Reset afterwards.
 */
#include "GUITestNatives.h"

#include "IMGUI/GUIDrawing.h"
#include "IMGUI/GUIEvent.h"
#include "IMGUI/GUIState.h"
#include "IMGUI/GUIWindows.h"
#include "IMGUI/ObjectGUIState.h"
#include "Text/UTF16String.h"

void GUITest_SetHotControl(int id)
{
    GetGUIState().m_Eternal->m_HotControl = id;
}

void GUITest_SetEnabled(bool enabled)
{
    GetGUIState().m_Enabled = enabled ? 1 : 0;
}

// The event is local and only carries the mouse into the clip state; the current event is left as
// it was. The pass stays open for the calls that follow.
void GUITest_ClipTo(float x, float y, float width, float height, float mouseX, float mouseY)
{
    GUIEvent mouse;
    mouse.m_Type = GUIEvent::kMouseDrag;
    mouse.m_MousePosition = {mouseX, mouseY};
    GUIClipState& clips = GetGUIState().m_Clip;
    clips.BeginPass(mouse);
    clips.Push(mouse, Rectf{x, y, width, height}, {0, 0}, {0, 0}, false);
}

void GUITest_Reset()
{
    GUIState& state = GetGUIState();
    state.m_Clip.AbortPass();
    state.m_Eternal->m_HotControl = 0;
    state.m_Enabled = 1;
    state.m_KeyboardControl = 0;
    DestroyGUIWindowState(state.m_Windows);
    // The pointers are cleared after their objects are freed, so a second reset finds null and
    // frees nothing twice.
    state.m_Windows = nullptr;
    delete state.m_MouseTooltip;
    state.m_MouseTooltip = nullptr;
    delete state.m_KeyboardTooltip;
    state.m_KeyboardTooltip = nullptr;
    state.GetCurrentEvent() = GUIEvent();
}

void GUITest_BeginPass(int type, float mouseX, float mouseY, int character)
{
    GUIState& state = GetGUIState();
    GUIEvent& event = state.GetCurrentEvent();
    // Starts from a fresh event so that no field of the previous one carries over into this pass.
    event = GUIEvent();
    event.m_Type = type;
    event.m_MousePosition = {mouseX, mouseY};
    event.m_Character = uint16_t(character);
    state.m_Clip.BeginPass(event);
}

int GUITest_EventType()
{
    return GetGUIState().GetCurrentEvent().m_Type;
}

void GUITest_SetKeyboardTooltip(const std::string& tooltip)
{
    const UTF16String text(tooltip);
    // The text is copied with its explicit length in UTF-16 units, before the converted string
    // goes out of scope.
    GetGUIState().SetKeyboardTooltip(std::u16string(reinterpret_cast<const char16_t*>(text.text), size_t(text.length)));
}

void GUITest_DeliverEvent(int type, float mouseX, float mouseY)
{
    GUIEvent event;
    event.m_Type = type;
    event.m_MousePosition = {mouseX, mouseY};
    GetGUIState().SetEvent(event);
}

namespace
{
ObjectGUIState& TestList(int list)
{
    // The lists live as long as the process and GUITest_Reset does not empty them, so their IDs
    // carry over between callbacks. List 0 is the first; any other number picks the second.
    static ObjectGUIState s_Lists[2];
    return s_Lists[list != 0 ? 1 : 0];
}
}

void GUITest_OpenCallback(int type, float mouseX, float mouseY, int character, int list)
{
    GUIEvent event;
    event.m_Type = type;
    event.m_MousePosition = {mouseX, mouseY};
    event.m_Character = uint16_t(character);
    GUIState& state = GetGUIState();
    state.SetEvent(event);
    // A pass left open is dropped before the new one begins. SetEvent has to come earlier, since
    // the pass is begun with the state's current event.
    state.m_Clip.AbortPass();
    state.m_Clip.BeginPass(state.GetCurrentEvent());
    state.BeginCallback(&TestList(list));
}

void GUITest_CloseCallback()
{
    GUIState& state = GetGUIState();
    // Closing without an open callback ends none and still drops the clip pass.
    if (state.m_CallbackDepth > 0)
        state.EndCallback();
    state.m_Clip.AbortPass();
}

int GUITest_GUIDepth()
{
    return GetGUIState().m_CallbackDepth;
}

int GUITest_ListCount(int list)
{
    return int(TestList(list).m_IDList.GetEntries().size());
}

int GUITest_ListID(int list, int index)
{
    // The index must be from 0 to one below GUITest_ListCount of the same list.
    return TestList(list).m_IDList.GetEntries()[size_t(index)].m_ID;
}

void GUITest_UseDeviceClip(bool on)
{
    if (on)
        InstallGUIClipDeviceSetup();
    else
        GUIClipState::SetDeviceSetup(nullptr);
}
