#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <string>

// The platform log: the player's own log file, "OrbelPlayer.log" in the player's folder under
// $XDG_CONFIG_HOME (~/.config when unset), the previous run's kept beside it as
// "OrbelPlayer-prev.log". It is a file rather than the system log: many machines and containers
// run no log daemon, and entries sent there would vanish. Any thread may log.

void PlatformLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PlatformLogV(const char* format, va_list arguments);

// Where entries go: the log file unless a sink is set (tests put their own in). Each entry is
// handed over whole, ending in a newline. Answers the sink it replaced; null restores the file.
typedef void (*PlatformLogSink)(const char* text, std::size_t length);
PlatformLogSink SetPlatformLogSink(PlatformLogSink sink);

// The log file for the current environment, and the previous run's.
std::string GetPlatformLogPath();
std::string GetPreviousPlatformLogPath();
// Closes the log file; the next entry opens it again and appends.
void ClosePlatformLog();

// Console hook copying each console line into the platform log; it answers 1, so the console
// prints the line to standard output as well.
int PlatformLogCallback(int consoleType, const char* format, va_list arguments);
// Writes one newline to the stream (standard output). When the stream's position then cannot be
// told (a pipe or a terminal: nothing keeps what passes through it), installs PlatformLogCallback
// as the console hook. Answers whether it did.
bool InstallPlatformLogHookUnlessSeekable(FILE* standardOutput);
