/*
 * Records console texts and log entries in static vectors that all instances share. Construction
 * clears them and installs both callbacks; destruction sets the callbacks to null instead of
 * restoring earlier ones, so a second instance ends the recording of a first that is still alive.
 */
#include "LogCapture.h"

#include <cstdio>

int LogCapture::s_HookResult = 0;
std::vector<LogCapture::Printed> LogCapture::s_Printed;
std::vector<LogCapture::Entry> LogCapture::s_Entries;

static int CaptureConsole(int consoleType, const char* format, va_list arguments)
{
    char buffer[16384];
    // Text beyond 16383 characters is cut off here.
    std::vsnprintf(buffer, sizeof(buffer), format, arguments);
    LogCapture::s_Printed.push_back({consoleType, buffer});
    return LogCapture::s_HookResult;
}

static void CaptureEntry(const char* message, const char*, int logType)
{
    LogCapture::s_Entries.push_back({message, logType});
}

LogCapture::LogCapture()
{
    s_HookResult = 0;
    s_Printed.clear();
    s_Entries.clear();
    SetConsoleHook(CaptureConsole);
    SetLogEntryHandler(CaptureEntry, true);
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
