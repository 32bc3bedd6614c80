/*
 * Sends log entries to a replaceable handler and to the console. LogMessage asks the preprocess
 * hook for a stack trace and passes it to EmitLogEntry, which calls the handler, lays out the text
 * and prints it through ConsolePrintV; there the console hook may consume it before it reaches
 * standard output. The hooks are atomics shared by all threads, while a flag per thread stops an
 * entry from causing further entries. Plain console printing skips the handler and the mode flags.
 */
#include "Foundation/Logging/LogAssert.h"

#include "Foundation/Threads/CurrentThread.h"
#include "Foundation/Utilities/Word.h"

#include <atomic>
#include <cstdio>
#include <cstring>

namespace
{
std::atomic<ConsoleHook> s_ConsoleHook{nullptr};
std::atomic<LogEntryHandler> s_LogEntryHandler{nullptr};
std::atomic<bool> s_LogEntryHandlerAnyThread{false};
std::atomic<LogPreprocessHook> s_PreprocessHook{nullptr};

// Set while the thread is inside EmitLogEntry; entries logged meanwhile are dropped.
thread_local bool t_InsideLogEntry = false;

FILE* StandardOutput()
{
    static FILE* stream = stdout;
    return stream;
}
}

int LogTypeForMode(int mode)
{
    // Must be tested first: a script exception (0x20104) also has the bit 0x100 of the error mask
    // and would otherwise be reported as an error.
    if (mode & 0x20000)
        return kLogTypeException;
    if (mode & 0x102951)
        return kLogTypeError;
    if (mode & 0x2)
        return kLogTypeAssert;
    if (mode & 0x1280)
        return kLogTypeWarning;
    return kLogTypeLog;
}

int ConsoleTypeForMode(int mode)
{
    // Tested in a different order from the log types: a script exception contains 0x4 and so gets
    // 3, like a plain log entry, while a warning (0x200) gets 2 and an error (0x1) gets 0.
    if (mode & 0x404)
        return 3;
    if (mode & 0x280)
        return 2;
    if (mode & 0x2)
        return 1;
    return 0;
}

static int ConsolePrintWithType(int consoleType, const char* format, ...) __attribute__((format(printf, 2, 3)));
static int ConsolePrintWithType(int consoleType, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    int result = ConsolePrintV(consoleType, format, arguments);
    va_end(arguments);
    return result;
}

void EmitLogEntry(const char* message, const char* stackTrace, const char* consoleStackTrace, int errorNumber,
                  const char* file, int line, int mode, int, int)
{
    int logType = LogTypeForMode(mode);
    // A handler or console hook that logs would otherwise come back here without end.
    if (t_InsideLogEntry)
        return;
    t_InsideLogEntry = true;

    if (!message)
        message = "";
    if (!file)
        file = "";
    LogEntryHandler handler = s_LogEntryHandler.load();
    if (handler && (s_LogEntryHandlerAnyThread.load() || CurrentThreadIsMainThread()))
        handler(message, stackTrace ? stackTrace : "", logType);

    std::string text = message;
    // Null and an empty trace differ: an empty one still adds a line feed, which selects the
    // layout with the file details on their own line. Entries from LogMessage without a hook pass
    // an empty trace and so take that layout.
    if (consoleStackTrace)
    {
        text += '\n';
        text += consoleStackTrace;
    }

    int consoleType = ConsoleTypeForMode(mode);
    bool hasLineFeed = text.find('\n') != std::string::npos;
    long lineNumber = line;
    if (errorNumber == 0)
    {
        if (hasLineFeed)
            ConsolePrintWithType(consoleType, "%s \n(Filename: %s Line: %li)\n\n", text.c_str(), file, lineNumber);
        else
            ConsolePrintWithType(consoleType, "%s (Filename: %s Line: %li)\n", text.c_str(), file, lineNumber);
    }
    else
    {
        long error = errorNumber;
        if (hasLineFeed)
            ConsolePrintWithType(consoleType, "%s \n(Error: %li Filename: %s Line: %li)\n\n", text.c_str(), error, file, lineNumber);
        else
            ConsolePrintWithType(consoleType, "%s (Error: %li Filename: %s Line: %li)\n", text.c_str(), error, file, lineNumber);
    }

    t_InsideLogEntry = false;
}

