/*
 * Looks up element names by linear, case-sensitive search in two tables and returns the position
 * found.
 */
#include "PlatformInput/ControllerElements.h"

namespace
{
// The position in a table is the enum value returned, so both tables must keep the order of
// ControllerButton and ControllerAxis.
const char* const kButtonNames[kControllerButtonCount] = {"up",          "right",        "down", "left", "leftshoulder", "rightshoulder",
                                                          "lefttrigger", "righttrigger", "y",    "b",    "a",            "x"};
const char* const kAxisNames[kControllerAxisCount] = {"leftx", "lefty", "rightx", "righty"};

int Find(const char* const* names, int count, const std::string& name)
{
    for (int i = 0; i < count; ++i)
        if (name == names[i])
            return i;
    return -1;
}
}

int ControllerButtonFromName(const std::string& name)
{
    return Find(kButtonNames, kControllerButtonCount, name);
}

int ControllerAxisFromName(const std::string& name)
{
    return Find(kAxisNames, kControllerAxisCount, name);
}
