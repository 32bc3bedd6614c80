#pragma once
// Native side of the test binding family (MonoTestBindings.bindings).
#include <string>

#include "Mono/ScriptingTypes.h"

int TestNative_Add(int a, int b);
std::string TestNative_Echo(const std::string& text);
void TestNative_RaiseArgument(const std::string& message);
void TestNative_RequireObject(ScriptingObjectPtr object);
struct TestPair
{
    float x, y;
};
// Scales the pair in place and returns the sum of the scaled values.
float TestNative_Scale(TestPair* pair, float factor);
extern int gTestNativeCounter;
