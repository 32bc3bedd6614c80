#include "Mono/ScriptingLog.h"

#include "Foundation/Logging/LogAssert.h"

#include <atomic>
#include <cstdarg>

const char kThreadNotAttachedMessage[] = "Thread is not attached to scripting runtime";

namespace
{
std::atomic<ScriptingLogObserver> gObserver{nullptr};
}

void SetScriptingLogObserver(ScriptingLogObserver observer)
{
    gObserver.store(observer);
}

void ScriptingLogEntryWithStackTrace(const ScriptingLogEntry& entry)
{
    if (ScriptingLogObserver observer = gObserver.load())
        observer(entry);
    EmitLogEntry(entry.message.c_str(), entry.stackTrace.c_str(), entry.rawStackTrace.c_str(), 0, entry.file.c_str(),
                 entry.line, entry.mode, entry.instanceID, 0);
}

void ScriptingLogAt(const std::string& message, const char* file, int line, int mode, int instanceID)
{
    if (ScriptingLogObserver observer = gObserver.load())
    {
        ScriptingLogEntry entry;
        entry.message = message;
        entry.file = file;
        entry.line = line;
        entry.mode = mode;
        entry.instanceID = instanceID;
        observer(entry);
    }
    LogMessage(message.c_str(), 0, file, line, mode, instanceID, 0);
}

void ScriptingLog(const std::string& message, int mode, int instanceID)
{
    ScriptingLogAt(message, "", 0, mode, instanceID);
}

void ScriptingConsolePrintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    ConsolePrintV(kConsoleTypePlain, format, args);
    va_end(args);
}
