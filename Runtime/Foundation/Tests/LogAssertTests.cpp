/*
 * Checks the logging functions by what reaches a console hook and a log-entry handler. Each test
 * or table row first makes a LogCapture, which empties the shared static records and installs its
 * own two callbacks; its destructor removes whichever callbacks are then in place. Tests that swap
 * in callbacks of their own do so after that construction, or the constructor would replace them.
 */
#include "Foundation/Logging/LogAssert.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>
#include <thread>

TEST(LogAssert, ConsoleFormatsByteForByte)
{
    struct Case
    {
        int errorNumber;
        const char* consoleStackTrace; // null: no console stack trace
        const char* expected;
    };
    // An empty stack trace is not the same as a null one: "" still gives the layout over several
    // lines with a blank line at the end, while null puts everything on one line. The error number
    // appears whenever it is not zero, so -3 is printed too.
    const Case cases[] = {
        {0, "", "Boom\n \n(Filename: Loader Line: 12)\n\n"},
        {5, "", "Boom\n \n(Error: 5 Filename: Loader Line: 12)\n\n"},
        {0, nullptr, "Boom (Filename: Loader Line: 12)\n"},
        {5, nullptr, "Boom (Error: 5 Filename: Loader Line: 12)\n"},
        {0, "at Rider.Update ()", "Boom\nat Rider.Update () \n(Filename: Loader Line: 12)\n\n"},
        {-3, nullptr, "Boom (Error: -3 Filename: Loader Line: 12)\n"},
    };
    for (const Case& c : cases)
    {
        LogCapture capture;
        EmitLogEntry("Boom", "", c.consoleStackTrace, c.errorNumber, "Loader", 12, kLogModeError, 0, 0);
        EXPECT_EQ(c.expected, capture.AllText());
    }
}

TEST(LogAssert, LogMessageTakesTheLineFeedFormat)
{
    LogCapture capture;
    LogMessage("Boom", 0, "Loader", 12, kLogModeError, 0, 0);
    ASSERT_EQ(1u, LogCapture::s_Printed.size());
    EXPECT_EQ("Boom\n \n(Filename: Loader Line: 12)\n\n", LogCapture::s_Printed[0].text);
    EXPECT_EQ(0, LogCapture::s_Printed[0].consoleType);
    ASSERT_EQ(1u, LogCapture::s_Entries.size());
    EXPECT_EQ("Boom", LogCapture::s_Entries[0].message);
    EXPECT_EQ(kLogTypeError, LogCapture::s_Entries[0].logType);
}

TEST(LogAssert, ModeFlagsGiveLogAndConsoleTypes)
{
    struct Case
    {
        int mode, logType, consoleType;
    };
    // Log type and console type are worked out separately from the same bits. 0x4 alone gives 3
    // and 3, but 0x804, which adds 0x800, lowers the log type to 0 and leaves the console type at
    // 3.
    const Case cases[] = {
        {0x1, 0, 0},     {0x200, 2, 2},  {0x1000, 2, 0}, {0x4, 3, 3},     {0x2, 1, 1},
        {0x8011, 0, 0},  {0x20104, 4, 3}, {0x40001, 0, 0}, {0x804, 0, 3}, {0x11, 0, 0},
    };
    for (const Case& c : cases)
    {
        LogCapture capture;
        LogMessage("m", 0, "", 1, c.mode, 0, 0);
        ASSERT_EQ(1u, LogCapture::s_Entries.size()) << std::hex << c.mode;
        EXPECT_EQ(c.logType, LogCapture::s_Entries[0].logType) << std::hex << c.mode;
        EXPECT_EQ(c.consoleType, LogCapture::s_Printed[0].consoleType) << std::hex << c.mode;
    }
}

TEST(LogAssert, ConsoleHookResultDecidesWhetherStandardOutputGetsTheText)
{
    LogCapture capture;
    testing::internal::CaptureStdout();
    ConsolePrintf("consumed %d\n", 1);
    // From here the hook still records the text but no longer consumes it, so only the second
    // print reaches standard output while s_Printed holds both.
    LogCapture::s_HookResult = 1;
    ConsolePrintf("passed %d\n", 2);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ("passed 2\n", out);
    ASSERT_EQ(2u, LogCapture::s_Printed.size());
    EXPECT_EQ(kConsoleTypePlain, LogCapture::s_Printed[0].consoleType);
}

