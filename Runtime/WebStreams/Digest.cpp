/*
 * Hashes a byte range through OpenSSL's EVP interface and spells the digest as hexadecimal text.
 * Any failing EVP step leads to an empty string, so callers must check for that before using the
 * text.
 */
#include "WebStreams/Digest.h"

#include <openssl/evp.h>

std::string DigestHexString(DigestKind kind, const void* bytes, size_t length)
{
    const EVP_MD* type = kind == kDigestMD5 ? EVP_md5() : EVP_sha1();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    const bool ok = context != nullptr && EVP_DigestInit_ex(context, type, nullptr) == 1 &&
                    EVP_DigestUpdate(context, bytes, length) == 1 && EVP_DigestFinal_ex(context, digest, &size) == 1;
    // Freeing a null context is allowed, so this one call serves success and failure alike.
    EVP_MD_CTX_free(context);
    if (!ok)
        return std::string();
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i)
    {
        // High half first: 0x3A becomes "3a".
        text.push_back(kHex[digest[i] >> 4]);
        text.push_back(kHex[digest[i] & 15]);
    }
    return text;
}

void Sha1HexString(std::string& text, const void* bytes, size_t length)
{
    text = DigestHexString(kDigestSHA1, bytes, length);
}
