#pragma once
// Control IDs and keyboard focus. An immediate-mode control has no object: it is known from one
// pass to the next only by the ID it asks for, which stays the same while the sequence of
// requests does. Each GUI client (a script behaviour, a window) keeps its IDs here.
#include <cstdint>
#include <string>

#include "Foundation/Math/Rect.h"
#include "Foundation/Utilities/dynamic_array.h"
#include "IMGUI/GUIState.h"

struct GUIEvent;

// Which focusable controls a client showed in its last key-down pass, around the focused one.
struct GUIKeyboardNavigation
{
    int32_t m_Phase = 1; // 1 focused control not seen yet, 2 seen, 3 the one after it recorded
    int32_t m_FirstKeyboardControl = -1;
    int32_t m_LastKeyboardControl = -1;
    int32_t m_PreviousKeyboardControl = -1;
    int32_t m_NextKeyboardControl = -1;
    bool m_HasKeyboardControl = false;

    void Reset() { *this = GUIKeyboardNavigation(); }
};

struct IDListEntry
{
    int32_t m_Hint;
    int32_t m_ID;
    bool m_IsKeyboardControl;
    Rectf m_Rect;
};

// A client's control IDs, kept from pass to pass and searched forward by hint.
class IDList
{
public:
    IDList();
    // The next ID for the hint (see GetNextControlID); rect is stored for keyboard controls.
    int GetNext(GUIState& state, GUIKeyboardNavigation& navigation, int hint, int focusType, const Rectf* rect);
    void BeginPass() { m_Index = 0; }
    const dynamic_array<IDListEntry>& GetEntries() const { return m_IDs; }

private:
    dynamic_array<IDListEntry> m_IDs;
    int32_t m_Index;
};

class ObjectGUIState
{
public:
    // At the start of each pass of the client.
    void Reset();

    GUIKeyboardNavigation m_KeyboardNavigation;
    IDList m_IDList;
};

// -1 for a used event; else the ID of the hint's next entry (a new one at the end when the hint
// is not found ahead), with the keyboard bookkeeping of key-down events.
int GetNextControlID(ObjectGUIState& objectState, GUIState& state, int hint, int focusType);
int GetNextControlID(ObjectGUIState& objectState, GUIState& state, int hint, int focusType, const Rectf& rect);
// The next process-wide ID.
int GetPermanentControlID();

// The event's type as the GUI's controls see it: ignored while the GUI is disabled, mouse
// presses ignored outside the current clip.
int GetEventType(const GUIState& state, const GUIEvent& event);
// As GetEventType, while another control holds the mouse: pointer events reach only the hot
// control (or controls under the mouse), key and wheel events also the keyboard control.
int GetEventTypeForControl(const GUIState& state, const GUIEvent& event, int controlID);

void SetNamedControl(NamedControlMap& map, const std::string& name, int id, int windowID);
// The first name in key order with the ID; "" when none.
std::string GetNameOfControl(const NamedControlMap& map, int id);
// Null when the name is not registered.
const NamedControl* FindNamedControl(const NamedControlMap& map, const std::string& name);

// r becomes its overlap with other (width and height 0 when they do not meet).
void IntersectRect(Rectf& r, const Rectf& other);
