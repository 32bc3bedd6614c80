/*
 * Runs labels, buttons and toggles once per GUI event without keeping an object for any control.
 * DoButton takes a control ID and DoToggle is given one; both pass it to DoButtonLogic, which acts
 * on the event type as seen by that ID. The only link between a press and its release is the hot
 * control in the eternal state, set by the one and cleared by the other. Mouse and key events that
 * a button acts on become kUsed.
 */
#include "IMGUI/GUIControls.h"

#include "IMGUI/GUIEvent.h"
#include "IMGUI/GUIState.h"
#include "IMGUI/GUIStyle.h"
#include "IMGUI/ObjectGUIState.h"

namespace
{
// The button's hint for its control ID.
const int kButtonHint = 2001146706;
} // namespace

void DoLabel(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style)
{
    GUIEvent& event = state.GetCurrentEvent();
    if (event.m_Type == GUIEvent::kRepaint)
        style.Draw(state, rect, content, false, false, false, false);
    if (content.m_Tooltip.length > 0 && GUIRectContains(rect, event.m_MousePosition) && GUIRectContains(state.m_Clip.GetVisibleRect(), event.m_MousePosition))
        state.SetMouseTooltip(std::u16string(reinterpret_cast<const char16_t*>(content.m_Tooltip.text), size_t(content.m_Tooltip.length)));
}

bool DoButton(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style)
{
    const int id = state.GetControlID(kButtonHint, kFocusNative, rect);
    return DoButtonLogic(state, rect, content, style, id);
}

bool DoButtonLogic(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style, int controlID, bool on)
{
    GUIEvent& event = state.GetCurrentEvent();
    int& hot = state.m_Eternal->m_HotControl;
    const bool inside = GUIRectContains(rect, event.m_MousePosition);
    switch (GetEventTypeForControl(state, event, controlID))
    {
    case GUIEvent::kMouseDown:
        if (inside)
        {
            hot = controlID;
            event.m_Type = GUIEvent::kUsed;
        }
        return false;
    case GUIEvent::kMouseUp:
        // Only the control that took the press answers the release: pressing one button and
        // releasing over another clicks neither.
        if (hot != controlID)
            return false;
        // Cleared before the inside test, since a release outside must also end the press;
        // otherwise this control would stay hot.
        hot = 0;
        event.m_Type = GUIEvent::kUsed;
        if (!inside)
            return false;
        state.m_Changed = 1;
        return true;
    case GUIEvent::kMouseDrag:
        if (hot == controlID)
            event.m_Type = GUIEvent::kUsed;
        return false;
    case GUIEvent::kKeyDown:
        if (event.m_Character == 32 && state.m_KeyboardControl == controlID)
        {
            event.m_Type = GUIEvent::kUsed;
            state.m_Changed = 1;
            return true;
        }
        return false;
    case GUIEvent::kRepaint:
        style.DrawWithControlID(state, rect, content, controlID, on);
        return false;
    default:
        return false;
    }
}

// The caller must keep the result and pass it in next time; a repaint draws whatever value it is
// given.
bool DoToggle(GUIState& state, const Rectf& rect, bool value, const GUIContent& content, const GUIStyle& style, int id)
{
    // A toggle is a button that shows its value and flips it on each click.
    return DoButtonLogic(state, rect, content, style, id, value) ? !value : value;
}
