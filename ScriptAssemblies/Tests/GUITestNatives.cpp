#include "GUITestNatives.h"

#include "IMGUI/GUIEvent.h"
#include "IMGUI/GUIState.h"
#include "IMGUI/GUIWindows.h"
#include "Text/UTF16String.h"

void GUITest_SetHotControl(int id)
{
    GetGUIState().m_Eternal->m_HotControl = id;
}

void GUITest_SetEnabled(bool enabled)
{
    GetGUIState().m_Enabled = enabled ? 1 : 0;
}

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
    GetGUIState().SetKeyboardTooltip(std::u16string(reinterpret_cast<const char16_t*>(text.text), size_t(text.length)));
}

void GUITest_DeliverEvent(int type, float mouseX, float mouseY)
{
    GUIEvent event;
    event.m_Type = type;
    event.m_MousePosition = {mouseX, mouseY};
    GetGUIState().SetEvent(event);
}
