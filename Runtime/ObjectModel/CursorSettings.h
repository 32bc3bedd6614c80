#pragma once
#include <map>

// The mouse-cursor image the game asked for: a default cursor from the player settings and
// the current cursor set by scripts. Nothing draws it; the record only keeps the request.
struct CursorEntry
{
    int platformHandle = 0; // always 0 here
    int textureInstanceID = 0;
    float hotspotX = 0.0f;
    float hotspotY = 0.0f;
};

class CursorSettings
{
public:
    // The process-wide record, created empty on first call.
    static CursorSettings& Get();

    // Texture instance ID 0 stands for no texture.
    void SetDefaultCursor(int textureInstanceID, float hotspotX, float hotspotY);
    // Cursors are remembered per texture device identifier; the same texture and hotspot reuse
    // the earlier entry.
    void SetCursor(int textureInstanceID, int textureDeviceID, float hotspotX, float hotspotY);

    CursorEntry m_DefaultCursor;
    CursorEntry m_CurrentCursor;
    bool m_DefaultSet = false;
    std::map<int, CursorEntry> m_CursorCache;
};

// At engine shutdown: frees the cache and the record.
void CleanupCursorSettings();
