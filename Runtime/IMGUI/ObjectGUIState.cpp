#include "IMGUI/ObjectGUIState.h"

#include <algorithm>

#include "IMGUI/GUIEvent.h"

IDList::IDList() : m_Index(0)
{
}

int IDList::GetNext(GUIState& state, GUIKeyboardNavigation& nav, int hint, int focusType, const Rectf* rect)
{
    const GUIEvent& event = state.GetCurrentEvent();
    const bool isKeyboard = focusType != kFocusNative && focusType != kFocusPassive;
    if (event.m_Type == GUIEvent::kUsed)
        return -1;
    // The search runs forward from the last hit: a control skipped this pass leaves the later
    // ones their IDs, and a new control makes every control after it new as well.
    int id = 0;
    uint32_t found = m_IDs.size();
    for (uint32_t k = uint32_t(std::max(m_Index, 0)); k < m_IDs.size(); ++k)
        if (m_IDs[k].m_Hint == hint)
        {
            found = k;
            break;
        }
    if (found < m_IDs.size())
    {
        m_Index = int32_t(found + 1);
        id = m_IDs[found].m_ID;
    }
    if (id == 0)
    {
        id = state.m_Eternal->m_NextControlID++;
        m_IDs.push_back(IDListEntry{hint, id, isKeyboard, Rectf{-1, -1, -1, -1}});
        m_Index = int32_t(m_IDs.size());
    }
    if (event.m_Type == GUIEvent::kKeyDown && state.m_Enabled && isKeyboard)
    {
        if (nav.m_Phase == 2)
        {
            nav.m_NextKeyboardControl = id;
            nav.m_Phase = 3;
        }
        else if (nav.m_Phase == 1)
        {
            if (nav.m_FirstKeyboardControl == -1)
                nav.m_FirstKeyboardControl = id;
            if (id == state.m_KeyboardControl)
            {
                nav.m_Phase = 2;
                nav.m_HasKeyboardControl = true;
            }
            else
                nav.m_PreviousKeyboardControl = id;
        }
        nav.m_LastKeyboardControl = id;
    }
    if (rect != nullptr && isKeyboard && event.m_Type != GUIEvent::kLayout && event.m_Type != GUIEvent::kUsed && m_Index > 0)
        m_IDs[uint32_t(m_Index - 1)].m_Rect = *rect;
    return id;
}

void ObjectGUIState::Reset()
{
    m_KeyboardNavigation.Reset();
    m_IDList.BeginPass();
}

int GetNextControlID(ObjectGUIState& objectState, GUIState& state, int hint, int focusType)
{
    return objectState.m_IDList.GetNext(state, objectState.m_KeyboardNavigation, hint, focusType, nullptr);
}

int GetNextControlID(ObjectGUIState& objectState, GUIState& state, int hint, int focusType, const Rectf& rect)
{
    return objectState.m_IDList.GetNext(state, objectState.m_KeyboardNavigation, hint, focusType, &rect);
}

int GetPermanentControlID()
{
    return GetGUIEternalState().m_NextControlID++;
}

int GetEventType(const GUIState& state, const GUIEvent& event)
{
    const int type = event.m_Type;
    if (!state.m_Enabled)
        return type == GUIEvent::kRepaint || type == GUIEvent::kLayout || type == GUIEvent::kUsed ? type : int(GUIEvent::kIgnore);
    if (state.m_Clip.GetEnabled())
        return type;
    // Presses outside the current clip area reach no control (9 and 10 are pointer events too).
    return type == GUIEvent::kMouseDown || type == GUIEvent::kMouseUp || type == 9 || type == 10 ? int(GUIEvent::kIgnore) : type;
}

int GetEventTypeForControl(const GUIState& state, const GUIEvent& event, int controlID)
{
    const int type = event.m_Type;
    const int hot = state.m_Eternal->m_HotControl;
    if (hot == 0)
        return GetEventType(state, event);
    const bool inside = state.m_Clip.GetEnabled();
    if (type == GUIEvent::kKeyDown || type == GUIEvent::kKeyUp || type == GUIEvent::kScrollWheel)
    {
        if (!state.m_Enabled)
            return GUIEvent::kIgnore;
        return inside || controlID == hot || controlID == state.m_KeyboardControl ? type : int(GUIEvent::kIgnore);
    }
    if (type >= GUIEvent::kMouseDown && type <= GUIEvent::kMouseDrag)
    {
        if (!state.m_Enabled)
            return GUIEvent::kIgnore;
        return inside || controlID == hot ? type : int(GUIEvent::kIgnore);
    }
    return type;
}

void SetNamedControl(NamedControlMap& map, const std::string& name, int id, int windowID)
{
    NamedControl& named = map[name];
    named.m_ID = id;
    named.m_WindowID = windowID;
}

std::string GetNameOfControl(const NamedControlMap& map, int id)
{
    for (const auto& entry : map)
        if (entry.second.m_ID == id)
            return entry.first;
    return std::string();
}

const NamedControl* FindNamedControl(const NamedControlMap& map, const std::string& name)
{
    const auto it = map.find(name);
    return it != map.end() ? &it->second : nullptr;
}

void IntersectRect(Rectf& r, const Rectf& other)
{
    const float x = std::max(r.x, other.x), y = std::max(r.y, other.y);
    const float right = std::min(r.x + r.width, other.x + other.width);
    const float bottom = std::min(r.y + r.height, other.y + other.height);
    r = Rectf{x, y, std::max(0.0f, right - x), std::max(0.0f, bottom - y)};
}
