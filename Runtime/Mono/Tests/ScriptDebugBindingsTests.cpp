/*
 * Tests the script debug and display bindings from both sides: methods of a C# test class are
 * invoked by name and their effects read back as log entries or returned text, while some bindings
 * are called directly from C++. The fixture starts the script runtime before each test. A
 * LogCapture collects from the point where it is declared, so its place in a test decides which
 * entries count.
 */
#include "Mono/ScriptDebugBindings.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingInvocation.h"
#include "Mono/ScriptingRuntimeAdditions.h"
#include "Mono/Tests/ScriptingTestSupport.h"

#include <gtest/gtest.h>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <string>
#include <vector>

using namespace scripting_test;

namespace
{
class ScriptDebug : public ::testing::Test
{
protected:
    // StartRuntime is called again for each test in the process, so it must also succeed on a
    // running runtime; a failure here skips the test body.
    void SetUp() override { ASSERT_TRUE(StartRuntime()); }

    static ScriptingObjectPtr Call(const char* name)
    {
        ScriptingInvocation invocation(TestClass("DebugCallers"), name);
        return invocation.InvokeChecked();
    }
    static std::string CallString(const char* name)
    {
        return ScriptingStringToStdString(reinterpret_cast<MonoString*>(Call(name)));
    }
    // The named method must return a bool, as the result is unboxed and read without a null check.
    static bool CallBool(const char* name) { return *static_cast<bool*>(mono_object_unbox(Call(name))); }
    static ScriptingClassPtr DisplayClass() { return GetScriptingHost().assemblies.FindEngineClass("Display", false); }
};
}

TEST_F(ScriptDebug, EachLevelReachesTheLogWithItsModeTextAndSource)
{
    LogCapture log;
    Call("LogEachLevel");
    struct Expected
    {
        const char* message;
        int mode;
    };
    const Expected expected[] = {{"plain", 0x4400}, {"careful", 0x4200}, {"bad", 0x4100}, {"42", 0x4400},
                                 {"Null", 0x4400},  {"Null", 0x4100},    {"printed", 0x4400}};
    // The loop below indexes the entries by position, so a wrong count has to stop the test here.
    ASSERT_EQ(log.Entries().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i)
    {
        const ScriptingLogEntry& entry = log.Entries()[i];
        EXPECT_EQ(entry.message, expected[i].message) << i;
        EXPECT_EQ(entry.mode, expected[i].mode) << i;
        // All seven entries share one fixed file and line, unlike a logged exception, which names
        // its own script source.
        EXPECT_EQ(entry.file, "artifacts/iPhonePlayer-armv7Generated/OrbelEngineDebug") << i;
        EXPECT_EQ(entry.line, 49) << i;
        EXPECT_EQ(entry.instanceID, 0) << i;
    }
}

TEST_F(ScriptDebug, LevelsAboveTwoAreErrorsAndTheContextGivesTheInstanceID)
{
    EXPECT_EQ(ScriptDebugLogModeForLevel(0), 0x4400);
    EXPECT_EQ(ScriptDebugLogModeForLevel(1), 0x4200);
    EXPECT_EQ(ScriptDebugLogModeForLevel(2), 0x4100);
    EXPECT_EQ(ScriptDebugLogModeForLevel(7), 0x4100);
    EXPECT_EQ(ScriptDebugLogModeForLevel(-1), 0x4100);

    ScriptingObjectPtr context = ScriptingObjectNew(GetScriptingHost().assemblies.FindEngineClass("Object", false));
    // The ID is set by hand on a new script object, so the 1234 in the entry can only come from
    // the context argument.
    ScriptingObjectSetInstanceID(context, 1234);
    LogCapture log;
    ScriptDebug_Log(7, "with context", context);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].mode, 0x4100);
    EXPECT_EQ(log.Entries()[0].instanceID, 1234);
}

