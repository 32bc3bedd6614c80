#include "Mono/ScriptingLog.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

const char kThreadNotAttachedMessage[] = "Thread is not attached to scripting runtime";

namespace
{
std::atomic<ScriptingLogObserver> gObserver{nullptr};

void PrintEntry(const ScriptingLogEntry& entry)
{
    const bool hasTrace = !entry.stackTrace.empty();
    if (hasTrace)
        std::fprintf(stdout, "%s\n%s \n(Filename: %s Line: %d)\n\n", entry.message.c_str(), entry.stackTrace.c_str(),
                     entry.file.c_str(), entry.line);
    else
        std::fprintf(stdout, "%s (Filename: %s Line: %d)\n", entry.message.c_str(), entry.file.c_str(), entry.line);
    std::fflush(stdout);
}
}

void SetScriptingLogObserver(ScriptingLogObserver observer)
{
    gObserver.store(observer);
}

void ScriptingLogEntryWithStackTrace(const ScriptingLogEntry& entry)
{
    if (ScriptingLogObserver observer = gObserver.load())
        observer(entry);
    PrintEntry(entry);
}

void ScriptingLog(const std::string& message, int mode, int instanceID)
{
    ScriptingLogEntry entry;
    entry.message = message;
    entry.mode = mode;
    entry.instanceID = instanceID;
    entry.line = 0;
    ScriptingLogEntryWithStackTrace(entry);
}

void ScriptingConsolePrintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vfprintf(stdout, format, args);
    va_end(args);
    std::fflush(stdout);
}
