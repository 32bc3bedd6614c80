/*
 * Checks the platform log and the uncaught exception handler from outside, through what reaches a
 * sink, a file or standard error. The fixture swaps in a recording sink before a test and puts the
 * old one back after it. Tests that need fresh process state, such as the log file or the
 * terminate handler, run their statements in death-test children. A child reports by its exit code
 * or its standard error text, since the parent cannot see its memory.
 */
#include "Application/PlatformLog.h"
#include "Application/UncaughtExceptionHandler.h"

#include "Foundation/Files/DirectoryUtilities.h"
#include "Foundation/Logging/LogAssert.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace
{
// Shared by RecordingSink and the fixture's tests; SetUp empties it, so one test's text does not
// show up in the next.
std::string gReceived;
void RecordingSink(const char* text, std::size_t length)
{
    gReceived.append(text, length);
}

// Used inside the death test's child: the parent matches the child's standard error, so the log
// text has to go there to be seen.
void StderrSink(const char* text, std::size_t length)
{
    std::fwrite(text, 1, length, stderr);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Sets the variables for one test and puts the old values back.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* name, const char* value) : m_Name(name)
    {
        const char* old = std::getenv(name);
        // Kept apart from the value, so that a variable that was set but empty is restored as
        // empty and not unset.
        m_Had = old != nullptr;
        // getenv points into the environment, which setenv may change, so the old value is copied
        // before the change.
        if (m_Had)
            m_Old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment()
    {
        if (m_Had)
            setenv(m_Name, m_Old.c_str(), 1);
        else
            unsetenv(m_Name);
    }

private:
    const char* m_Name;
    std::string m_Old;
    bool m_Had = false;
};

class PlatformLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gReceived.clear();
        m_Previous = SetPlatformLogSink(RecordingSink);
    }
    void TearDown() override
    {
        SetPlatformLogSink(m_Previous);
        // A test may have installed the console hook; it is taken out so that later console output
        // does not feed the log.
        SetConsoleHook(nullptr);
    }
    PlatformLogSink m_Previous = nullptr;
};
}

TEST_F(PlatformLogTest, EachEntryReachesTheSinkWholeAndEndingInANewline)
{
    PlatformLog("-> registered mono modules %p", static_cast<const void*>(nullptr));
    PlatformLog("second %s\n", "entry");
    // An empty entry still comes out as one newline, the last one in the expected text, while the
    // entry above that ends in a newline gets no second one.
    PlatformLog("%s", "");
    EXPECT_EQ(gReceived, "-> registered mono modules (nil)\nsecond entry\n\n");
}

TEST(PlatformLogPath, FollowsTheConfigurationFolderElseTheHomeFolder)
{
    struct Case
    {
        const char* config;
        const char* expected;
    } cases[] = {
        {"/var/cfg", "/var/cfg/OrbelPlayer/OrbelPlayer.log"},
        {nullptr, "/home/rider/.config/OrbelPlayer/OrbelPlayer.log"},
        {"", "/home/rider/.config/OrbelPlayer/OrbelPlayer.log"},
        {"relative/cfg", "/home/rider/.config/OrbelPlayer/OrbelPlayer.log"},
    };
    ScopedEnvironment home("HOME", "/home/rider");
    for (const Case& c : cases)
    {
        // Declared inside the loop, so one case's value is undone before the next case sets its
        // own.
        ScopedEnvironment config("XDG_CONFIG_HOME", c.config);
        EXPECT_EQ(GetPlatformLogPath(), c.expected) << (c.config ? c.config : "(unset)");
    }
    ScopedEnvironment config("XDG_CONFIG_HOME", "/var/cfg");
    EXPECT_EQ(GetPreviousPlatformLogPath(), "/var/cfg/OrbelPlayer/OrbelPlayer-prev.log");
}

