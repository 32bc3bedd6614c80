#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

#include "Foundation/Utilities/LabelledString.h"

// printf-style formatting into a string; output longer than 10,239 characters is cut.
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatStringV(const char* format, va_list arguments);
// The same, with the string allocated under the temporary label.
TempString FormatTempString(const char* format, ...) __attribute__((format(printf, 1, 2)));
