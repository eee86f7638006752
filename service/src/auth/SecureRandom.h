#pragma once

#include <cstdint>
#include <string>

namespace deckstar::service {

// Randomness and digests from libsodium for identifiers and bearer tokens.
class SecureRandom {
 public:
  // Upper-case hex of `bytes` random bytes.
  static std::string Hex(size_t bytes);
  // URL-safe base64 (no padding) of `bytes` random bytes.
  static std::string Token(size_t bytes);
  // A uniform number in [0, bound).
  static uint32_t Below(uint32_t bound);
  // The 32-byte digest under which a token is stored, so the database never holds a live token.
  static std::string TokenDigest(const std::string& token);
};

}  // namespace deckstar::service
