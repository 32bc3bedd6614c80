#pragma once
#include <cstdint>

#include "Foundation/Math/Vector2.h"

// One input event of the immediate-mode GUI: queued by the platform's event feed, popped by
// scripts, and the native half of the script Event. Each record owns its command name.
struct GUIEvent
{
    enum Type
    {
        kMouseDown = 0,
        kMouseUp = 1,
        kMouseMove = 2,
        kMouseDrag = 3,
        kKeyDown = 4,
        kKeyUp = 5,
        kScrollWheel = 6,
        kRepaint = 7,
        kLayout = 8,
        kIgnore = 11,
        kUsed = 12
    };

    // Type kIgnore, every number zero, no command name.
    GUIEvent();
    GUIEvent(const GUIEvent& other);
    GUIEvent& operator=(const GUIEvent& other);
    ~GUIEvent();

    // Stores a copy of the text (null stores no name).
    void SetCommandName(const char* name);
    // The name, or null when the record has none.
    const char* GetCommandName() const { return m_CommandName; }

    int32_t m_Type;
    Vector2f m_MousePosition; // GUI pixels, origin top-left, y down
    Vector2f m_Delta;
    int32_t m_Button;
    int32_t m_Modifiers;
    float m_Pressure;
    int32_t m_ClickCount;
    uint16_t m_Character; // one UTF-16 unit
    uint16_t m_KeyCode;

private:
    char* m_CommandName;
};
