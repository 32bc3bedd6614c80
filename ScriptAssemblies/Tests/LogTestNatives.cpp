#include "LogTestNatives.h"

#include "Foundation/Logging/LogAssert.h"
#include "Mono/ScriptingLog.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
// A capture keeps only what the thread that began it writes and logs. The engine's worker threads
// and the test runner's own threads print through the same console while a test runs: their text
// goes on to standard output as usual, never into the test's capture, and only the capturing
// thread touches the kept text.
std::atomic<std::thread::id> gCapturingThread;
std::string gConsole;
std::vector<std::string> gErrors;
std::vector<std::string> gWarnings;
// Error entries of every thread while a capture runs (the loading thread's among them); the
// threads append under the lock.
std::mutex gAnyThreadMutex;
std::vector<std::string> gAnyThreadErrors;

// The file and line the script host attached to the last entry of the capturing thread.
std::string gScriptEntryFile;
int gScriptEntryLine = -1;

bool OnCapturingThread()
{
    return std::this_thread::get_id() == gCapturingThread.load();
}

void KeepScriptEntry(const ScriptingLogEntry& entry)
{
    if (!OnCapturingThread())
        return;
    gScriptEntryFile = entry.file;
    gScriptEntryLine = entry.line;
}

int KeepConsole(int, const char* format, va_list arguments)
{
    if (!OnCapturingThread())
        return 1;
    va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length > 0)
    {
        std::vector<char> text(size_t(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, arguments);
        gConsole.append(text.data(), size_t(length));
    }
    return 0;
}

void KeepEntry(const char* message, const char*, int logType)
{
    if (logType == kLogTypeError)
    {
        std::lock_guard<std::mutex> lock(gAnyThreadMutex);
        gAnyThreadErrors.push_back(message);
    }
    if (!OnCapturingThread())
        return;
    if (logType == kLogTypeError)
        gErrors.push_back(message);
    else if (logType == kLogTypeWarning)
        gWarnings.push_back(message);
}
}

void LogTest_BeginCapture()
{
    gConsole.clear();
    gErrors.clear();
    gWarnings.clear();
    {
        std::lock_guard<std::mutex> lock(gAnyThreadMutex);
        gAnyThreadErrors.clear();
    }
    gScriptEntryFile.clear();
    gScriptEntryLine = -1;
    gCapturingThread = std::this_thread::get_id();
    SetScriptingLogObserver(KeepScriptEntry);
    SetConsoleHook(KeepConsole);
    SetLogEntryHandler(KeepEntry, true);
}

std::string LogTest_EndCapture()
{
    SetConsoleHook(nullptr);
    SetLogEntryHandler(nullptr, false);
    SetScriptingLogObserver(nullptr);
    gCapturingThread = std::thread::id();
    return gConsole;
}

int LogTest_ErrorCount()
{
    return int(gErrors.size());
}

std::string LogTest_Error(int index)
{
    return index >= 0 && index < int(gErrors.size()) ? gErrors[size_t(index)] : std::string();
}

int LogTest_WarningCount()
{
    return int(gWarnings.size());
}

std::string LogTest_Warning(int index)
{
    return index >= 0 && index < int(gWarnings.size()) ? gWarnings[size_t(index)] : std::string();
}

int LogTest_AnyThreadErrorCount()
{
    std::lock_guard<std::mutex> lock(gAnyThreadMutex);
    return int(gAnyThreadErrors.size());
}

std::string LogTest_AnyThreadError(int index)
{
    std::lock_guard<std::mutex> lock(gAnyThreadMutex);
    return index >= 0 && index < int(gAnyThreadErrors.size()) ? gAnyThreadErrors[size_t(index)] : std::string();
}

std::string LogTest_ScriptEntryFile()
{
    return gScriptEntryFile;
}

int LogTest_ScriptEntryLine()
{
    return gScriptEntryLine;
}