void LogMessage(const char* message, int errorNumber, const char* file, int line, int mode, int instanceID, int identifier)
{
    LogPreprocessHook preprocess = s_PreprocessHook.load();
    // Inside an entry the new one would be dropped, so no trace is built for it. The flag is not
    // yet set while the hook runs, so the hook must not call LogMessage itself.
    if (preprocess && !t_InsideLogEntry)
    {
        std::string stackTrace = preprocess(mode);
        EmitLogEntry(message, stackTrace.c_str(), stackTrace.c_str(), errorNumber, file, line, mode, instanceID, identifier);
        return;
    }
    EmitLogEntry(message, "", "", errorNumber, file, line, mode, instanceID, identifier);
}

void LogMessageFormatted(int mode, int instanceID, int line, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::string message = FormatStringV(format, arguments);
    va_end(arguments);
    // The finished text travels on as data and is printed through "%s", so a percent sign in it is
    // not interpreted again.
    LogMessage(message.c_str(), 0, "", line, mode, instanceID, 0);
}

int ConsolePrintV(int consoleType, const char* format, va_list arguments)
{
    if (ConsoleHook hook = s_ConsoleHook.load())
    {
        va_list copy;
        // The hook uses up its argument list, and vfprintf still needs the original when the hook
        // returns 1.
        va_copy(copy, arguments);
        int result = hook(consoleType, format, copy);
        va_end(copy);
        if (result != 1)
            return result;
    }
    FILE* stream = StandardOutput();
    if (!stream)
        return 1;
    std::vfprintf(stream, format, arguments);
    // Moves the text out of the stdio buffer at once, so it is not lost if the process aborts.
    std::fflush(stream);
    return 1;
}

int ConsolePrintf(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    int result = ConsolePrintV(kConsoleTypePlain, format, arguments);
    va_end(arguments);
    return result;
}

void ConsolePrintLongText(const char* text, int maxPieceLength)
{
    if (!text)
        return;
    size_t maxLength = maxPieceLength < 0 ? 1023 : size_t(maxPieceLength);
    if (maxLength == 0)
        maxLength = 1; // a piece always advances through the text
    auto isBreak = [](char c) { return c == '\n' || c == '\r'; };
    const char* p = text;
    // Runs of line breaks are skipped here and after each piece, so blank lines are not printed.
    while (*p && isBreak(*p))
        ++p;
    while (*p)
    {
        size_t length = 0;
        while (p[length] && !isBreak(p[length]))
            ++length;
        // A longer line is cut and its rest handled by the next round: 2500 characters at a limit
        // of 1023 print as 1023, 1023 and 454.
        if (length > maxLength)
            length = maxLength;
        std::string piece(p, length);
        ConsolePrintf("%s\n", piece.c_str());
        p += length;
        while (*p && isBreak(*p))
            ++p;
    }
}

void SetConsoleHook(ConsoleHook hook)
{
    s_ConsoleHook.store(hook);
}

void SetLogEntryHandler(LogEntryHandler handler, bool callFromAnyThread)
{
    // Stored before the handler, because EmitLogEntry loads the handler first: a thread that sees
    // the new handler also sees its flag.
    s_LogEntryHandlerAnyThread.store(callFromAnyThread);
    s_LogEntryHandler.store(handler);
}

void SetLogPreprocessHook(LogPreprocessHook hook)
{
    s_PreprocessHook.store(hook);
}

std::string GetConsoleLogPath()
{
    // This platform keeps no console log file.
    return std::string();
}
