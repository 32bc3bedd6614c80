#include "Foundation/Utilities/Word.h"

#include <cstdio>

namespace
{
const int kFormatBufferSize = 10240;

template<class String>
String FormatInto(const char* format, va_list arguments)
{
    char buffer[kFormatBufferSize];
    int written = std::vsnprintf(buffer, sizeof(buffer), format, arguments);
    if (written < 0)
        return String();
    if (written >= kFormatBufferSize)
        written = kFormatBufferSize - 1;
    return String(buffer, size_t(written));
}
}

std::string FormatStringV(const char* format, va_list arguments)
{
    return FormatInto<std::string>(format, arguments);
}

std::string FormatString(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::string result = FormatInto<std::string>(format, arguments);
    va_end(arguments);
    return result;
}

TempString FormatTempString(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    TempString result = FormatInto<TempString>(format, arguments);
    va_end(arguments);
    return result;
}
