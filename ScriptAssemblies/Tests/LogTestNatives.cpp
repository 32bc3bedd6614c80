#include "LogTestNatives.h"

#include "Foundation/Logging/LogAssert.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace
{
std::string gConsole;
std::vector<std::string> gErrors;

int KeepConsole(int, const char* format, va_list arguments)
{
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
        gErrors.push_back(message);
}
}

void LogTest_BeginCapture()
{
    gConsole.clear();
    gErrors.clear();
    SetConsoleHook(KeepConsole);
    SetLogEntryHandler(KeepEntry, true);
}

std::string LogTest_EndCapture()
{
    SetConsoleHook(nullptr);
    SetLogEntryHandler(nullptr, false);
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
