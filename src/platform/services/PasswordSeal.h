#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/services/KeyStore.h"

namespace deckstar {

// Seals short secrets for storage with XChaCha20-Poly1305 under a key from the key store.
// A sealed value is text: the mark, then base64 (URL alphabet, no padding) of a fresh random
// 24-byte nonce followed by the ciphertext and its 16-byte tag. The name of the field that
// holds the value is bound as associated data, so a value copied into another field fails.
class PasswordSeal {
public:
    // Begins every sealed value of any format version: a control character, which text typed
    // by the player never holds, so a plain password written by an older build is never taken
    // for a sealed one.
    static constexpr std::string_view SealedPrefix = "\x01";
    // The current format, version 1.
    static constexpr std::string_view Mark = "\x01" "ds1:";

    explicit PasswordSeal(const KeyStore::Key& key);
    ~PasswordSeal();
    PasswordSeal(const PasswordSeal&) = delete;
    PasswordSeal& operator=(const PasswordSeal&) = delete;

    std::string Seal(std::string_view plain, std::string_view fieldName) const;
    // The plain text, or nothing when the value is not sealed under this key for this field
    // (another key, tampered bytes, another field, an unknown version).
    std::optional<std::string> Unseal(std::string_view sealed, std::string_view fieldName) const;

    // True for a sealed value of any version, including ones this build cannot open.
    static bool IsSealed(std::string_view value);

private:
    KeyStore::Key key_;
};

}  // namespace deckstar
