/*
 * Gives each GUI event its own heap copy of the command name, while the other fields are copied as
 * plain values. Construction, assignment and SetCommandName all go through CopyName, and FreeName
 * releases the text under the same memory label. No two records share a name, so either may be
 * destroyed first.
 */
#include "IMGUI/GUIEvent.h"

#include <cstring>

#include "Foundation/Memory/Allocation.h"

namespace
{
char* CopyName(const char* name)
{
    // Null stays null, while an empty name gets a one-byte copy, so the two remain distinct.
    if (name == nullptr)
        return nullptr;
    const size_t length = std::strlen(name);
    char* copy = static_cast<char*>(ORBEL_MALLOC(kMemNewDelete, length + 1));
    // The extra byte carries the terminating zero.
    std::memcpy(copy, name, length + 1);
    return copy;
}

void FreeName(char* name)
{
    if (name != nullptr)
        ORBEL_FREE(kMemNewDelete, name);
}
}

// The null name matters: SetCommandName and the destructor free whatever pointer they find.
GUIEvent::GUIEvent()
    : m_Type(kIgnore), m_MousePosition{0, 0}, m_Delta{0, 0}, m_Button(0), m_Modifiers(0), m_Pressure(0), m_ClickCount(0),
      m_Character(0), m_KeyCode(0), m_CommandName(nullptr)
{
}

GUIEvent::GUIEvent(const GUIEvent& other)
    : m_Type(other.m_Type), m_MousePosition(other.m_MousePosition), m_Delta(other.m_Delta), m_Button(other.m_Button),
      m_Modifiers(other.m_Modifiers), m_Pressure(other.m_Pressure), m_ClickCount(other.m_ClickCount),
      m_Character(other.m_Character), m_KeyCode(other.m_KeyCode), m_CommandName(CopyName(other.m_CommandName))
{
}

GUIEvent& GUIEvent::operator=(const GUIEvent& other)
{
    if (this == &other)
        return *this;
    m_Type = other.m_Type;
    m_MousePosition = other.m_MousePosition;
    m_Delta = other.m_Delta;
    m_Button = other.m_Button;
    m_Modifiers = other.m_Modifiers;
    m_Pressure = other.m_Pressure;
    m_ClickCount = other.m_ClickCount;
    m_Character = other.m_Character;
    m_KeyCode = other.m_KeyCode;
    SetCommandName(other.m_CommandName);
    return *this;
}

GUIEvent::~GUIEvent()
{
    FreeName(m_CommandName);
}

void GUIEvent::SetCommandName(const char* name)
{
    // Copied before the old name goes: the new text may be the old one.
    char* copy = CopyName(name);
    FreeName(m_CommandName);
    m_CommandName = copy;
}
