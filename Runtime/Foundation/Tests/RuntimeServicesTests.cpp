/*
 * Covers process-wide runtime services: ordered start-up and clean-up callbacks, command-line
 * parsing, and the data, documents and caches folders with the copy buffer. The callbacks are
 * registered by static objects before main and append their names to a shared list, which the
 * first test compares with the expected order. The other tests set global state through a setter
 * and read it back through the getters.
 */
#include "Foundation/Files/DataFolders.h"
#include "Foundation/Utilities/CommandLine.h"
#include "Foundation/Utilities/RuntimeInitialize.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> s_Calls;
void Init0() { s_Calls.push_back("init0"); }
void Init1() { s_Calls.push_back("init1"); }
void Init2() { s_Calls.push_back("init2"); }
void Clean0() { s_Calls.push_back("clean0"); }
void Clean2() { s_Calls.push_back("clean2"); }

// Registered the way engine source files do it, before main.
RegisterRuntimeInitializeAndCleanup s_Second(Init2, Clean2, 2);
// The last argument decides the order, not the declaration: s_Second is declared first with 2 but
// must run after this one with 0.
RegisterRuntimeInitializeAndCleanup s_First(Init0, Clean0, 0);
// Without a clean-up callback this entry is skipped on the way down, so three registrations give
// five calls.
RegisterRuntimeInitializeAndCleanup s_Middle(Init1, nullptr, 1);
}

TEST(RuntimeServices, CallbacksRunByOrderAndCleanUpInReverse)
{
    s_Calls.clear();
    RuntimeInitialize();
    RuntimeCleanup();
    EXPECT_EQ((std::vector<std::string>{"init0", "init1", "init2", "clean2", "clean0"}), s_Calls);
}

TEST(RuntimeServices, CommandLineFlagsAndValues)
{
    const char* arguments[] = {"/path/OrbelPlayer", "-BatchMode", "-x", "a", "b", "-y", "c", "automated"};
    SetupArgv(8, arguments);
    EXPECT_TRUE(IsBatchMode());
    EXPECT_FALSE(IsAutomated()); // no dash
    EXPECT_FALSE(IsHumanControllingUs());
    EXPECT_TRUE(HasArgument("batchmode"));
    // Values run up to the next argument with a dash, so -x collects a and b and stops at -y.
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), GetArgumentValues("x"));
    // Names match without regard to case, and "automated" counts as a value of -y because it has
    // no dash.
    EXPECT_EQ((std::vector<std::string>{"c", "automated"}), GetArgumentValues("Y"));
    EXPECT_TRUE(GetArgumentValues("z").empty());
    EXPECT_EQ("", GetFirstArgumentValue("z"));
    EXPECT_EQ("a", GetFirstArgumentValue("x"));

    const char* human[] = {"/path/OrbelPlayer", "batchmode"};
    SetupArgv(2, human);
    EXPECT_FALSE(IsBatchMode());
    EXPECT_TRUE(IsHumanControllingUs());
    const char* automated[] = {"-automated"};
    SetupArgv(1, automated);
    EXPECT_TRUE(IsAutomated()); // the first argument is scanned too
    // Leaves an empty argument list behind, since the arrays above are local to this test.
    SetupArgv(0, nullptr);
}

TEST(RuntimeServices, DataFoldersFollowTheGivenFolders)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::path(ORBEL_BINARY_DIR) / "DataFoldersTest";
    // Removes leftovers of an earlier run, so a directory found below was created by this one.
    fs::remove_all(root);
    fs::create_directories(root);

    SetDataFolder((root / "Data").string());
    EXPECT_EQ((root / "Data").string(), GetDataFolder());
    EXPECT_EQ((root / "Data" / "Raw").string(), GetRawFolder());

    // Neither Documents nor Saves exists yet; both levels have to be created.
    SetDocumentsFolder((root / "Documents" / "Saves").string());
    EXPECT_EQ((root / "Documents" / "Saves").string(), GetPersistentDataPath());
    EXPECT_TRUE(fs::is_directory(root / "Documents" / "Saves"));

    // A caches folder that cannot be created (its parent is a file) gives an empty path.
    { std::FILE* f = std::fopen((root / "blocker").string().c_str(), "w"); std::fclose(f); }
    SetCachesFolder((root / "blocker" / "Caches").string());
    EXPECT_EQ("", GetTemporaryCachePath());
    SetCachesFolder("");
    EXPECT_EQ("", GetTemporaryCachePath());

    EXPECT_EQ("", GetCopyBuffer());
    SetCopyBuffer("copied");
    EXPECT_EQ("copied", GetCopyBuffer());
    fs::remove_all(root);
}
