#pragma once
// A native GUI client for tests: it brackets its calls as a script behaviour's GUI entry does and
// writes what it saw into a journal.
#include <functional>
#include <string>
#include <vector>

#include "IMGUI/GUIManager.h"
#include "IMGUI/ObjectGUIState.h"

inline std::vector<std::string> s_GUIJournal;

inline std::string TakeGUIJournal()
{
    std::string text;
    for (const std::string& line : s_GUIJournal)
        text += (text.empty() ? "" : " ") + line;
    s_GUIJournal.clear();
    return text;
}

// A native GUI client that brackets its calls as a script behaviour's GUI entry does, writes
// "<name>:<event type>" into the journal, runs its hook, asks for its controls' IDs and may use one
// event type.
class RecordingGUIClient : public GUIClientNode
{
public:
    RecordingGUIClient(const char* name, bool layout, int depth = 1) : m_Name(name), m_Layout(layout), m_Depth(depth) {}

    bool InvokeGUI(int layout, int) override
    {
        GUIState& state = GetGUIState();
        GUIEvent& event = state.GetCurrentEvent();
        state.m_Clip.BeginPass(event);
        state.BeginCallback(&m_State);
        state.m_Depth = m_Depth;
        s_GUIJournal.push_back(m_Name + ":" + std::to_string(event.m_Type) + (layout ? "" : "n"));
        if (m_OnCall)
            m_OnCall(event.m_Type);
        for (int hint = 0; hint < m_Controls; ++hint)
            m_IDs.push_back(state.GetControlID(hint, kFocusKeyboard));
        if (event.m_Type == m_Uses)
            event.m_Type = GUIEvent::kUsed;
        if (event.m_Type == GUIEvent::kRepaint && m_FocusOnRepaint != 0)
            state.m_KeyboardControl = m_FocusOnRepaint;
        state.EndCallback();
        state.m_Clip.EndPass(event);
        return event.m_Type == GUIEvent::kUsed;
    }
    ObjectGUIState& GetObjectGUIState() override { return m_State; }
    bool UsesGUILayout() override { return m_Layout; }

    std::string m_Name;
    bool m_Layout;
    int m_Depth;
    int m_Uses = -1;
    int m_Controls = 0;
    int m_FocusOnRepaint = 0;
    std::vector<int> m_IDs;
    // Runs inside each call, with the event's type, before the controls are asked for.
    std::function<void(int)> m_OnCall;
    ObjectGUIState m_State;
};

