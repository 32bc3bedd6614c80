/*
 * Turns an X25519 agreement into two one-way keys and uses them to seal or open single messages.
 * SecureKeyPair::Agree yields the 32-byte secret, Derive hashes it with both public keys into the
 * session's keys, and from then on Seal and Open need only the session and the message. A sealed
 * message is an 8-byte big-endian counter, ciphertext as long as the plain text, and a 16-byte
 * tag. Both ends must pass the same secret and the same client and server keys, with opposite
 * isClient values, or their messages will not open.
 */
#include "NetworkKit/SecureChannel.h"

#include <openssl/evp.h>

#include <cstring>

namespace
{
constexpr size_t kTagSize = 16;

// Four zero bytes, then the counter with its high byte first: counter 258 (0x0102) gives ten zero
// bytes, then 01 02. Seal and Open both build the nonce here, so it matches whenever the counter
// does.
void Nonce(uint64_t counter, uint8_t nonce[12])
{
    std::memset(nonce, 0, 12);
    for (int i = 0; i < 8; ++i)
        nonce[4 + i] = static_cast<uint8_t>(counter >> (56 - 8 * i));
}

// Hashes 112 bytes: the label zero-padded to 16, the secret at 16, the client's key at 48 and the
// server's at 80. Only the label differs between the two directions, so it alone keeps their keys
// apart.
void DeriveKey(const char* label, const uint8_t secret[32], const uint8_t* clientPublic, const uint8_t* serverPublic,
               uint8_t key[32])
{
    uint8_t material[16 + 32 + 2 * kSecurePublicKeySize] = {};
    std::memcpy(material, label, std::strlen(label) < 16 ? std::strlen(label) : 16);
    std::memcpy(material + 16, secret, 32);
    std::memcpy(material + 48, clientPublic, kSecurePublicKeySize);
    std::memcpy(material + 48 + kSecurePublicKeySize, serverPublic, kSecurePublicKeySize);
    unsigned int length = 32;
    EVP_Digest(material, sizeof(material), key, &length, EVP_sha256(), nullptr);
}
} // namespace

SecureKeyPair::SecureKeyPair()
{
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_X25519, nullptr);
    EVP_PKEY* key = nullptr;
    if (context != nullptr && EVP_PKEY_keygen_init(context) == 1 && EVP_PKEY_keygen(context, &key) == 1)
    {
        size_t length = kSecurePublicKeySize;
        // m_Key is set only once the public half has been read out too, so a valid pair has both
        // halves.
        if (EVP_PKEY_get_raw_public_key(key, m_Public, &length) == 1 && length == kSecurePublicKeySize)
            m_Key = key;
        else
            EVP_PKEY_free(key);
    }
    EVP_PKEY_CTX_free(context);
}

SecureKeyPair::~SecureKeyPair()
{
    EVP_PKEY_free(static_cast<EVP_PKEY*>(m_Key));
}

bool SecureKeyPair::Agree(const uint8_t otherPublic[kSecurePublicKeySize], uint8_t secret[32]) const
{
    if (m_Key == nullptr)
        return false;
    EVP_PKEY* other = EVP_PKEY_new_raw_public_key(EVP_PKEY_X25519, nullptr, otherPublic, kSecurePublicKeySize);
    EVP_PKEY_CTX* context = other != nullptr ? EVP_PKEY_CTX_new(static_cast<EVP_PKEY*>(m_Key), nullptr) : nullptr;
    size_t length = 32;
    bool agreed = context != nullptr && EVP_PKEY_derive_init(context) == 1 && EVP_PKEY_derive_set_peer(context, other) == 1 &&
                  EVP_PKEY_derive(context, secret, &length) == 1 && length == 32;
    EVP_PKEY_CTX_free(context);
    EVP_PKEY_free(other);
    // Stays 0 only if all 32 bytes are zero, a result that would not depend on this end's private
    // key.
    uint8_t any = 0;
    for (size_t i = 0; agreed && i < 32; ++i)
        any |= secret[i];
    return agreed && any != 0;
}

void SecureSession::Derive(const uint8_t secret[32], const uint8_t clientPublic[kSecurePublicKeySize],
                           const uint8_t serverPublic[kSecurePublicKeySize], bool isClient)
{
    uint8_t toServer[32], toClient[32];
    DeriveKey("to server", secret, clientPublic, serverPublic, toServer);
    DeriveKey("to client", secret, clientPublic, serverPublic, toClient);
    // One end's send key is the other's receive key. Restarting the counter at 0 relies on the
    // keys being new, as a nonce must not repeat under one key.
    std::memcpy(m_SendKey, isClient ? toServer : toClient, 32);
    std::memcpy(m_ReceiveKey, isClient ? toClient : toServer, 32);
    m_SendCounter = 0;
}

void SecureSession::Seal(const uint8_t* plain, size_t length, std::vector<uint8_t>& sealed)
{
    const uint64_t counter = m_SendCounter++;
    uint8_t nonce[12];
    Nonce(counter, nonce);
    sealed.assign(8 + length + kTagSize, 0);
    for (int i = 0; i < 8; ++i)
        sealed[i] = static_cast<uint8_t>(counter >> (56 - 8 * i));
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    int written = 0, last = 0;
    EVP_EncryptInit_ex(context, EVP_chacha20_poly1305(), nullptr, m_SendKey, nonce);
    EVP_EncryptUpdate(context, sealed.data() + 8, &written, plain, static_cast<int>(length));
    EVP_EncryptFinal_ex(context, sealed.data() + 8 + written, &last);
    // The tag can be fetched only after the final step. The cipher adds no padding, so the tag
    // starts right behind `length` bytes.
    EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_AEAD_GET_TAG, static_cast<int>(kTagSize), sealed.data() + 8 + length);
    EVP_CIPHER_CTX_free(context);
}

bool SecureSession::Open(const uint8_t* sealed, size_t length, std::vector<uint8_t>& plain) const
{
    if (length < kSecureOverhead)
        return false;
    uint64_t counter = 0;
    for (int i = 0; i < 8; ++i)
        counter = (counter << 8) | sealed[i];
    uint8_t nonce[12];
    Nonce(counter, nonce);
    const size_t size = length - kSecureOverhead;
    plain.assign(size, 0);
    uint8_t tag[kTagSize];
    std::memcpy(tag, sealed + length - kTagSize, kTagSize);
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    int written = 0, last = 0;
    // Stands in for an empty vector's pointer, which may be null; OpenSSL takes a null output to
    // mean additional data.
    uint8_t none = 0;
    const bool opened = EVP_DecryptInit_ex(context, EVP_chacha20_poly1305(), nullptr, m_ReceiveKey, nonce) == 1 &&
                        EVP_DecryptUpdate(context, size > 0 ? plain.data() : &none, &written, sealed + 8,
                                          static_cast<int>(size)) == 1 &&
                        EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_AEAD_SET_TAG, static_cast<int>(kTagSize), tag) == 1 &&
                        EVP_DecryptFinal_ex(context, (size > 0 ? plain.data() : &none) + written, &last) == 1;
    EVP_CIPHER_CTX_free(context);
    // Decryption writes bytes before the tag is checked in the final step, so a failure must wipe
    // them from the caller's buffer.
    if (!opened)
        plain.clear();
    return opened;
}
