/*
 * Keeps the requested default and current cursor in one record made on first use, where script
 * cursors are cached by texture device ID and texture ID 0 falls back to the default.
 */
#include "ObjectModel/CursorSettings.h"

#include <cmath>

#include "Foundation/Memory/Allocation.h"

namespace
{
CursorSettings* s_CursorSettings = nullptr;
}

CursorSettings& CursorSettings::Get()
{
    if (s_CursorSettings == nullptr)
        s_CursorSettings = ORBEL_NEW(CursorSettings, kMemNewDelete)();
    return *s_CursorSettings;
}

void CleanupCursorSettings()
{
    ORBEL_DELETE(s_CursorSettings, kMemNewDelete);
    // Null lets a later Get() build a fresh record.
    s_CursorSettings = nullptr;
}

void CursorSettings::SetDefaultCursor(int textureInstanceID, float hotspotX, float hotspotY)
{
    if (textureInstanceID == 0)
        return;
    m_DefaultCursor = CursorEntry{0, textureInstanceID, hotspotX, hotspotY};
    // Setting the default also replaces whatever cursor is current.
    m_CurrentCursor = m_DefaultCursor;
    m_DefaultSet = true;
}

void CursorSettings::SetCursor(int textureInstanceID, int textureDeviceID, float hotspotX, float hotspotY)
{
    if (textureInstanceID == 0)
    {
        m_CurrentCursor = m_DefaultCursor;
        return;
    }
    auto found = m_CursorCache.find(textureDeviceID);
    if (found != m_CursorCache.end())
    {
        const CursorEntry& entry = found->second;
        // Hotspots count as equal within 0.000001, so a cached 8.0 matches 8.0, while 8.5 replaces
        // the entry.
        if (std::fabs(hotspotX - entry.hotspotX) < 0.000001f && std::fabs(hotspotY - entry.hotspotY) < 0.000001f)
        {
            m_CurrentCursor = entry;
            return;
        }
        m_CursorCache.erase(found);
    }
    CursorEntry entry{0, textureInstanceID, hotspotX, hotspotY};
    m_CursorCache[textureDeviceID] = entry;
    m_CurrentCursor = entry;
}
