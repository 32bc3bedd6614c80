/*
 * Redirects console text and log entries into static lists that tests can search. The lists are
 * static because the hooks are plain functions with no object to write to, and so they outlast a
 * capture until the next one clears them.
 */
#include "TestSupport/LogCapture.h"

#include <cstdio>

int LogCapture::s_HookResult = 0;
std::vector<LogCapture::Printed> LogCapture::s_Printed;
std::vector<LogCapture::Entry> LogCapture::s_Entries;

namespace
{
int CaptureConsoleText(int consoleType, const char* format, va_list arguments)
{
    // Text beyond 16383 characters is cut off.
    char buffer[16384];
    std::vsnprintf(buffer, sizeof(buffer), format, arguments);
    LogCapture::s_Printed.push_back({consoleType, buffer});
    return LogCapture::s_HookResult;
}

void CaptureLogEntry(const char* message, const char*, int logType)
{
    LogCapture::s_Entries.push_back({message, logType});
}
} // namespace

LogCapture::LogCapture()
{
    s_HookResult = 0;
    s_Printed.clear();
    s_Entries.clear();
    SetConsoleHook(CaptureConsoleText);
    SetLogEntryHandler(CaptureLogEntry, true);
}

LogCapture::~LogCapture()
{
    SetConsoleHook(nullptr);
    SetLogEntryHandler(nullptr, false);
}

std::string LogCapture::AllText() const
{
    std::string text;
    for (const Printed& printed : s_Printed)
        text += printed.text;
    return text;
}

size_t LogCapture::CountContaining(const std::string& text)
{
    size_t count = 0;
    // Counts entries, not occurrences: a message holding the text twice adds one, and an empty
    // text matches every entry.
    for (const Entry& entry : s_Entries)
        if (entry.message.find(text) != std::string::npos)
            ++count;
    return count;
}

bool LogCapture::Contains(const std::string& text)
{
    return CountContaining(text) > 0;
}