// The file is opened once per process, so this runs in a fresh child process.
TEST(PlatformLogDeathTest, TheFileKeepsThisRunAndThePreviousRunIsKeptBesideIt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Each child runs the test from its start, so the folder is one both children name alike.
    const std::string config = std::string(ORBEL_BINARY_DIR) + "/PlatformLogTest";
    // Exit code 7 means the checks held and 3 that they failed. The second entry is written after
    // a close, so the log has to open the file again within one run without losing the first
    // entry, and no previous log may exist yet.
    EXPECT_EXIT(
        {
            RemovePathRecursively(config);
            setenv("XDG_CONFIG_HOME", config.c_str(), 1);
            SetPlatformLogSink(nullptr);
            PlatformLog("run 1, entry 1");
            ClosePlatformLog();
            PlatformLog("run 1, entry 2");
            ClosePlatformLog();
            const std::string path = GetPlatformLogPath();
            const bool firstKept = ReadFile(path) == "run 1, entry 1\nrun 1, entry 2\n";
            std::exit(firstKept && ReadFile(GetPreviousPlatformLogPath()).empty() ? 7 : 3);
        },
        ::testing::ExitedWithCode(7), "");
    // Relies on the folder the first child left behind. It does not remove it, so the log of run 1
    // is there to be moved.
    EXPECT_EXIT(
        {
            setenv("XDG_CONFIG_HOME", config.c_str(), 1);
            SetPlatformLogSink(nullptr);
            // The first entry of a run moves the last run's log aside.
            PlatformLog("run 2, entry 1");
            const bool ok = ReadFile(GetPlatformLogPath()) == "run 2, entry 1\n" &&
                            ReadFile(GetPreviousPlatformLogPath()) == "run 1, entry 1\nrun 1, entry 2\n";
            std::exit(ok ? 7 : 3);
        },
        ::testing::ExitedWithCode(7), "");
}

TEST_F(PlatformLogTest, ConsoleLinesReachTheLogOnlyWhenStandardOutputCannotSeek)
{
    FILE* seekable = std::tmpfile();
    ASSERT_NE(seekable, nullptr);
    EXPECT_FALSE(InstallPlatformLogHookUnlessSeekable(seekable));
    EXPECT_EQ(std::ftell(seekable), 1); // the newline written first
    std::fclose(seekable);
    ConsolePrintf("not for the log %d\n", 1);
    EXPECT_EQ(gReceived, "");

    // A pipe cannot seek, so here the hook goes in. Closing the write end flushes the newline into
    // the pipe before it is read back.
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    FILE* pipeOut = fdopen(ends[1], "w");
    EXPECT_TRUE(InstallPlatformLogHookUnlessSeekable(pipeOut));
    std::fclose(pipeOut);
    char newline = 0;
    EXPECT_EQ(read(ends[0], &newline, 1), 1);
    EXPECT_EQ(newline, '\n');
    close(ends[0]);
    ConsolePrintf("Loading %s into Orbel Child Domain\n", "Managed/OrbelEngine.dll");
    EXPECT_EQ(gReceived, "Loading Managed/OrbelEngine.dll into Orbel Child Domain\n");
}

namespace
{
[[noreturn]] void PreviousHandler()
{
    std::fputs("the replaced handler ran\n", stderr);
    std::abort();
}

void Throw(int kind) noexcept(false)
{
    if (kind == 0)
        throw std::runtime_error("the wheel came off");
    throw 42;
}

// An exception leaving a noexcept function ends the process through the terminate handler.
void ThrowUncaught(int kind) noexcept
{
    Throw(kind);
}
}

TEST(UncaughtExceptionDeathTest, IsLoggedWithTypeMessageAndStackThenTheReplacedHandlerRuns)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case
    {
        int kind;
        // After type and message the pattern wants a non-empty line of call stack, then the text
        // PreviousHandler prints. An int carries no message, so only a space follows its second
        // colon.
        const char* expected;
    } cases[] = {
        {0, "Uncaught exception: std::runtime_error: the wheel came off\n[^\n]+\n.*the replaced handler ran"},
        {1, "Uncaught exception: int: \n[^\n]+\n.*the replaced handler ran"},
    };
    for (const Case& c : cases)
        EXPECT_DEATH(
            {
                SetPlatformLogSink(StderrSink);
                std::set_terminate(PreviousHandler);
                InstallUncaughtExceptionHandler();
                ThrowUncaught(c.kind);
            },
            c.expected);
}
