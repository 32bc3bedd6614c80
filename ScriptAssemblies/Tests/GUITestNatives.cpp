#include "GUITestNatives.h"

#include "IMGUI/GUIEvent.h"
#include "IMGUI/GUIState.h"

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
}
