#pragma once
// Message digests of the download path, from the platform's digest library.
#include <cstddef>
#include <string>

enum DigestKind
{
    kDigestSHA1,
    kDigestMD5,
};

// The digest of the bytes as lower-case hexadecimal text, two characters per digest byte, byte 0
// first (40 characters for SHA-1, 32 for MD5). Empty only when the library fails.
std::string DigestHexString(DigestKind kind, const void* bytes, size_t length);

// Sets the text to the SHA-1 digest of the bytes.
void Sha1HexString(std::string& text, const void* bytes, size_t length);
