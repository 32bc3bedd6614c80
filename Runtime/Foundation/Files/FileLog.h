#pragma once

#include <string>

// Error entry of the file layer (empty file name, the caller's line).
void LogFileError(const std::string& message, int line);
