#pragma once

#include <string>

namespace deckstar::service {

// Salted slow password hashes (Argon2id, libsodium's interactive limits); only the hash string
// is ever stored.
class PasswordHasher {
 public:
  static std::string Hash(const std::string& password);
  static bool Verify(const std::string& hash, const std::string& password);
};

}  // namespace deckstar::service
