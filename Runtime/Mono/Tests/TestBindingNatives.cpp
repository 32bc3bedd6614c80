/*
 * Small native functions for the binding tests, covering plain integers, strings passed in and
 * returned, checks that raise script exceptions, and a struct changed in place through its
 * pointer.
 */
#include "Mono/Tests/TestBindingNatives.h"

#include "Mono/ScriptingExceptions.h"

int gTestNativeCounter = 0;

int TestNative_Add(int a, int b)
{
    return a + b;
}

std::string TestNative_Echo(const std::string& text)
{
    return "echo:" + text;
}

void TestNative_RaiseArgument(const std::string& message)
{
    RaiseArgumentException("bad argument: %s", message.c_str());
}

void TestNative_RequireObject(ScriptingObjectPtr object)
{
    RaiseNullExceptionIfNull(object);
}

float TestNative_Scale(TestPair* pair, float factor)
{
    pair->x *= factor;
    pair->y *= factor;
    return pair->x + pair->y;
}
