#pragma once

#include "Foundation/Logging/LogAssert.h"

#include <string>
#include <vector>

// Installs a console hook that records every console text (consuming it) and a log-entry
// handler that records what it is given; both are removed on destruction.
class LogCapture
{
public:
    struct Entry
    {
        std::string message;
        int logType;
    };
    struct Printed
    {
        int consoleType;
        std::string text;
    };

    LogCapture();
    ~LogCapture();

    std::string AllText() const;
    // When set, the console hook answers this value instead of consuming (0).
    static int s_HookResult;
    static std::vector<Printed> s_Printed;
    static std::vector<Entry> s_Entries;
};
