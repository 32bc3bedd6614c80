#include "IMGUI/GUIState.h"

GUIState& GetGUIState()
{
    static GUIState state;
    return state;
}
