#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

template<class T> class dynamic_array;

// UTF-8 text to UTF-16 code units, by the Unicode standard's rules for well-formed UTF-8.

enum UTF8ConversionResult
{
    kUTF8ConversionDone = 0,       // the whole source was converted
    kUTF8SourceExhausted = 1,      // the source ends inside a sequence, which is left unconverted
    kUTF8TargetExhausted = 2,      // no room for the next code point's units
    kUTF8SourceIllFormed = 3,      // an ill-formed sequence; conversion stopped before it
};

// Converts code points from *source (up to sourceEnd) into *target (up to targetEnd) until the
// source ends or a sequence cannot be converted; both positions are advanced past what was
// converted. Lenient: a surrogate or an out-of-range code point becomes U+FFFD instead of
// failing.
UTF8ConversionResult DecodeUTF8ToUTF16Units(const uint8_t** source, const uint8_t* sourceEnd, uint16_t** target,
                                            uint16_t* targetEnd, bool lenient);

// Converts count bytes into output, which holds at least count units (no conversion needs
// more). False, with unitCount 0, when the input is ill-formed; a truncated last sequence is
// dropped and is no failure.
bool UTF8ToUTF16Buffer(const char* bytes, size_t count, uint16_t* output, size_t* unitCount);
// The same into an array, resized to the units written.
bool UTF8ToUTF16Array(const std::string& text, dynamic_array<uint16_t>& units);
// Whether the bytes are well-formed UTF-8 throughout (a truncated last sequence is not).
bool IsValidUTF8(const char* bytes, size_t count);

// UTF-16 code units to UTF-8, appended to the text; every unit converts, NULs included. A
// surrogate that is not half of a pair (a high one not followed by a low one, a low one not
// preceded by a high one) becomes U+FFFD, the replacement character.
void AppendUTF16AsUTF8(const uint16_t* units, size_t count, std::string& text);
