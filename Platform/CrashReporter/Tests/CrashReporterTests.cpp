/*
 * Checks the crash reporter against real files in a temporary folder that the fixture removes
 * after each test. One case lets a forked child die of a real signal and follows its report from
 * the parent through listing, rendering and removal. The other writes encoded reports, damaged
 * bytes and an empty file itself, then checks what the reader makes of them and of names that are
 * missing or not plain.
 */
#include "CrashReporter/CrashReporter.h"
#include "TestSupport/TempFolder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace
{
class CrashReporterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Folder = MakeTemporaryFolder("crashreports");
    }
    void TearDown() override { std::filesystem::remove_all(m_Folder); }
    void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        std::ofstream(m_Folder + "/" + name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::string m_Folder;
};

TEST_F(CrashReporterTest, ACrashedChildLeavesAReportThatIsListedRenderedAndRemoved)
{
    // The signal ends the process that raises it, so the handler is installed in a child and the
    // test process lives on to read the report.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // Exit codes 3 and 4 tell a failed installation from a survived signal: either is a normal
        // exit, so WIFSIGNALED below fails and prints the raw status, 768 or 1024 on Linux. _exit
        // keeps the child from running the test program's exit handlers.
        if (!InstallCrashReporter(m_Folder))
            _exit(3);
        raise(SIGSEGV);
        _exit(4); // not reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The signal took its default course after the report was written.
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);

    const std::vector<std::string> names = GetCrashReportFileNames(m_Folder);
    ASSERT_EQ(names.size(), 1u);
    double time = -1;
    std::string text;
    GetCrashReportData(m_Folder, names[0], &time, &text);
    // 1.6e9 seconds falls in September 2020, so a time left at -1 or rendered as 0 fails here.
    EXPECT_GT(time, 1.6e9);
    EXPECT_EQ(time, double(int64_t(time)));
    EXPECT_NE(text.find("Exception Type:  SIGSEGV (11)"), std::string::npos) << text;
    // The child's process id ties the report to the process that crashed, not to this one.
    EXPECT_NE(text.find("[" + std::to_string(child) + "]"), std::string::npos) << text;
    EXPECT_NE(text.find("Thread 0 Crashed:\n0    0x"), std::string::npos) << text;

    EXPECT_TRUE(RemoveCrashReport(m_Folder, names[0]));
    EXPECT_TRUE(GetCrashReportFileNames(m_Folder).empty());
    EXPECT_FALSE(RemoveCrashReport(m_Folder, names[0]));
}

TEST_F(CrashReporterTest, ReportsRoundTripAndBadOnesLeaveTheOutputsAlone)
{
    CrashReport report;
    report.signalNumber = SIGBUS;
    report.signalCode = 2;
    report.faultAddress = 0xdead;
    report.processId = 42;
    report.processName = "OrbelPlayer";
    report.frames = {0x1000, 0x2000};
    WriteFile("untimed", EncodeCrashReport(report));
    WriteFile("garbage", {0xff, 0xff, 0xff, 0xff, 0x01});
    WriteFile("empty", {});
    // "untimed" was encoded before these two fields were set, so it differs from "timed" only in
    // the timestamp.
    report.hasTimestamp = true;
    report.timestamp = 1700000000;
    WriteFile("timed", EncodeCrashReport(report));

    double time = -1;
    std::string text;
    GetCrashReportData(m_Folder, "untimed", &time, &text);
    EXPECT_EQ(time, 0.0); // no timestamp: 0 and the text
    EXPECT_NE(text.find("SIGBUS (7), code 2"), std::string::npos) << text;
    // Frames are numbered from 0 and padded to 16 hex digits, so 0x2000, the second of the two,
    // appears as number 1.
    EXPECT_NE(text.find("1    0x0000000000002000"), std::string::npos) << text;
    GetCrashReportData(m_Folder, "timed", &time, &text);
    EXPECT_EQ(time, 1700000000.0);
    EXPECT_NE(text.find("Date/Time:       2023-11-14 22:13:20 +0000"), std::string::npos) << text;

    for (const char* name : {"garbage", "empty", "missing", "../timed", "", "."})
    {
        double untouched = 5;
        std::string kept = "kept";
        GetCrashReportData(m_Folder, name, &untouched, &kept);
        EXPECT_EQ(untouched, 5) << name;
        EXPECT_EQ(kept, "kept") << name;
    }
    // Only plain names inside the folder are removed.
    EXPECT_FALSE(RemoveCrashReport(m_Folder, "../" + std::filesystem::path(m_Folder).filename().string() + "/timed"));
    // The refused path leads back to this existing file, so the refusal comes from the form of the
    // name and not from a missing file.
    EXPECT_TRUE(std::filesystem::exists(m_Folder + "/timed"));
    EXPECT_TRUE(GetCrashReportFileNames(m_Folder + "/none").empty());
}
} // namespace
