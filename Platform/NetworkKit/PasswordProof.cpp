/*
 * Makes the random challenge and computes and checks the HMAC-SHA256 proof; both ends must pass
 * the same message bytes for their proofs to match.
 */
#include "NetworkKit/PasswordProof.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

void MakePasswordChallenge(uint8_t challenge[kPasswordChallengeSize])
{
    RAND_bytes(challenge, static_cast<int>(kPasswordChallengeSize));
}

void ComputePasswordProof(const std::string& password, const uint8_t* message, size_t length,
                          uint8_t proof[kPasswordProofSize])
{
    unsigned int proofLength = kPasswordProofSize;
    static const uint8_t kEmptyKey = 0;
    // An empty password still gives a non-null key pointer, with length 0.
    const void* key = password.empty() ? static_cast<const void*>(&kEmptyKey) : password.data();
    HMAC(EVP_sha256(), key, static_cast<int>(password.size()), message, length, proof, &proofLength);
}

bool PasswordProofMatches(const std::string& password, const uint8_t* message, size_t length,
                          const uint8_t proof[kPasswordProofSize])
{
    uint8_t expected[kPasswordProofSize];
    ComputePasswordProof(password, message, length, expected);
    // An ordinary memcmp could stop at the first difference and reveal by its timing how many
    // bytes matched.
    return CRYPTO_memcmp(expected, proof, kPasswordProofSize) == 0;
}
