#pragma once
#include <string>

// One funnel for this module's diagnostics, so every message goes out the same way.
enum { kLogModeError = 0x1, kLogModeRangeError = 0x11 };
void SerializationLog(const std::string& message, int line, int mode = kLogModeError, int instanceID = 0);
std::string SerializationFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Until the engine log sink is linked in, tests observe messages through this hook.
typedef void (*SerializationLogHook)(const std::string& message, int mode);
void SetSerializationLogHook(SerializationLogHook hook);
