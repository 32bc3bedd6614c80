#include "GfxDevice/ScreenManager.h"

#include "Foundation/Memory/Allocation.h"
#include "Foundation/Memory/MemoryLabels.h"

namespace
{
ScreenManager* gScreenManager = nullptr;
ScreenManagerFactory gFactory = nullptr;
OrientationsChangedCallback gOrientationsChanged = nullptr;
}

void ScreenManager::RequestResolution(int width, int height, bool fullScreen, int refreshRate)
{
    m_PendingResolution = true;
    m_PendingWidth = width;
    m_PendingHeight = height;
    m_PendingFullScreen = fullScreen;
    m_PendingRefreshRate = refreshRate;
}

bool ScreenManager::SetResolutionImmediate(int, int, bool, int)
{
    return true;
}

bool ScreenManager::ApplyPendingResolution()
{
    if (!m_PendingResolution)
        return false;
    m_PendingResolution = false;
    SetResolutionImmediate(m_PendingWidth, m_PendingHeight, m_PendingFullScreen, m_PendingRefreshRate);
    return true;
}

void ScreenManager::SetIsOrientationEnabled(int mask, bool enabled)
{
    if (enabled)
        m_EnabledOrientations |= mask;
    else
        m_EnabledOrientations &= ~mask;
    if (gOrientationsChanged)
        gOrientationsChanged();
}

void ScreenManager::EnableOrientationsFromPlayerSettings(bool portrait, bool portraitUpsideDown, bool landscapeRight, bool landscapeLeft)
{
    SetIsOrientationEnabled(kAutorotateToPortrait, portrait);
    SetIsOrientationEnabled(kAutorotateToPortraitUpsideDown, portraitUpsideDown);
    SetIsOrientationEnabled(kAutorotateToLandscapeRight, landscapeRight);
    SetIsOrientationEnabled(kAutorotateToLandscapeLeft, landscapeLeft);
}

void ScreenManager::RequestOrientationFromSetting(int setting)
{
    static const int kOrientations[] = {kPortrait, kPortraitUpsideDown, kLandscapeRight, kLandscapeLeft};
    if (setting >= 0 && setting < 4)
        RequestOrientation(kOrientations[setting]);
}

void SetScreenManagerFactory(ScreenManagerFactory factory) { gFactory = factory; }
void SetOrientationsChangedCallback(OrientationsChangedCallback callback) { gOrientationsChanged = callback; }

void InitScreenManager()
{
    ReleaseScreenManager();
    gScreenManager = gFactory ? gFactory() : ORBEL_NEW(ScreenManager, kMemManager)();
}

void ReleaseScreenManager()
{
    ORBEL_DELETE(gScreenManager, kMemManager);
    gScreenManager = nullptr;
}

ScreenManager& GetScreenManager() { return *gScreenManager; }
ScreenManager* GetScreenManagerPtr() { return gScreenManager; }
