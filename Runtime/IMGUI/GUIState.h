#pragma once

struct GUIEvent;

// What the GUI code of a frame shares: the event it is processing (not owned) and whether a
// modal window is shown. Main thread only.
class GUIState
{
public:
    void SetCurrentEvent(GUIEvent* event) { m_CurrentEvent = event; }
    GUIEvent* GetCurrentEvent() const { return m_CurrentEvent; }
    bool IsModalWindowShown() const { return m_ModalWindowShown; }

private:
    GUIEvent* m_CurrentEvent = nullptr;
    bool m_ModalWindowShown = false;
};

// The process-wide GUI state.
GUIState& GetGUIState();
