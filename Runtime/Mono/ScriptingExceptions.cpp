#include "Mono/ScriptingExceptions.h"

#include "Mono/CommonScriptingClasses.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingInvocation.h"
#include "Mono/ScriptingLog.h"
#include "Mono/ScriptingMethod.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/exception.h>
#include <mono/metadata/image.h>
#include <mono/metadata/object.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace
{
constexpr int kMessageBufferSize = 5120;

std::string gBaseFolder;

void RaiseFromImage(MonoImage* image, const char* nameSpace, const char* className, const char* format, va_list args)
{
    char buffer[kMessageBufferSize];
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    MonoException* exception = image ? mono_exception_from_name_msg(image, nameSpace, className, buffer) : nullptr;
    if (exception == nullptr) // the engine assembly is not loaded: fall back to the core library's class
        exception = mono_get_exception_invalid_operation(buffer);
    mono_runtime_set_pending_exception(exception, false);
}

void RaiseSystem(const char* nameSpace, const char* className, const char* format, va_list args)
{
    RaiseFromImage(mono_get_corlib(), nameSpace, className, format, args);
}
}

#define ORBEL_RAISE_WITH(nameSpace, className)   \
    va_list args;                                \
    va_start(args, format);                      \
    RaiseSystem(nameSpace, className, format, args); \
    va_end(args)

void RaiseManagedException(const char* nameSpace, const char* className, const char* format, ...)
{
    ORBEL_RAISE_WITH(nameSpace, className);
}

void RaiseSystemException(const char* className, const char* format, ...)
{
    ORBEL_RAISE_WITH("System", className);
}

void RaiseIndexOutOfRangeException(const char* format, ...)
{
    ORBEL_RAISE_WITH("System", "IndexOutOfRangeException");
}

void RaiseNullReferenceException(const char* format, ...)
{
    ORBEL_RAISE_WITH("System", "NullReferenceException");
}

void RaiseArgumentException(const char* format, ...)
{
    ORBEL_RAISE_WITH("System", "ArgumentException");
}

void RaiseSecurityException(const char* format, ...)
{
    ORBEL_RAISE_WITH("System.Security", "SecurityException");
}

void RaiseOrbelException(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    RaiseFromImage(GetScriptingHost().assemblies.GetImage(0), "OrbelEngine", "OrbelException", format, args);
    va_end(args);
}

void RaiseNullReferenceExceptionEmpty()
{
    mono_runtime_set_pending_exception(mono_exception_from_name_msg(mono_get_corlib(), "System", "NullReferenceException", ""),
                                       false);
}

void* RaiseNullExceptionIfNull(void* pointer)
{
    if (pointer == nullptr)
        RaiseNullReferenceException("(null)");
    return pointer;
}

void* RaiseNullExceptionIfNullArgument(void* pointer)
{
    return RaiseNullExceptionIfNull(pointer);
}

// ---- Reports ------------------------------------------------------------------------------

void SetScriptingBaseFolder(const std::string& folder)
{
    std::string(folder).swap(gBaseFolder); // an empty folder releases the old text
}

const std::string& GetScriptingBaseFolder()
{
    return gBaseFolder;
}

namespace
{
// Reads the frame location starting at `at` (the position of "(at "); false when it has no colon.
bool ReadFrameLocation(const std::string& trace, std::size_t at, std::string& file, int& line)
{
    const std::size_t start = at + 4;
    const std::size_t colon = trace.find(':', start);
    if (colon == std::string::npos)
        return false;
    file = trace.substr(start, colon - start);
    std::replace(file.begin(), file.end(), '\\', '/');
    line = std::atoi(trace.c_str() + colon + 1);
    return true;
}

bool IsAbsolute(const std::string& path)
{
    return !path.empty() && path[0] == '/';
}
}

void ParseStackTraceFileLine(const std::string& stackTrace, int& line, std::string& file)
{
    std::size_t at = stackTrace.find("(at ");
    if (at == std::string::npos)
        return;
    std::string firstFile;
    int firstLine = -1;
    if (!ReadFrameLocation(stackTrace, at, firstFile, firstLine))
        return;
    file = firstFile;
    line = firstLine;
    const std::string& base = GetScriptingBaseFolder();
    if (!IsAbsolute(firstFile) || (!base.empty() && firstFile.compare(0, base.size(), base) == 0))
        return;
    while ((at = stackTrace.find("(at ", at + 4)) != std::string::npos)
    {
        std::string nextFile;
        int nextLine = -1;
        if (!ReadFrameLocation(stackTrace, at, nextFile, nextLine))
            continue;
        if (!IsAbsolute(nextFile))
        {
            file = nextFile;
            line = nextLine;
            return;
        }
    }
}

void ExtractScriptingExceptionInfo(ScriptingExceptionPtr exception, ScriptingExceptionInfo& info)
{
    info = ScriptingExceptionInfo();
    MonoString* message = nullptr;
    MonoString* trace = nullptr;
    const CommonScriptingClasses& common = GetScriptingHost().common;
    if (ScriptingMethodPtr extract = common.Method(kCommonExtractStringFromExceptionInternal))
    {
        void* args[] = {exception, &message, &trace};
        MonoObject* thrown = nullptr;
        mono_runtime_invoke(extract->monoMethod, nullptr, args, &thrown);
        if (thrown)
        {
            ScriptingLog(std::string("Couldn't extract exception string from exception (another exception of class '") +
                         mono_class_get_name(mono_object_get_class(thrown)) +
                         "' was thrown while processing the stack trace)");
            return;
        }
    }
    if (message)
        info.message = ScriptingStringToStdString(message);
    if (trace && mono_string_length(trace) > 0)
    {
        info.stackTrace = ScriptingStringToStdString(trace);
        if (ScriptingMethodPtr postprocess = common.Method(kCommonPostprocessStacktrace))
        {
            ScriptingInvocation invocation(postprocess);
            invocation.Arguments().AddString(info.stackTrace.c_str());
            invocation.Arguments().AddBoolean(true);
            invocation.logExceptions = false;
            ScriptingExceptionPtr postException = nullptr;
            MonoObject* result = invocation.InvokeWithException(&postException);
            if (postException)
                ScriptingConsolePrintf("Failed to postprocess stacktrace\n");
            else
                info.processedStackTrace = ScriptingStringToStdString(reinterpret_cast<MonoString*>(result));
        }
        else
        {
            info.processedStackTrace = info.stackTrace;
        }
        ParseStackTraceFileLine(info.processedStackTrace, info.line, info.file);
    }
}

void LogScriptingException(ScriptingExceptionPtr exception, int contextInstanceID, const std::string& prefix)
{
    ScriptingExceptionInfo info;
    ExtractScriptingExceptionInfo(exception, info);
    ScriptingLogEntry entry;
    entry.message = prefix.empty() ? info.message : prefix + info.message;
    entry.stackTrace = info.processedStackTrace;
    entry.rawStackTrace = info.stackTrace;
    entry.file = info.file;
    entry.line = info.line;
    entry.mode = kScriptingLogScriptException;
    entry.instanceID = contextInstanceID;
    ScriptingLogEntryWithStackTrace(entry);
}
