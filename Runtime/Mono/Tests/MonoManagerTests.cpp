/*
 * Checks that a MonoManager carries its script references and assembly names through a write and a
 * read, and that loading it brings the listed assemblies into the scripting host. The transfer
 * test runs in the test process with just the object runtime. The two loading tests start both
 * runtimes in a death test's child, call OnLoadedOrCreated(0) on a new manager and report the
 * outcome through the exit code.
 */
#include "Mono/MonoManager.h"
#include "Mono/MonoRuntime.h"
#include "Mono/MonoScript.h"
#include "Mono/ScriptingHost.h"
#include "Mono/Tests/ScriptingTestSupport.h"
#include "TestSupport/SettingsTestSupport.h"
#include "ObjectModel/ClassRegistry.h"
#include "Transfer/Transfer.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace scripting_test;

namespace
{
MonoManager* NewManager(const std::vector<std::string>& names)
{
    auto* manager = static_cast<MonoManager*>(
        Object::CreateObjectOfClass(MonoManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    manager->SetAssemblyNames(names);
    return manager;
}

// In a death test's child: the object runtime, then the script runtime from the test data's
// managed folder; the child exits with 3 if it cannot start.
void StartRuntimeFromTestDataOrExit()
{
    StartObjectRuntime();
    const std::string managed = std::string(ORBEL_MONO_TEST_DATA) + "/Managed";
    if (!InitializeMonoRuntime({managed}, managed))
        std::exit(3);
}
}

TEST(MonoManagerTest, TransfersScriptReferencesAndAssemblyNames)
{
    StartObjectRuntime();
    MonoManager* source = NewManager({"OrbelEngine.dll", "Unused.dll", "MonoTestScripts.dll"});
    source->GetScripts() = {-4, -2, 7};
    std::vector<uint8_t> bytes = WriteObjectBytes(*source);
    MonoManager* target = NewManager({});
    ReadObjectBytes(bytes, *target);
    EXPECT_EQ(target->GetScripts(), source->GetScripts());
    EXPECT_EQ(target->GetAssemblyNames(), source->GetAssemblyNames());
    EXPECT_EQ(target->GetAssemblyIndexFromName("MonoTestScripts.dll"), 2);
    // The name lookup is case-sensitive: a name that differs only in case counts as absent and
    // gives -1.
    EXPECT_EQ(target->GetAssemblyIndexFromName("monotestscripts.dll"), -1);

    TypeTree root;
    TypeTreeBuilder builder(root, 0, target, sizeof(MonoManager));
    target->TransferTypeTree(builder);
    EXPECT_EQ(root.m_Type, "MonoManager");
    EXPECT_EQ(root.m_Version, 2);
    ASSERT_EQ(root.m_Children.size(), 2u);
    EXPECT_EQ(root.m_Children.front().m_Name, "m_Scripts");
    EXPECT_EQ(root.m_Children.back().m_Name, "m_AssemblyNames");
    DeleteObjectNow(source);
    DeleteObjectNow(target);
    StopObjectRuntime();
}

// Loading the assemblies starts the runtime's one load of the process: run it in a child.
TEST(MonoManagerDeathTest, LoadingTheManagerLoadsTheEngineAndScriptAssemblies)
{
    // The threadsafe style runs the test again in a newly started process, so the child does not
    // inherit a runtime that an earlier test started.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Exit code 7 means that the whole condition held, 4 that some part of it failed and 3 that
    // the runtime did not start. The same file is named at indices 1 and 2, yet an image is
    // expected only at 2, so the position in the list matters.
    EXPECT_EXIT(
        {
            StartRuntimeFromTestDataOrExit();
            MonoManager* manager = NewManager({"OrbelEngine.dll", "MonoTestScripts.dll", "MonoTestScripts.dll"});
            manager->OnLoadedOrCreated(0);
            ScriptingHost& host = GetScriptingHost();
            const bool ok = manager->GetLoadResult() == 0 && host.assemblies.GetImage(1) == nullptr &&
                            host.assemblies.GetImage(2) != nullptr && TestClass("Rider") != nullptr &&
                            ClassIDToScriptingClass(MonoManager::kClassID) == host.assemblies.FindEngineClass("Object", true);
            std::exit(ok ? 7 : 4);
        },
        ::testing::ExitedWithCode(7), "");
}

TEST(MonoManagerDeathTest, MissingEngineAssemblyGivesResultTwo)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // With the engine assembly at index 0 missing, the load result must be 2 and the script
    // assembly at index 2 must stay unloaded, although the test above loads that same file from
    // the same index.
    EXPECT_EXIT(
        {
            StartRuntimeFromTestDataOrExit();
            MonoManager* manager = NewManager({"NoEngine.dll", "", "MonoTestScripts.dll"});
            manager->OnLoadedOrCreated(0);
            std::exit(manager->GetLoadResult() == 2 && GetScriptingHost().assemblies.GetImage(2) == nullptr ? 7 : 4);
        },
        ::testing::ExitedWithCode(7), "");
}
