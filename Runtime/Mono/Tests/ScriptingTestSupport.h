#pragma once
// Shared set-up of the script host tests: the runtime starts once per test process from the
// data folder the build wrote, with the test script assembly at index 2.
#include <string>
#include <vector>

#include "Mono/ScriptingLog.h"
#include "Mono/ScriptingTypes.h"

namespace scripting_test
{
// Starts the runtime (once) and returns whether it runs with both assemblies loaded.
bool StartRuntime();
ScriptingClassPtr TestClass(const char* name);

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
}
