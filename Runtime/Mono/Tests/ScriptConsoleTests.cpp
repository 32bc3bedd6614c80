#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Threads/CurrentThread.h"
#include "Mono/ScriptConsoleBindings.h"
#include "Mono/Tests/ScriptingTestSupport.h"

#include <gtest/gtest.h>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/exception.h>
#include <mono/metadata/object.h>

#include <cstdarg>
#include <cstdio>
#include <thread>

using namespace scripting_test;

namespace
{
// The death tests' console goes to standard error, where the test reads it.
int ConsoleToStandardError(int, const char* format, va_list arguments)
{
    std::vfprintf(stderr, format, arguments);
    return 0;
}
}

using ScriptConsoleDeathTest = ::testing::Test;

TEST_F(ScriptConsoleDeathTest, TheUnhandledExceptionHandlerEndsTheProcessOnlyOnTheMainThread)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SetCurrentThreadAsMainThread();
    std::thread other(ScriptConsole_NativeUnhandledExceptionHandler);
    other.join();
    EXPECT_DEATH(ScriptConsole_NativeUnhandledExceptionHandler(), "");
}

// An exception that reaches the script domain unhandled on the main thread is logged with its
// inner exception, then the process ends.
TEST_F(ScriptConsoleDeathTest, AnUnhandledScriptExceptionIsLoggedThenEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            ASSERT_TRUE(StartRuntime());
            SetCurrentThreadAsMainThread();
            SetConsoleHook(ConsoleToStandardError);
            MonoException* inner = mono_get_exception_argument("rate", "a negative rate");
            MonoException* chain = mono_get_exception_type_initialization("Rider", inner);
            mono_unhandled_exception(reinterpret_cast<MonoObject*>(chain));
        },
        "Unhandled exception: System.TypeInitializationException[^\n]*Rider.*Inner exception: System.ArgumentException: a negative rate");
}
