/*
 * Sends a diagnostic to the installed hook, or to standard output when there is none, and builds
 * messages from printf-style formats.
 */
#include "Serialization/SerializationLog.h"
#include <cstdarg>
#include <cstdio>

static SerializationLogHook gHook = nullptr;

void SetSerializationLogHook(SerializationLogHook hook) { gHook = hook; }

void SerializationLog(const std::string& message, int line, int mode, int)
{
    if (gHook)
        gHook(message, mode);
    else
        std::fprintf(stdout, "%s (Filename:  Line: %d)\n", message.c_str(), line);
}

std::string SerializationFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // Measuring uses up the copy, so the original list is still whole for the writing pass.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string result(n > 0 ? size_t(n) : 0, '\0');
    if (n > 0)
        std::vsnprintf(result.data(), size_t(n) + 1, format, args);
    va_end(args);
    return result;
}
