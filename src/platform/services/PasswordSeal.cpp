#include "platform/services/PasswordSeal.h"

#include <vector>

#include <sodium.h>

namespace deckstar {

namespace {

constexpr size_t NonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t TagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr int Base64Variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;

// The mark is bound too, so a value cannot be moved to another format version.
std::string AssociatedData(std::string_view fieldName) {
    std::string data(PasswordSeal::Mark);
    data.append(fieldName);
    return data;
}

}  // namespace

PasswordSeal::PasswordSeal(const KeyStore::Key& key) : key_(key) {
    // Safe to call more than once; the key store has normally started the library already.
    [[maybe_unused]] const int sodiumReady = sodium_init();
}

PasswordSeal::~PasswordSeal() { sodium_memzero(key_.data(), key_.size()); }

bool PasswordSeal::IsSealed(std::string_view value) {
    return value.substr(0, SealedPrefix.size()) == SealedPrefix;
}

std::string PasswordSeal::Seal(std::string_view plain, std::string_view fieldName) const {
    const std::string ad = AssociatedData(fieldName);
    std::vector<unsigned char> box(NonceSize + plain.size() + TagSize);
    randombytes_buf(box.data(), NonceSize);
    unsigned long long written = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        box.data() + NonceSize, &written, reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
        reinterpret_cast<const unsigned char*>(ad.data()), ad.size(), nullptr, box.data(), key_.data());

    std::string text(sodium_base64_encoded_len(box.size(), Base64Variant), '\0');
    sodium_bin2base64(text.data(), text.size(), box.data(), box.size(), Base64Variant);
    text.resize(text.find('\0'));
    sodium_memzero(box.data(), box.size());
    return std::string(Mark) + text;
}

std::optional<std::string> PasswordSeal::Unseal(std::string_view sealed, std::string_view fieldName) const {
    if (sealed.substr(0, Mark.size()) != Mark) return std::nullopt;
    const std::string_view text = sealed.substr(Mark.size());
    // Shorter than a nonce and a tag cannot be a sealed value (and an empty body would hand
    // the decoder no buffer at all).
    if (text.size() < sodium_base64_ENCODED_LEN(NonceSize + TagSize, Base64Variant) - 1) return std::nullopt;
    std::vector<unsigned char> box(text.size());
    size_t length = 0;
    if (sodium_base642bin(box.data(), box.size(), text.data(), text.size(), nullptr, &length, nullptr,
                          Base64Variant) != 0 ||
        length < NonceSize + TagSize)
        return std::nullopt;

    const std::string ad = AssociatedData(fieldName);
    std::string plain(length - NonceSize - TagSize, '\0');
    unsigned long long plainLength = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            reinterpret_cast<unsigned char*>(plain.data()), &plainLength, nullptr, box.data() + NonceSize,
            length - NonceSize, reinterpret_cast<const unsigned char*>(ad.data()), ad.size(), box.data(),
            key_.data()) != 0)
        return std::nullopt;
    plain.resize(plainLength);
    return plain;
}

}  // namespace deckstar