TEST_F(ScriptDebug, NullMessagesRaiseWhereTheOverloadCallsToStringDirectly)
{
    LogCapture log;
    // The returned text tells which overloads raised; the empty log shows that none of them wrote
    // an entry first.
    EXPECT_EQ(CallString("LogNullWhereRefused"), "warning raised;error raised;exception raised");
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ScriptDebug, LoggedExceptionCarriesItsStackTraceAndSourceLine)
{
    LogCapture log;
    Call("LogCaught");
    ASSERT_EQ(log.Entries().size(), 1u);
    const ScriptingLogEntry& entry = log.Entries()[0];
    EXPECT_EQ(entry.mode, 0x20104);
    EXPECT_EQ(entry.message, "InvalidOperationException: caught and logged");
    EXPECT_NE(entry.stackTrace.find("MonoTests.DebugCallers:LogCaught"), std::string::npos) << entry.stackTrace;
    EXPECT_NE(entry.file.find("DebugScripts.cs"), std::string::npos) << entry.file;
    // Any positive line passes, so edits to the script source do not upset the test.
    EXPECT_GT(entry.line, 0);
}

TEST_F(ScriptDebug, DrawingAndConsoleCallsDoNothingInThePlayer)
{
    LogCapture log;
    Call("DrawEverything");
    EXPECT_FALSE(CallBool("DeveloperConsoleVisible"));
    // Checked before OpenConsoleFile, because the same capture must then hold exactly one entry.
    EXPECT_TRUE(log.Entries().empty());
    Call("OpenConsoleFile");
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "Opening Console File is not supported on this platform.");
    EXPECT_EQ(log.Entries()[0].mode, 1);
}

TEST_F(ScriptDebug, WithoutBuildSettingsItIsNotADebugBuild)
{
    // No build settings are loaded in this process: not a debug build.
    EXPECT_FALSE(CallBool("IsDebugBuild"));
}

TEST_F(ScriptDebug, DisplayListStartsWithThePlaceholderAndIsReplacedByTheEngine)
{
    Call("ListenToDisplays");
    // The text lists the display handles, then the main display's handle and the number of updates
    // heard.
    EXPECT_EQ(CallString("Displays"), "0,main 0 updates 0");

    ScriptingClassPtr intPtr = mono_get_intptr_class();
    ScriptingArrayPtr handles = ScriptingArrayNew(intPtr, 2);
    *static_cast<void**>(ScriptingArrayElementAddress(handles, 0, sizeof(void*))) = reinterpret_cast<void*>(7);
    *static_cast<void**>(ScriptingArrayElementAddress(handles, 1, sizeof(void*))) = reinterpret_cast<void*>(9);
    ScriptingInvocation recreate(DisplayClass(), "RecreateDisplayList");
    recreate.Arguments().AddArray(handles);
    recreate.InvokeChecked();
    // The first handle, 7, became the main display. Replacing the list is not an update in itself:
    // the counter moves with FireDisplaysUpdated.
    EXPECT_EQ(CallString("Displays"), "7,9,main 7 updates 0");

    ScriptingInvocation fire(DisplayClass(), "FireDisplaysUpdated");
    fire.InvokeChecked();
    EXPECT_EQ(CallString("Displays"), "7,9,main 7 updates 1");

    // An empty list raises when the main display is taken from it; the main display stays.
    LogCapture log;
    ScriptingInvocation empty(DisplayClass(), "RecreateDisplayList");
    empty.Arguments().AddArray(ScriptingArrayNew(intPtr, 0));
    empty.Invoke();
    EXPECT_TRUE(log.Contains("IndexOutOfRangeException"));
    // No handles are listed any more, so the empty list was already in place when the exception
    // came.
    EXPECT_EQ(CallString("Displays"), "main 7 updates 1");
}

TEST_F(ScriptDebug, RuntimeAdditionsAnswerTheHostNameSocketFlagAndWriteLogText)
{
    ScriptingStringPtr first = ScriptingEnvironment_GetEmbeddingHostName();
    EXPECT_EQ(ScriptingStringToStdString(first), "mono");
    EXPECT_EQ(ScriptingEnvironment_GetSocketSecurityEnabled(), false);
    // The second call gives the same string object, not an equal new one.
    EXPECT_EQ(ScriptingEnvironment_GetEmbeddingHostName(), first);

    testing::internal::CaptureStdout();
    ScriptingLogWriter_WriteStringToLog(ScriptingStringNew("100%s done\n"));
    // The %s comes out as written, so the text is not taken as a format string.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "100%s done\n");
}
