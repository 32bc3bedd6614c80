#pragma once

#include "Application/PlatformValue.h"

#include <string>

// Reads JSON text (RFC 8259) into platform values: objects become dictionaries, arrays arrays,
// strings strings, true and false boolean numbers ("c"), integers that fit 64-bit integers
// ("q"), other numbers doubles ("d"). A null member or element is left out (platform
// containers hold no null). Input past kMaxJSONBytes, nesting deeper than kMaxJSONDepth, or
// anything that is not exactly one JSON value answers false with the reason and the byte
// offset in error, and no value.
const std::size_t kMaxJSONBytes = 64 * 1024;
const int kMaxJSONDepth = 32;
bool ParsePlatformValueJSON(const std::string& text, PlatformValueRef& value, std::string& error);
