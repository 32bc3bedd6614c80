/*
 * Tests the start, lookups and shut-down of the script runtime. Tests that need a working runtime
 * call StartRuntime first and then query the shared scripting host in the test process. Start-up
 * failures and the clean-up run in death test children, because they need a process whose runtime
 * has not started yet or may be torn down. There a check builds its own Managed folder, starts the
 * runtime on it and turns the outcome into an exit code, with 7 for success.
 */
#include "Mono/CommonScriptingClasses.h"
#include "Mono/MonoRuntime.h"
#include "Mono/ScriptBindingRegistry.h"
#include "Mono/ScriptingExceptions.h"
#include "Mono/ScriptingHost.h"
#include "Mono/Tests/ScriptingTestSupport.h"
#include "TestSupport/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace scripting_test;

namespace
{
// Runs a start-up in the death test's child process on a data folder of its own ("Managed" inside
// it, filled by the check) and exits with 7 when the check holds, else 3. The folder is made and
// removed in the child: the child runs the test from its start, so a folder made outside the
// statement would be made twice and the child's copy left behind.
template <class Check> [[noreturn]] void ExitWithStartUpCheck(Check check)
{
    int code = 3;
    {
        // The inner block ends the folder's lifetime before std::exit, which does not run the
        // destructors of local objects. Without the block the temporary folder would stay on disk.
        ScopedTempFolder folder("orbel-mono-");
        mkdir((folder / "Managed").c_str(), 0755);
        code = check(folder.Path()) ? 7 : 3;
    }
    std::exit(code);
}
}

TEST(MonoRuntime, StartsFromBuiltDataFolderAndLoadsBothAssemblies)
{
    ASSERT_TRUE(StartRuntime());
    ScriptingHost& host = GetScriptingHost();
    EXPECT_NE(host.assemblies.FindEngineClass("MonoBehaviour", false), nullptr);
    EXPECT_NE(TestClass("Rider"), nullptr);
    // Index 1 has no image even after a successful start, so code that walks the assembly list
    // must expect null images.
    EXPECT_EQ(host.assemblies.GetImage(1), nullptr);
    // Core-library classes come through the already loaded core assembly.
    EXPECT_NE(host.assemblies.GetScriptClassFromAssembly("String", "System", "mscorlib.dll"), nullptr);
    EXPECT_EQ(host.assemblies.GetScriptClassFromAssembly("Rider", "MonoTests", "Missing.dll"), nullptr);
}

TEST(MonoRuntime, EveryDeclaredInternalCallIsRegisteredAndEveryRegistrationDeclared)
{
    ASSERT_TRUE(StartRuntime());
    ScriptingHost& host = GetScriptingHost();
    // The names declared in all assemblies are pooled first, because a registered call may be
    // declared in any one of them. The reverse check below can only run on the complete list.
    std::vector<std::string> declared;
    for (std::size_t i = 0; i < host.assemblies.GetAssemblyNames().size(); ++i)
    {
        EXPECT_TRUE(CheckInternalCallRegistrations(i).empty()) << "assembly " << i;
        for (const std::string& name : GetDeclaredInternalCalls(host.assemblies.GetImage(i)))
            declared.push_back(name);
    }
    for (const std::string& name : GetRegisteredInternalCalls())
        EXPECT_NE(std::find(declared.begin(), declared.end(), name), declared.end()) << name << " has no declaration";
    // Both loops would also pass on empty lists. Requiring one known name from the test assembly
    // proves that declarations were really read.
    EXPECT_NE(std::find(declared.begin(), declared.end(), "MonoTests.NativeCalls::get_counter"), declared.end());
}

TEST(MonoRuntime, PlatformAssemblyIsOneInASearchFolder)
{
    ASSERT_TRUE(StartRuntime());
    const std::string managed = std::string(ORBEL_MONO_TEST_DATA) + "/Managed";
    EXPECT_EQ(IsPlatformAssembly((managed + "/OrbelEngine.dll").c_str()), 1);
    // The same folder written with backslashes must still match the search folder, even for a file
    // name that is not the engine's: the folder decides, not the file.
    std::string backslashed = managed + "/Other.dll";
    for (char& c : backslashed)
        if (c == '/')
            c = '\\';
    EXPECT_EQ(IsPlatformAssembly(backslashed.c_str()), 1);
    EXPECT_EQ(IsPlatformAssembly("/elsewhere/OrbelEngine.dll"), 0);
    // A bare file name has no folder part to compare, so it does not count as a platform assembly.
    EXPECT_EQ(IsPlatformAssembly("OrbelEngine.dll"), 0);
}

TEST(MonoRuntime, FindEngineClassLogsAMissingClassUnlessSilent)
{
    ASSERT_TRUE(StartRuntime());
    LogCapture log;
    // The silent lookup has to come first: the capture keeps its entries, so after the logging
    // lookup it could no longer be shown to be empty.
    EXPECT_EQ(GetScriptingHost().assemblies.FindEngineClass("NoSuchClass", true), nullptr);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(GetScriptingHost().assemblies.FindEngineClass("NoSuchClass", false), nullptr);
    EXPECT_TRUE(log.Contains("Mono Class NoSuchClass couldn't be found! This might lead to random crashes later on!"));
}

