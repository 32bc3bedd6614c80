#pragma once
#include "Mono/ScriptingTypes.h"

// The engine's wrapper of one runtime method, made by the method factory and cached by the
// method registry.
struct ScriptingMethod
{
    MonoMethod* monoMethod = nullptr;
    // Native entry point taking (object, exception out); made on first use for parameterless
    // instance methods returning nothing or a reference, null otherwise.
    void* directEntryPoint = nullptr;
    bool isInstance = false;
    bool directEntryResolved = false;
    bool directEntryAllowed = false;
    // A parameterless instance method returning bool: its direct entry point answers the bool
    // itself (used by the bool invocations only).
    bool returnsBoolDirect = false;
};
