#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

#include "Foundation/Utilities/LabelledString.h"

// True when the first strlen(prefix) bytes of string match prefix.
bool StartsWithPrefix(const char* string, const char* prefix);
// Byte comparison with A-Z folded to a-z; the difference of the first differing bytes.
int StrICmp(const char* a, const char* b);
// A-Z become a-z; every other byte stays.
std::string ToLowerASCII(const std::string& text);
int StrCmp(const char* a, const char* b);
std::string StringConcat(const char* a, const char* b);
std::string StringConcat(const std::string& a, const char* b);

long ParseIntFromString(const char* text);
std::string FormatIntToString(int value);
// Optional sign, digits, optional '.' and fraction digits; no exponent. consumed (when given)
// receives the number of characters read.
float SimpleStringToFloat(const char* text, int* consumed);

// printf-style formatting into a string; output longer than 10,239 characters is cut.
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatStringV(const char* format, va_list arguments);
// The same, with the string allocated under the temporary label.
TempString FormatTempString(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The address without the user and password of its authority ("http://a:b@host/x" gives
// "http://host/x"), for messages and logs; text without "://" is returned as it is.
std::string UrlWithoutCredentials(const std::string& url);

// Lower-case hexadecimal, high nibble first.
std::string BytesToHexString(const void* bytes, size_t count);
void BytesToHex(const void* bytes, size_t count, char* output);
// Reads 2 * count characters; a character that is not a hexadecimal digit reads as 0.
void HexStringToBytes(const char* text, size_t count, void* output);

// Packs an engine version ("4.5.3p2") into a number that orders versions: from the top bit,
// major tens and units, minor, revision, release kind, then a three-digit build number, four
// bits each. Fields are read whole; a field above what its bits hold counts as the largest.
uint32_t VersionStringToNumber(const char* text);