TEST(MonoRuntime, EveryBuiltCommonEntryResolvesAndTheOthersAreLookedUpSilently)
{
    ASSERT_TRUE(StartRuntime());
    ScriptingHost& host = GetScriptingHost();
    EXPECT_EQ(FindUnresolvedBuiltCommonEntries(host.common), std::vector<std::string>());
    EXPECT_NE(host.common.entries[52], nullptr); // HideInInspector, found by its engine-class name
    LogCapture log;
    // A second table is filled from the same host, so the entries cleared below are not those of
    // the shared host.common that other tests use.
    CommonScriptingClasses again;
    InitCommonScriptingClasses(again, host);
    // The streamed message is evaluated only when the expectation fails, and then the list has a
    // front entry.
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().message;

    // A built class missing from its module is named with its area.
    again.entries[kCommonComponent] = nullptr;
    again.entries[kCommonSetProjectFolder] = nullptr;
    EXPECT_EQ(FindUnresolvedBuiltCommonEntries(again),
              (std::vector<std::string>{"1 ScriptAPI: OrbelEngine.Component",
                                        "99 ScriptHost: OrbelEngine.StackTraceUtility::SetProjectFolder"}));
}

// Start-up failures run in child processes: the runtime starts only once per process.
using MonoRuntimeDeathTest = ::testing::Test;

// The Managed folder that the helper creates is left empty here, so there is no engine assembly to
// find. GoogleTest runs suites whose names end in DeathTest ahead of the others.
TEST_F(MonoRuntimeDeathTest, MissingEngineAssemblyFailsStartUp)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ExitWithStartUpCheck([](const std::string& folder) { return !StartScriptingRuntime(folder); }),
                ::testing::ExitedWithCode(7), "");
}

TEST_F(MonoRuntimeDeathTest, BrokenEngineAssemblyFailsStartUpWithTheLoadError)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ExitWithStartUpCheck([](const std::string& folder) {
                    // The temporary stream is destroyed at the end of the statement, which flushes
                    // and closes the file before the runtime tries to load it.
                    std::ofstream(folder + "/Managed/OrbelEngine.dll") << "MZ this is not an assembly";
                    LogCapture log;
                    const bool started = StartScriptingRuntime(folder);
                    return !started && log.Contains("Loading script assembly \"Managed/OrbelEngine.dll\" failed!");
                }),
                ::testing::ExitedWithCode(7), "");
}

TEST_F(MonoRuntimeDeathTest, MissingGameAssemblyIsSkippedAndBrokenOneReported)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ExitWithStartUpCheck([](const std::string& folder) {
                    const std::string built = std::string(ORBEL_MONO_TEST_DATA) + "/Managed/OrbelEngine.dll";
                    {
                        // A working engine assembly is copied in byte for byte, so that start-up
                        // gets past it and the outcome depends on the two game assemblies alone.
                        std::ifstream in(built, std::ios::binary);
                        std::ofstream(folder + "/Managed/OrbelEngine.dll", std::ios::binary) << in.rdbuf();
                    }
                    std::ofstream(folder + "/Managed/Broken.dll") << "not an assembly";
                    LogCapture log;
                    // An absent game assembly must leave no trace in the log, while a present but
                    // unreadable one is reported by name. Neither of them makes the start-up fail.
                    const bool started = StartScriptingRuntime(folder, {"Absent.dll", "Broken.dll"});
                    return started && !log.Contains("Absent.dll") &&
                           log.Contains("Loading script assembly \"Managed/Broken.dll\" failed!") &&
                           GetScriptingHost().assemblies.GetImage(0) != nullptr;
                }),
                ::testing::ExitedWithCode(7), "");
}

// The player's shut-down: the runtime goes with the registered names and the base folder the
// host kept for it.
TEST_F(MonoRuntimeDeathTest, CleanupReleasesWhatTheHostKeptForTheRuntime)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The state is first shown to be filled, otherwise finding it empty after the clean-up would
    // prove nothing. The clean-up runs even if that first check failed, and it has to happen in a
    // child because the runtime cannot be started again in the same process.
    EXPECT_EXIT(
        {
            bool ok = StartRuntime() && !GetRegisteredInternalCalls().empty() && !GetScriptingBaseFolder().empty() &&
                      GetScriptingHost().methods.GetMethod(TestClass("Rider"), "Update") != nullptr;
            CleanupMonoRuntime();
            ok = ok && !IsMonoRuntimeInitialized() && GetRegisteredInternalCalls().empty() && GetScriptingBaseFolder().empty() &&
                 !IsInternalCallRegistered("MonoTests.NativeCalls::get_counter");
            std::exit(ok ? 7 : 3);
        },
        ::testing::ExitedWithCode(7), "");
}
