#include "IMGUI/GUIWindows.h"

#include "IMGUI/GUIState.h"

// The window list of a pass. Windows come from the window script calls; none are made yet, so
// the list holds nothing and a state never has one.
class GUIWindowState
{
};

void BeginWindows(GUIState&, bool, bool)
{
}

void EndWindows(GUIState&, bool)
{
}

void RepaintModalWindow(GUIState&)
{
}

bool HasModalWindow(const GUIState&)
{
    return false;
}

GUIKeyboardNavigation* FindFocusedWindow(GUIState&)
{
    return nullptr;
}

void FocusWindow(GUIState&, int)
{
}

int GetCurrentWindowID(const GUIState&)
{
    return -1;
}

void ReleaseScriptReferences(GUIWindowState&)
{
}

void DestroyGUIWindowState(GUIWindowState* windows)
{
    delete windows;
}
