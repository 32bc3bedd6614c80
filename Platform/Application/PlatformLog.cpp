/*
 * Formats each entry into one buffer ending in a newline and hands it to the sink, or to the log
 * file when no sink is set. The file is opened by the first entry that needs it, and again after
 * ClosePlatformLog. The console hook feeds the same path through PlatformLogV.
 */
#include "Application/PlatformLog.h"

#include "Foundation/Files/DirectoryUtilities.h"
#include "Foundation/Files/PathUtilities.h"
#include "Foundation/Logging/LogAssert.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace
{
const char kPlayerFolder[] = "OrbelPlayer";
const char kLogName[] = "OrbelPlayer.log";
const char kPreviousLogName[] = "OrbelPlayer-prev.log";

std::atomic<PlatformLogSink> gSink{nullptr};

// The file and whether this process has opened it yet (the first open keeps the last run's log
// as the previous one and starts afresh). gFileMutex guards both.
std::mutex gFileMutex;
FILE* gFile = nullptr;
bool gOpenedBefore = false;

std::string PlayerLogFolder()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    // A relative XDG_CONFIG_HOME is passed over just like an unset one.
    if (config != nullptr && IsAbsolutePath(config))
        base = config;
    else
    {
        const char* home = std::getenv("HOME");
        base = JoinPath(home != nullptr && *home ? home : "/tmp", ".config");
    }
    return JoinPath(base, kPlayerFolder);
}

void WriteToFile(const char* text, std::size_t length)
{
    std::lock_guard<std::mutex> lock(gFileMutex);
    if (gFile == nullptr)
    {
        const std::string folder = PlayerLogFolder();
        if (!CreateDirectoryRecursive(folder))
            return;
        const std::string path = JoinPath(folder, kLogName);
        // Must come before the open, since "w" would empty the last run's log. A failed rename, as
        // when there is no earlier log, is ignored.
        if (!gOpenedBefore)
            std::rename(path.c_str(), JoinPath(folder, kPreviousLogName).c_str());
        gFile = std::fopen(path.c_str(), gOpenedBefore ? "a" : "w");
        if (gFile == nullptr)
            return;
        // Set only after a successful open, so a failed one is tried afresh by the next entry.
        gOpenedBefore = true;
    }
    std::fwrite(text, 1, length, gFile);
    // Flushed per entry, so what was logged survives a crash of the process.
    std::fflush(gFile);
}
}

void PlatformLogV(const char* format, va_list arguments)
{
    va_list copy;
    // Measuring uses up an argument list, so it works on a copy and leaves the original for the
    // real formatting.
    va_copy(copy, arguments);
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (needed < 0)
        return;
    // Two spare bytes, for a newline and the terminator. "abc" needs 3 and gets 5: the newline
    // replaces the terminator at index 3, index 4 stays zero and the length becomes 4.
    std::vector<char> text(std::size_t(needed) + 2);
    std::vsnprintf(text.data(), text.size(), format, arguments);
    std::size_t length = std::size_t(needed);
    if (length == 0 || text[length - 1] != '\n')
        text[length++] = '\n';
    // The sink runs outside gFileMutex, so it may be called by several threads at once.
    if (PlatformLogSink sink = gSink.load())
        sink(text.data(), length);
    else
        WriteToFile(text.data(), length);
}

void PlatformLog(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    PlatformLogV(format, arguments);
    va_end(arguments);
}

PlatformLogSink SetPlatformLogSink(PlatformLogSink sink)
{
    return gSink.exchange(sink);
}

std::string GetPlatformLogPath()
{
    return JoinPath(PlayerLogFolder(), kLogName);
}

std::string GetPreviousPlatformLogPath()
{
    return JoinPath(PlayerLogFolder(), kPreviousLogName);
}

void ClosePlatformLog()
{
    std::lock_guard<std::mutex> lock(gFileMutex);
    if (gFile != nullptr)
        std::fclose(gFile);
    gFile = nullptr;
}

int PlatformLogCallback(int, const char* format, va_list arguments)
{
    PlatformLogV(format, arguments);
    return 1;
}

bool InstallPlatformLogHookUnlessSeekable(FILE* standardOutput)
{
    std::fputc('\n', standardOutput);
    std::fflush(standardOutput);
    // ftell answers -1 for a stream without a position.
    if (std::ftell(standardOutput) >= 0)
        return false;
    SetConsoleHook(PlatformLogCallback);
    return true;
}
