/*
 * Keeps one function-local static string, created on first use; getting returns a copy.
 */
#include "Foundation/Utilities/CopyBuffer.h"

namespace
{
std::string& CopyBuffer()
{
    static std::string buffer;
    return buffer;
}
} // namespace

std::string GetSystemCopyBuffer()
{
    return CopyBuffer();
}

void SetSystemCopyBuffer(const std::string& text)
{
    CopyBuffer() = text;
}
