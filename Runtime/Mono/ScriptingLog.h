#pragma once
#include <string>

// The script host's path into the engine log. Modes are the engine log's mode flags.
enum ScriptingLogMode
{
    kScriptingLogError = 1,
    kScriptingLogPlain = 4,
    kScriptingLogWarning = 0x200,
    kScriptingLogAssemblyError = 0x44,
    kScriptingLogScriptError = 0x804,
    kScriptingLogErrorNoStackTrace = 0x40001,
    kScriptingLogScriptException = 0x20104,
    // Entries of the script API's Debug class (log, warning, error).
    kScriptingLogScriptLog = 0x4400,
    kScriptingLogScriptWarning = 0x4200,
    kScriptingLogScriptErrorEntry = 0x4100,
};

struct ScriptingLogEntry
{
    std::string message;
    std::string stackTrace;
    std::string rawStackTrace;
    std::string file;
    int line = -1;
    int mode = 0;
    int instanceID = 0;
};

void ScriptingLog(const std::string& message, int mode = kScriptingLogError, int instanceID = 0);
// The same with a source file and line (the entry is printed with them).
void ScriptingLogAt(const std::string& message, const char* file, int line, int mode, int instanceID);
void ScriptingLogEntryWithStackTrace(const ScriptingLogEntry& entry);
void ScriptingConsolePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Every entry also goes to the observer when one is set (tests watch the host's log with it).
using ScriptingLogObserver = void (*)(const ScriptingLogEntry& entry);
void SetScriptingLogObserver(ScriptingLogObserver observer);

extern const char kThreadNotAttachedMessage[];
