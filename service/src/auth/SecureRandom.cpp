/*
 * Draws random bytes and hashes tokens, making sure in every public method that libsodium is
 * initialised before it is used.
 */
#include "auth/SecureRandom.h"

#include <sodium.h>

#include <stdexcept>
#include <vector>

namespace deckstar::service {

namespace {

void EnsureSodium() {
  // A static local is initialised once, even with several threads arriving together; a failure is
  // remembered and throws on each later call.
  static const bool ready = sodium_init() >= 0;
  if (!ready) throw std::runtime_error("libsodium cannot be initialised");
}

}  // namespace

std::string SecureRandom::Hex(size_t bytes) {
  EnsureSodium();
  std::vector<unsigned char> raw(bytes);
  randombytes_buf(raw.data(), raw.size());
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  for (unsigned char b : raw) {
    // High half first: 0xAF gives "AF", so the text is twice as long as `bytes`.
    text.push_back(digits[b >> 4]);
    text.push_back(digits[b & 15]);
  }
  return text;
}

std::string SecureRandom::Token(size_t bytes) {
  EnsureSodium();
  std::vector<unsigned char> raw(bytes);
  randombytes_buf(raw.data(), raw.size());
  // The encoded length includes a terminating NUL: 32 bytes need 43 characters plus one. The
  // resize below cuts it off.
  std::string text(sodium_base64_ENCODED_LEN(bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
  sodium_bin2base64(text.data(), text.size(), raw.data(), raw.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  text.resize(text.find('\0'));
  sodium_memzero(raw.data(), raw.size());
  return text;
}

uint32_t SecureRandom::Below(uint32_t bound) {
  EnsureSodium();
  return randombytes_uniform(bound);
}

std::string SecureRandom::TokenDigest(const std::string& token) {
  EnsureSodium();
  // No key or salt goes in, so equal tokens give equal digests and can be looked up. The result is
  // raw binary and may contain zero bytes.
  std::string digest(crypto_generichash_BYTES, '\0');
  crypto_generichash(reinterpret_cast<unsigned char*>(digest.data()), digest.size(),
                     reinterpret_cast<const unsigned char*>(token.data()), token.size(), nullptr, 0);
  return digest;
}

}  // namespace deckstar::service
