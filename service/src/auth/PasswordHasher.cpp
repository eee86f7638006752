/*
 * Makes and checks password hash strings. Each string carries its own salt and cost limits, so
 * Verify needs only the string and the password, and hashes made under other limits still verify.
 */
#include "auth/PasswordHasher.h"

#include <sodium.h>

#include "core/ServiceError.h"

namespace deckstar::service {

std::string PasswordHasher::Hash(const std::string& password) {
  if (sodium_init() < 0) throw ServiceError(ErrorCode::InternalServerError, "Password hashing unavailable");
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                            crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0) {
    throw ServiceError(ErrorCode::ServiceUnavailable, "Password hashing ran out of memory; try again");
  }
  return hash;
}

bool PasswordHasher::Verify(const std::string& hash, const std::string& password) {
  // A failed initialisation looks like a wrong password to the caller, not an error.
  if (sodium_init() < 0) return false;
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace deckstar::service
