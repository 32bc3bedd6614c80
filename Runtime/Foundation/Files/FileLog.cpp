/*
 * Writes the entry straight to stderr, bypassing the console hook and log handler.
 */
#include "Foundation/Files/FileLog.h"

#include <cstdio>

void LogFileError(const std::string& message, int line)
{
    fprintf(stderr, "%s\n(Filename:  Line: %d)\n", message.c_str(), line);
}
