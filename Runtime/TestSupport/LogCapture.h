#pragma once

#include "Foundation/Logging/LogAssert.h"

#include <cstddef>
#include <string>
#include <vector>

// Captures the log while it lives: a console hook records every console text (consuming it) and a
// log-entry handler records every entry with its type; both are removed on destruction. One capture
// at a time; a new one starts empty.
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
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Everything printed to the console, in order.
    std::string AllText() const;
    // The entries logged so far, their number and one entry's message.
    static std::vector<Entry>& Entries() { return s_Entries; }
    size_t Count() const { return s_Entries.size(); }
    const std::string& Message(size_t index) const { return s_Entries.at(index).message; }
    // Whether an entry's message contains the text ("was this logged").
    static bool Contains(const std::string& text);
    // How many entries contain the text.
    static size_t CountContaining(const std::string& text);

    // When set, the console hook answers this value instead of consuming (0).
    static int s_HookResult;
    static std::vector<Printed> s_Printed;
    static std::vector<Entry> s_Entries;
};
