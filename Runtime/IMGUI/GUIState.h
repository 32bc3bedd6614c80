#pragma once
// The one record every immediate-mode GUI call works on: colours and flags scripts set, keyboard
// focus, the current event, tooltips, named controls, the window list and the clip stack. The
// GUI manager moves the keyboard state in and out around each pass; each GUI callback is
// bracketed by BeginCallback and EndCallback. Main thread only.
#include <cstdint>
#include <map>
#include <string>

#include "Foundation/Math/Color.h"
#include "IMGUI/GUIClipState.h"

struct GUIEvent;
class GUIWindowState;
class ObjectGUIState;
struct Rectf;

// A named control: its ID and the window it was made in (-1 outside windows).
struct NamedControl
{
    int32_t m_ID = 0;
    int32_t m_WindowID = -1;
};
typedef std::map<std::string, NamedControl> NamedControlMap;

// What lasts for the whole process: the ID counter and the control holding the mouse.
struct GUIEternalState
{
    int32_t m_NextControlID = 1;
    int32_t m_HotControl = 0;
    bool m_AllowHover = true;
};
GUIEternalState& GetGUIEternalState();

// Control focus kinds: native controls and passive ones never take keyboard focus.
enum FocusType
{
    kFocusNative = 0,
    kFocusKeyboard = 1,
    kFocusPassive = 2
};

class GUIState
{
public:
    // The script side's master event becomes current before the manager's events: a call into
    // the scripts that their bindings install; nothing without scripts.
    typedef void (*MakeMasterEventCurrentFunc)();
    static void SetMakeMasterEventCurrent(MakeMasterEventCurrentFunc function);

    GUIState();
    ~GUIState();
    GUIState(const GUIState&) = delete;
    GUIState& operator=(const GUIState&) = delete;

    // The record the GUI processes from now on (not owned; null restores the state's own).
    void SetEventRecord(GUIEvent* event);
    // The master event becomes current, then the event is copied into the current record.
    void SetEvent(const GUIEvent& event);
    GUIEvent& GetCurrentEvent() const { return *m_CurrentEvent; }
    bool IsModalWindowShown() const;

    // Before and after each GUI callback (a script client or a window function).
    void BeginCallback(ObjectGUIState* objectState);
    void EndCallback();

    // A control's ID: from the running client's ID list, else the next process-wide ID. A
    // pending control name is given to the first ID that can take focus.
    int GetControlID(int hint, int focusType);
    int GetControlID(int hint, int focusType, const Rectf& rect);

    void SetNextControlName(const std::string& name);
    void RegisterNamedControl(const std::string& name, int id, int windowID);
    // "" when no control of that name has keyboard focus.
    std::string GetNameOfFocusedControl() const;
    // Focus to the named control and its window; an unknown name removes keyboard focus.
    void FocusControl(const std::string& name);
    void SetMouseTooltip(const std::u16string& text);
    void SetKeyboardTooltip(const std::u16string& text);

    int32_t m_KeyboardControl = 0;
    NamedControlMap* m_NamedControls = nullptr;
    GUIWindowState* m_Windows = nullptr;
    ColorRGBAf m_Color{1, 1, 1, 1};
    ColorRGBAf m_BackgroundColor{1, 1, 1, 1};
    ColorRGBAf m_ContentColor{1, 1, 1, 1};
    int32_t m_Enabled = 1;
    int32_t m_Changed = 0;
    int32_t m_Depth = 0;
    int32_t m_ShowKeyboardControl = 1;
    std::string* m_NextControlName = nullptr;
    std::u16string* m_MouseTooltip = nullptr;
    std::u16string* m_KeyboardTooltip = nullptr;
    ObjectGUIState* m_ObjectGUIState = nullptr;
    GUIClipState m_Clip;
    int32_t m_MouseUsed = 0;
    GUIEternalState* m_Eternal;
    int32_t m_CallbackDepth = 0;

private:
    GUIEvent* m_OwnedEvent;
    GUIEvent* m_CurrentEvent;
};

// The process-wide GUI state, made on first use (the GUI manager makes it with the engine).
GUIState& GetGUIState();
// Ends the process-wide state with its named controls, windows and strings.
void DestroyGUIState();
