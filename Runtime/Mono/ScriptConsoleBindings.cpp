/*
 * Prints script text through a fixed "%s" format, so percent signs stay literal, and flushes
 * stdout before abort, which may drop buffered output.
 */
#include "Mono/ScriptConsoleBindings.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Threads/CurrentThread.h"

#include <cstdio>
#include <cstdlib>

void ScriptConsole_WriteStringToOrbelLog(const std::string& text)
{
    if (!text.empty())
        ConsolePrintf("%s", text.c_str());
}

void ScriptConsole_NativeUnhandledExceptionHandler()
{
    if (!CurrentThreadIsMainThread())
        return;
    std::fflush(stdout);
    std::abort();
}
