/*
 * Lists the screens, the main one first, and forwards connection news to a single registered
 * observer.
 */
#include "Screen.h"

#include <SDL.h>

std::vector<PlatformScreen> QueryScreens(bool window)
{
    std::vector<PlatformScreen> screens;
    PlatformScreen main;
    main.width = 960;
    main.height = 640;
    main.isMain = true;
    screens.push_back(main);
    // SDL's display calls need its video subsystem, so until that is up only the main screen is
    // listed.
    if (!window || SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return screens;
    const int count = SDL_GetNumVideoDisplays();
    // Display 0 is already listed as the main screen.
    for (int i = 1; i < count; ++i)
    {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) != 0)
            continue;
        PlatformScreen external;
        external.width = bounds.w;
        external.height = bounds.h;
        external.displayIndex = i;
        screens.push_back(external);
    }
    return screens;
}

namespace
{
ScreenConnectionObserver* gScreenObserver = nullptr;
}

void SetScreenConnectionObserver(ScreenConnectionObserver* observer)
{
    // Replaces any earlier observer; null stops delivery. The pointer is not owned.
    gScreenObserver = observer;
}

void PostScreenDidConnect(const PlatformScreen& screen)
{
    if (gScreenObserver)
        gScreenObserver->ScreenDidConnect(screen);
}

void PostScreenDidDisconnect(int displayIndex)
{
    if (gScreenObserver)
        gScreenObserver->ScreenDidDisconnect(displayIndex);
}
