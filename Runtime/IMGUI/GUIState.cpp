/*
 * Holds the state that GUI code works on during a client's call: current event, colours, depth,
 * control IDs, names and tooltips. BeginCallback resets the per-call values and EndCallback frees
 * what must not reach the next client. Keyboard focus, named controls and windows are lent by
 * GUIManager, which moves them in before a pass and out after it, so between passes the pointers
 * here are null.
 */
#include "IMGUI/GUIState.h"

#include "IMGUI/GUIEvent.h"
#include "IMGUI/GUIManager.h"
#include "IMGUI/GUIWindows.h"
#include "IMGUI/ObjectGUIState.h"

namespace
{
GUIState* gGUIState = nullptr;
GUIState::MakeMasterEventCurrentFunc gMakeMasterEventCurrent = nullptr;

template <class T>
void ReplaceOwned(T*& slot, const T& value)
{
    delete slot;
    slot = new T(value);
}

template <class T>
void FreeOwned(T*& slot)
{
    delete slot;
    slot = nullptr;
}
} // namespace

// A function-local static outlives each GUIState, so the ID counter in it carries on when the
// state is destroyed and made again.
GUIEternalState& GetGUIEternalState()
{
    static GUIEternalState eternal;
    return eternal;
}

void GUIState::SetMakeMasterEventCurrent(MakeMasterEventCurrentFunc function)
{
    gMakeMasterEventCurrent = function;
}

// Members are initialised in declaration order, so m_OwnedEvent has to be declared before
// m_CurrentEvent.
GUIState::GUIState() : m_Eternal(&GetGUIEternalState()), m_OwnedEvent(new GUIEvent()), m_CurrentEvent(m_OwnedEvent)
{
}

GUIState::~GUIState()
{
    delete m_NamedControls;
    DestroyGUIWindowState(m_Windows);
    delete m_NextControlName;
    delete m_MouseTooltip;
    delete m_KeyboardTooltip;
    delete m_OwnedEvent;
}

// The record passed in is borrowed: the destructor deletes only m_OwnedEvent. Null switches back
// to that one.
void GUIState::SetEventRecord(GUIEvent* event)
{
    m_CurrentEvent = event != nullptr ? event : m_OwnedEvent;
}

void GUIState::SetEvent(const GUIEvent& event)
{
    // The hook runs before the copy, so the event lands in whichever record is current once the
    // hook returns.
    if (gMakeMasterEventCurrent != nullptr)
        gMakeMasterEventCurrent();
    *m_CurrentEvent = event;
}

bool GUIState::IsModalWindowShown() const
{
    if (m_Windows != nullptr)
        return HasModalWindow(m_Windows);
    // Between passes the manager keeps the windows.
    const GUIManager* manager = GetGUIManagerPtr();
    return manager != nullptr && HasModalWindow(manager->GetKeyboardState().m_Windows);
}

void GUIState::BeginCallback(ObjectGUIState* objectState)
{
    m_Color = m_BackgroundColor = m_ContentColor = ColorRGBAf{1, 1, 1, 1};
    m_Enabled = 1;
    m_Changed = 0;
    // GUIManager sorts clients by the depth left after their call. A client left at 1 is drawn
    // behind the windows, and EndCallback keeps m_Depth so that it can still be read.
    m_Depth = 1;
    m_ObjectGUIState = objectState;
    if (objectState != nullptr)
        objectState->Reset();
    ++m_CallbackDepth;
}

void GUIState::EndCallback()
{
    FreeOwned(m_NextControlName);
    FreeOwned(m_MouseTooltip);
    FreeOwned(m_KeyboardTooltip);
    m_ObjectGUIState = nullptr;
    --m_CallbackDepth;
}

namespace
{
int NameControl(GUIState& state, int id, int focusType)
{
    // A passive control leaves the pending name in place for the next control that can take focus.
    // Once used, the name is freed, so it applies to one control.
    if (focusType != kFocusPassive && state.m_NextControlName != nullptr)
    {
        state.RegisterNamedControl(*state.m_NextControlName, id, GetCurrentWindowID(state));
        FreeOwned(state.m_NextControlName);
    }
    return id;
}
} // namespace

int GUIState::GetControlID(int hint, int focusType)
{
    // Outside a client's call there is no per-object state, so IDs come from the running counter;
    // hint and focus type are ignored and no name is attached.
    if (m_ObjectGUIState == nullptr)
        return m_Eternal->m_NextControlID++;
    return NameControl(*this, GetNextControlID(*m_ObjectGUIState, *this, hint, focusType), focusType);
}

int GUIState::GetControlID(int hint, int focusType, const Rectf& rect)
{
    if (m_ObjectGUIState == nullptr)
        return m_Eternal->m_NextControlID++;
    return NameControl(*this, GetNextControlID(*m_ObjectGUIState, *this, hint, focusType, rect), focusType);
}

void GUIState::SetNextControlName(const std::string& name)
{
    ReplaceOwned(m_NextControlName, name);
}

void GUIState::RegisterNamedControl(const std::string& name, int id, int windowID)
{
    if (m_NamedControls == nullptr)
        m_NamedControls = new NamedControlMap();
    SetNamedControl(*m_NamedControls, name, id, windowID);
}

std::string GUIState::GetNameOfFocusedControl() const
{
    return m_NamedControls != nullptr ? GetNameOfControl(*m_NamedControls, m_KeyboardControl) : std::string();
}

void GUIState::FocusControl(const std::string& name)
{
    // An unknown name is not ignored: it clears the keyboard focus to 0 and passes -1 as the
    // window.
    const NamedControl* named = m_NamedControls != nullptr ? FindNamedControl(*m_NamedControls, name) : nullptr;
    m_KeyboardControl = named != nullptr ? named->m_ID : 0;
    FocusWindow(*this, named != nullptr ? named->m_WindowID : -1);
}

void GUIState::SetMouseTooltip(const std::u16string& text)
{
    ReplaceOwned(m_MouseTooltip, text);
}

void GUIState::SetKeyboardTooltip(const std::u16string& text)
{
    ReplaceOwned(m_KeyboardTooltip, text);
}

GUIState& GetGUIState()
{
    if (gGUIState == nullptr)
        gGUIState = new GUIState();
    return *gGUIState;
}

void DestroyGUIState()
{
    // Clearing the pointer lets the next GetGUIState build a fresh state, which GUIManager::Create
    // relies on. A second call deletes null and does nothing.
    delete gGUIState;
    gGUIState = nullptr;
}
