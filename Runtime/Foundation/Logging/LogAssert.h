#pragma once

#include <cstdarg>
#include <string>

// Mode flags of a log entry (the sink reads them only through masks).
enum LogMode
{
    kLogModeError = 0x1,
    kLogModeAssert = 0x2,
    kLogModeLog = 0x4,
    kLogModeWarning = 0x200,
    kLogModeOutOfMemory = 0x8011,
    kLogModeScriptException = 0x20104
};

// Log type handed to the log-entry handler.
enum LogType
{
    kLogTypeError = 0,
    kLogTypeAssert = 1,
    kLogTypeWarning = 2,
    kLogTypeLog = 3,
    kLogTypeException = 4
};

// Console type of plain console printing.
enum { kConsoleTypePlain = 5 };

// The engine's one logging function.
void LogMessage(const char* message, int errorNumber, const char* file, int line, int mode, int instanceID, int identifier);

// Formats an entry for the console and hands it to the handler; the script layer's exception
// logger calls it with real stack traces.
void EmitLogEntry(const char* message, const char* stackTrace, const char* consoleStackTrace, int errorNumber,
                  const char* file, int line, int mode, int instanceID, int identifier);

int ConsolePrintV(int consoleType, const char* format, va_list arguments);
int ConsolePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Prints a long text line by line, each piece at most maxPieceLength characters (-1: 1023).
void ConsolePrintLongText(const char* text, int maxPieceLength);

// A console hook returning anything but 1 consumes the text (nothing reaches standard output).
typedef int (*ConsoleHook)(int consoleType, const char* format, va_list arguments);
void SetConsoleHook(ConsoleHook hook);

typedef void (*LogEntryHandler)(const char* message, const char* stackTrace, int logType);
// Without the any-thread flag the handler only sees entries logged on the main thread.
void SetLogEntryHandler(LogEntryHandler handler, bool callFromAnyThread);

// Supplies the stack-trace text of entries made through LogMessage; none by default.
typedef std::string (*LogPreprocessHook)(int mode);
void SetLogPreprocessHook(LogPreprocessHook hook);

std::string GetConsoleLogPath();

// Derivations of the mode flags, for the handler and the console.
int LogTypeForMode(int mode);
int ConsoleTypeForMode(int mode);

// Formats printf-style and logs with an empty file name at the given line.
void LogMessageFormatted(int mode, int instanceID, int line, const char* format, ...) __attribute__((format(printf, 4, 5)));

// Call-site helpers: an empty file name and the caller's line, as engine log entries carry.
#define ErrorString(message) LogMessage((message), 0, "", __LINE__, kLogModeError, 0, 0)
#define WarningString(message) LogMessage((message), 0, "", __LINE__, kLogModeWarning, 0, 0)
#define LogString(message) LogMessage((message), 0, "", __LINE__, kLogModeLog, 0, 0)
#define ErrorStringObject(message, instanceID) LogMessage((message), 0, "", __LINE__, kLogModeError, (instanceID), 0)
#define WarningStringObject(message, instanceID) LogMessage((message), 0, "", __LINE__, kLogModeWarning, (instanceID), 0)
#define ErrorStringMsg(...) LogMessageFormatted(kLogModeError, 0, __LINE__, __VA_ARGS__)
#define WarningStringMsg(...) LogMessageFormatted(kLogModeWarning, 0, __LINE__, __VA_ARGS__)
#define LogStringMsg(...) LogMessageFormatted(kLogModeLog, 0, __LINE__, __VA_ARGS__)
