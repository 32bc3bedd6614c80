#pragma once
// Managed exceptions raised by internal calls, and reports of exceptions thrown by scripts.
#include <string>

#include "Mono/ScriptingTypes.h"

// The raise family sets the exception as the runtime's pending exception and returns; the
// internal call returns right after and the runtime throws it into the calling script.
void RaiseManagedException(const char* nameSpace, const char* className, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void RaiseSystemException(const char* className, const char* format, ...) __attribute__((format(printf, 2, 3)));
void RaiseOrbelException(const char* format, ...) __attribute__((format(printf, 1, 2)));
void RaiseIndexOutOfRangeException(const char* format, ...) __attribute__((format(printf, 1, 2)));
void RaiseNullReferenceException(const char* format, ...) __attribute__((format(printf, 1, 2)));
void RaiseArgumentException(const char* format, ...) __attribute__((format(printf, 1, 2)));
void RaiseSecurityException(const char* format, ...) __attribute__((format(printf, 1, 2)));
void RaiseNullReferenceExceptionEmpty();
void* RaiseNullExceptionIfNull(void* pointer);
void* RaiseNullExceptionIfNullArgument(void* pointer);

struct ScriptingExceptionInfo
{
    std::string message;
    std::string processedStackTrace;
    std::string stackTrace;
    int errorNumber = 0;
    std::string file;
    int line = -1;
};

void ExtractScriptingExceptionInfo(ScriptingExceptionPtr exception, ScriptingExceptionInfo& info);
// Finds the source file and line of the first script frame ("(at file:line)") of a stack trace.
void ParseStackTraceFileLine(const std::string& stackTrace, int& line, std::string& file);
void LogScriptingException(ScriptingExceptionPtr exception, int contextInstanceID, const std::string& prefix);

// The folder script paths are reported relative to; absolute paths inside it count as script paths.
void SetScriptingBaseFolder(const std::string& folder);
const std::string& GetScriptingBaseFolder();