static void LogFromHandler(const char* message, const char*, int logType)
{
    // Recorded before the nested call, so a nested entry that got through would show up as a
    // further record.
    LogCapture::s_Entries.push_back({message, logType});
    LogMessage("nested", 0, "", 1, kLogModeError, 0, 0);
}

static int LogFromConsoleHook(int consoleType, const char* format, va_list)
{
    LogCapture::s_Printed.push_back({consoleType, format});
    LogMessage("nested from hook", 0, "", 1, kLogModeError, 0, 0);
    return 0;
}

TEST(LogAssert, EntriesLoggedFromInsideTheSinkAreDropped)
{
    LogCapture capture;
    SetLogEntryHandler(LogFromHandler, true);
    SetConsoleHook(LogFromConsoleHook);
    LogMessage("outer", 0, "", 1, kLogModeError, 0, 0);
    ASSERT_EQ(1u, LogCapture::s_Entries.size());
    EXPECT_EQ("outer", LogCapture::s_Entries[0].message);
    EXPECT_EQ(1u, LogCapture::s_Printed.size());

    // The guard is cleared afterwards: the next entry goes through again.
    LogMessage("again", 0, "", 1, kLogModeError, 0, 0);
    EXPECT_EQ(2u, LogCapture::s_Entries.size());
}

TEST(LogAssert, HandlerWithoutAnyThreadFlagSeesOnlyMainThreadEntries)
{
    LogCapture capture;
    SetLogEntryHandler([](const char* message, const char*, int logType) { LogCapture::s_Entries.push_back({message, logType}); }, false);
    std::thread worker([] { LogMessage("from worker", 0, "", 1, kLogModeLog, 0, 0); });
    // The join ends the worker's logging before the records are read. The console hook still gets
    // the worker's text; only the handler is skipped.
    worker.join();
    EXPECT_TRUE(LogCapture::s_Entries.empty());
    EXPECT_EQ(1u, LogCapture::s_Printed.size());
    LogMessage("from main", 0, "", 1, kLogModeLog, 0, 0);
    EXPECT_EQ(1u, LogCapture::s_Entries.size());
}

TEST(LogAssert, LongTextIsPrintedLineByLineInPiecesOfTheMaximumLength)
{
    struct Case
    {
        const char* text;
        int max;
        const char* expected;
    };
    // Carriage returns and line feeds both end a line, and empty lines print nothing. Longer lines
    // are cut at the maximum, so seven characters with a maximum of 3 give pieces of 3, 3 and 1;
    // -1 sets no limit.
    const Case cases[] = {
        {"\n\nab\r\ncd", 1, "a\nb\nc\nd\n"},
        {"\r\nfirst\n\n\nsecond\r", -1, "first\nsecond\n"},
        {"abcdefg", 3, "abc\ndef\ng\n"},
        {"", 5, ""},
        {"\n\r\n", 5, ""},
    };
    for (const Case& c : cases)
    {
        LogCapture capture;
        ConsolePrintLongText(c.text, c.max);
        EXPECT_EQ(c.expected, capture.AllText()) << c.text;
    }
}

TEST(LogAssert, CallSiteHelpersPassAnEmptyFileAndTheLine)
{
    LogCapture capture;
    ErrorStringMsg("bad value %d", 7);
    // Must stay directly below the ErrorStringMsg call, whose line number it computes.
    int line = __LINE__ - 1;
    EXPECT_EQ("bad value 7\n \n(Filename:  Line: " + std::to_string(line) + ")\n\n", capture.AllText());
    EXPECT_EQ(kLogTypeError, LogCapture::s_Entries.at(0).logType);
    WarningString("careful");
    EXPECT_EQ(kLogTypeWarning, LogCapture::s_Entries.at(1).logType);
}
