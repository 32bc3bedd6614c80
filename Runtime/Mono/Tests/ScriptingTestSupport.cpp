/*
 * Brings up the script runtime and the object runtime for the tests, and offers shortcuts for
 * finding test classes, calling static script methods and capturing output. StartRuntime has to
 * succeed before TestClass or CallStatic is used, since both depend on image 2. The log and
 * console captures store into globals, so creating a new capture empties what an earlier one of
 * its kind collected.
 */
#include "Mono/Tests/ScriptingTestSupport.h"

#include "Mono/MonoRuntime.h"
#include "Mono/MonoScript.h"
#include "Mono/NativeEntries.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingInvocation.h"
#include "Mono/ScriptingObjectWrapper.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/NamedObject.h"

#include "Foundation/Logging/LogAssert.h"

#include <mono/metadata/class.h>

#include <cstdarg>
#include <cstdio>

extern const NativeEntry kMonoTestNativeEntries[];
extern const size_t kMonoTestNativeEntriesCount;

namespace scripting_test
{
namespace
{
std::vector<ScriptingLogEntry> gEntries;

void Observe(const ScriptingLogEntry& entry)
{
    gEntries.push_back(entry);
}

std::string gConsoleText;

int RecordConsole(int, const char* format, va_list arguments)
{
    // Each call keeps at most 1023 characters plus the terminator; longer text is cut, and the
    // pieces are appended in order.
    char text[1024];
    std::vsnprintf(text, sizeof(text), format, arguments);
    gConsoleText += text;
    return 0;
}
}

ConsoleCapture::ConsoleCapture()
{
    gConsoleText.clear();
    SetConsoleHook(RecordConsole);
}

ConsoleCapture::~ConsoleCapture()
{
    SetConsoleHook(nullptr);
}

std::string& ConsoleCapture::Text()
{
    return gConsoleText;
}

bool StartRuntime()
{
    // The native functions the test scripts import are registered before the runtime starts.
    static const bool registered = (RegisterNativeEntries(kMonoTestNativeEntries, kMonoTestNativeEntriesCount), true);
    // A function-local static is set once, so a failed start is remembered too: later calls return
    // false without another attempt.
    static const bool started = registered && StartScriptingRuntime(ORBEL_MONO_TEST_DATA, {"MonoTestScripts.dll"}) &&
                                GetScriptingHost().assemblies.GetImage(2) != nullptr;
    return started;
}

ScriptingClassPtr TestClass(const char* name)
{
    // Mono returns null when the namespace has no class of this name.
    return mono_class_from_name(GetScriptingHost().assemblies.GetImage(2), "MonoTests", name);
}

ScriptArg::ScriptArg(Object& o) : kind(kObject), object(ObjectToScriptingObject(&o))
{
}

ScriptingObjectPtr CallStatic(const char* className, const char* method, std::initializer_list<ScriptArg> args)
{
    ScriptingInvocation invocation(TestClass(className), method);
    for (const ScriptArg& a : args)
    {
        switch (a.kind)
        {
        case ScriptArg::kObject: invocation.Arguments().AddObject(a.object); break;
        case ScriptArg::kFloat: invocation.Arguments().AddFloat(a.number); break;
        case ScriptArg::kInt: invocation.Arguments().AddInt(a.integer); break;
        // ScriptArg keeps a bool in its integer field, hence the comparison with 0.
        case ScriptArg::kBool: invocation.Arguments().AddBoolean(a.integer != 0); break;
        case ScriptArg::kString: invocation.Arguments().AddString(a.text); break;
        }
    }
    return invocation.InvokeChecked();
}

void StartObjectRuntime()
{
    InitObjectRuntime();
    RegisterClass_NamedObject();
    RegisterClass_EditorExtension();
    RegisterScriptHostClasses();
    RunClassRegistrations();
    InitManagerContext();
    // Comes last, after the classes are registered, and is skipped without Mono so that tests of
    // the object runtime alone can use this set-up.
    if (IsMonoRuntimeInitialized())
        RebuildClassIDToScriptingClass(GetScriptingHost());
}

void StopObjectRuntime()
{
    RunClassCleanupCallbacks();
    CleanupObjectRuntime();
}

LogCapture::LogCapture()
{
    gEntries.clear();
    SetScriptingLogObserver(&Observe);
}

LogCapture::~LogCapture()
{
    SetScriptingLogObserver(nullptr);
}

const std::vector<ScriptingLogEntry>& LogCapture::Entries() const
{
    return gEntries;
}

// The result points into the shared vector, so a further log entry or a Clear can invalidate it.
// Copy what must last longer.
const ScriptingLogEntry* LogCapture::Find(const std::string& fragment) const
{
    for (const ScriptingLogEntry& entry : gEntries)
        if (entry.message.find(fragment) != std::string::npos)
            return &entry;
    return nullptr;
}

bool LogCapture::Contains(const std::string& fragment) const
{
    return Find(fragment) != nullptr;
}

void LogCapture::Clear()
{
    gEntries.clear();
}
}
