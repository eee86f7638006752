#pragma once

#include <array>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>

namespace deckstar {

struct KeyStoreOptions {
    // Folder of the key file; empty: $XDG_CONFIG_HOME/deckstar, else ~/.config/deckstar.
    std::string ConfigFolder;
    // Ask the desktop's Secret Service first (only when a session bus is there to answer).
    bool UseSecretService = true;
};

// Keeps the application's 32-byte sealing key outside the data folder: in the desktop's
// Secret Service where one answers, otherwise in a key file that only the user can read
// (0600) in the user's config folder. The key is made on first use and never logged.
class KeyStore {
public:
    static constexpr std::size_t KeySize = 32;
    using Key = std::array<unsigned char, KeySize>;
    enum class Backend { None, SecretService, KeyFile };

    explicit KeyStore(KeyStoreOptions options = {});
    ~KeyStore();
    KeyStore(const KeyStore&) = delete;
    KeyStore& operator=(const KeyStore&) = delete;

    // The key, made and stored on first use; empty when no store can keep it. When the key
    // file could not be made because the storage is full or read-only, storageError (if given)
    // receives that errno and nothing is logged: the caller retries later, as it does for its
    // own writes. Otherwise it receives 0 and the failure is logged here.
    std::optional<Key> SealingKey(int* storageError = nullptr);
    // Where the key came from (None until SealingKey succeeded).
    Backend InUse() const;
    std::string KeyFilePath() const;

    // The process-wide store used by the records. Configure replaces it (tests point it at a
    // folder of their own).
    static KeyStore& Default();
    static void Configure(KeyStoreOptions options);

    static constexpr const char* KeyFileName = "records.key";

private:
    std::optional<Key> FromSecretService();
    std::optional<Key> FromKeyFile(int& storageError);
    std::string ConfigFolder() const;

    KeyStoreOptions options_;
    mutable std::mutex mutex_;
    std::optional<Key> key_;
    Backend backend_ = Backend::None;
};

}  // namespace deckstar
