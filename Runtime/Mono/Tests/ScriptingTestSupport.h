#pragma once
// Shared set-up of the script host tests: the runtime starts once per test process from the
// data folder the build wrote, with the test script assembly at index 2.
#include <initializer_list>
#include <string>
#include <vector>

#include "Mono/ScriptingLog.h"
#include "Mono/ScriptingTypes.h"

class Object;

namespace scripting_test
{
// Starts the runtime (once) and returns whether it runs with both assemblies loaded.
bool StartRuntime();
ScriptingClassPtr TestClass(const char* name);

// An argument of a static test method: an object (an engine object stands for its wrapper), a
// float (given as a double), an int, a bool or a string.
struct ScriptArg
{
    enum Kind { kObject, kFloat, kInt, kBool, kString } kind;
    ScriptingObjectPtr object = nullptr;
    float number = 0;
    int integer = 0;
    const char* text = nullptr;
    ScriptArg(ScriptingObjectPtr o) : kind(kObject), object(o) {}
    ScriptArg(Object& o);
    ScriptArg(double f) : kind(kFloat), number(float(f)) {}
    ScriptArg(int i) : kind(kInt), integer(i) {}
    ScriptArg(bool b) : kind(kBool), integer(b) {}
    ScriptArg(const char* s) : kind(kString), text(s) {}
};
// Calls the static method of the test class with the arguments, checked (an exception comes back
// as its text).
ScriptingObjectPtr CallStatic(const char* className, const char* method, std::initializer_list<ScriptArg> args);

// The object runtime with the classes the script host's tests use (object-model bases and the
// script host's own classes) and the manager context; the class-ID tables are rebuilt when the
// runtime runs.
void StartObjectRuntime();
void StopObjectRuntime();

// Collects the host's log entries while alive.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    const std::vector<ScriptingLogEntry>& Entries() const;
    // The first entry whose message holds the fragment, or null.
    const ScriptingLogEntry* Find(const std::string& fragment) const;
    bool Contains(const std::string& fragment) const;
    void Clear();
};

// Collects what the engine prints to the console while alive (one capture at a time).
class ConsoleCapture
{
public:
    ConsoleCapture();
    ~ConsoleCapture();
    std::string& Text();
};
}
