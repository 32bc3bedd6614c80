#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Secure connections: the two ends agree a secret by X25519 during the handshake (each sends a
// fresh public key) and seal every message with ChaCha20-Poly1305 under a key per direction. A
// message whose tag fails does not open.
constexpr size_t kSecurePublicKeySize = 32;
constexpr size_t kSecureOverhead = 8 + 16; // the message counter in front, the tag behind

// A fresh X25519 key pair.
class SecureKeyPair
{
public:
    SecureKeyPair();
    ~SecureKeyPair();
    SecureKeyPair(const SecureKeyPair&) = delete;
    SecureKeyPair& operator=(const SecureKeyPair&) = delete;
    bool IsValid() const { return m_Key != nullptr; }
    const uint8_t* GetPublicKey() const { return m_Public; }
    // The shared secret with the other end's public key; false for a key that gives none (or a
    // low-order point giving all zeros).
    bool Agree(const uint8_t otherPublic[kSecurePublicKeySize], uint8_t secret[32]) const;

private:
    void* m_Key = nullptr;
    uint8_t m_Public[kSecurePublicKeySize] = {};
};

// One end's keys of an agreed connection.
class SecureSession
{
public:
    // Derives both directions' keys from the secret and both public keys.
    void Derive(const uint8_t secret[32], const uint8_t clientPublic[kSecurePublicKeySize],
                const uint8_t serverPublic[kSecurePublicKeySize], bool isClient);
    void Seal(const uint8_t* plain, size_t length, std::vector<uint8_t>& sealed);
    bool Open(const uint8_t* sealed, size_t length, std::vector<uint8_t>& plain) const;

private:
    uint8_t m_SendKey[32] = {};
    uint8_t m_ReceiveKey[32] = {};
    uint64_t m_SendCounter = 0;
};
