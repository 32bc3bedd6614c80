#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Proving a password without sending it: the verifier sends a random challenge, the prover
// answers with HMAC-SHA256 of it keyed with the password.
constexpr size_t kPasswordChallengeSize = 32;
constexpr size_t kPasswordProofSize = 32;

void MakePasswordChallenge(uint8_t challenge[kPasswordChallengeSize]);
// The proof of a password over a message (the challenge, and whatever else the caller binds in).
void ComputePasswordProof(const std::string& password, const uint8_t* message, size_t length,
                          uint8_t proof[kPasswordProofSize]);
// Compares in constant time.
bool PasswordProofMatches(const std::string& password, const uint8_t* message, size_t length,
                          const uint8_t proof[kPasswordProofSize]);
