/*
 * Finds or makes the one key that seals records, and remembers it for the life of the store.
 * SealingKey tries its cached copy, then the Secret Service, then the key file, and stops at the
 * first that yields a key; a failure in the Secret Service just leads on to the file. The member
 * mutex covers the cached key and the backend, while a separate one guards the process-wide
 * instance. Temporary copies of the key in strings are wiped once they have been used.
 */
#include "platform/services/KeyStore.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include <libsecret/secret.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/services/AtomicFile.h"
#include "platform/services/AppDataFolder.h"
#include "platform/util/Log.h"

namespace deckstar {

namespace {

constexpr const char* PurposeAttribute = "purpose";
constexpr const char* PurposeValue = "record-sealing";

const SecretSchema* Schema() {
    static const SecretSchema schema = {
        "org.deckstar.RecordKey",
        SECRET_SCHEMA_NONE,
        {{PurposeAttribute, SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &schema;
}

// A session bus must already be running: asking without one would start a bus of its own.
bool SessionBusPresent() {
    // An address that is set but empty counts as unset, and the check moves on to the socket in
    // the runtime folder.
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
        return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return AtomicFile::Exists(std::string(runtime) + "/bus");
    return false;
}

bool InitSodium() {
    // The static makes sodium_init run once, even with several threads, and keeps its result. It
    // returns 1 when the library was already started, so only negative values mean failure.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

KeyStore::Key RandomKey() {
    KeyStore::Key key;
    randombytes_buf(key.data(), key.size());
    return key;
}

// The Secret Service keeps text, so the key travels as hex.
std::string ToHex(const KeyStore::Key& key) {
    std::string hex(key.size() * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), key.data(), key.size());
    hex.pop_back();
    return hex;
}

std::optional<KeyStore::Key> FromHex(std::string_view hex) {
    KeyStore::Key key;
    size_t length = 0;
    // The length test catches text that is valid hex but too short: 62 digits decode to 31 bytes
    // and are refused, 64 give the full 32.
    if (sodium_hex2bin(key.data(), key.size(), hex.data(), hex.size(), nullptr, &length, nullptr) != 0 ||
        length != key.size())
        return std::nullopt;
    return key;
}

struct GErrorFree {
    void operator()(GError* e) const { g_error_free(e); }
};
struct SecretFree {
    // Text from a libsecret lookup must go back through secret_password_free, which clears the
    // memory before releasing it; g_free would leave the key's digits behind.
    void operator()(gchar* s) const { secret_password_free(s); }
};

}  // namespace

KeyStore::KeyStore(KeyStoreOptions options) : options_(std::move(options)) {}

KeyStore::~KeyStore() {
    if (key_) sodium_memzero(key_->data(), key_->size());
}

namespace {
std::mutex defaultMutex;
std::unique_ptr<KeyStore>& DefaultSlot() {
    static std::unique_ptr<KeyStore> store;
    return store;
}
}  // namespace

KeyStore& KeyStore::Default() {
    std::lock_guard lock(defaultMutex);
    if (!DefaultSlot()) DefaultSlot() = std::make_unique<KeyStore>();
    return *DefaultSlot();
}

// Replacing the store destroys the former one, and references handed out by Default end with it.
// Configure therefore belongs before the first use of the store.
void KeyStore::Configure(KeyStoreOptions options) {
    std::lock_guard lock(defaultMutex);
    DefaultSlot() = std::make_unique<KeyStore>(std::move(options));
}

std::string KeyStore::ConfigFolder() const {
    if (!options_.ConfigFolder.empty()) return options_.ConfigFolder;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // Only an absolute XDG_CONFIG_HOME counts; a relative one would make the key's place depend on
    // the working directory.
    if (config != nullptr && config[0] == '/') return std::string(config) + "/deckstar";
    return AppDataFolder::HomeFolder(std::getenv("HOME")) + "/.config/deckstar";
}

std::string KeyStore::KeyFilePath() const { return ConfigFolder() + "/" + KeyFileName; }

KeyStore::Backend KeyStore::InUse() const {
    std::lock_guard lock(mutex_);
    return backend_;
}

std::optional<KeyStore::Key> KeyStore::SealingKey(int* storageError) {
    // Held through the lookup and the making of a key, so two threads asking at once cannot each
    // make a different one.
    std::lock_guard lock(mutex_);
    if (storageError != nullptr) *storageError = 0;
    if (key_) return key_;
    if (!InitSodium()) {
        Log::Error("Key store: the cipher library could not start");
        return std::nullopt;
    }
    if (options_.UseSecretService && SessionBusPresent()) {
        if (auto key = FromSecretService()) {
            key_ = key;
            backend_ = Backend::SecretService;
            Log::Info("Key store: the record key is kept by the desktop's Secret Service");
            return key_;
        }
    }
    int fileError = 0;
    if (auto key = FromKeyFile(fileError)) {
        key_ = key;
        backend_ = Backend::KeyFile;
        Log::Info("Key store: the record key is kept in the key file " + KeyFilePath());
        return key_;
    }
    // Reached only when both backends failed. key_ stays empty, so the next call tries them again
    // from the start.
    if (storageError != nullptr) *storageError = fileError;
    return std::nullopt;
}

std::optional<KeyStore::Key> KeyStore::FromSecretService() {
    GError* raw = nullptr;
    std::unique_ptr<gchar, SecretFree> found(
        secret_password_lookup_sync(Schema(), nullptr, &raw, PurposeAttribute, PurposeValue, nullptr));
    std::unique_ptr<GError, GErrorFree> error(raw);
    // An error differs from a null result without one, which means that the service answered but
    // holds no key yet. Only the latter goes on to make a key.
    if (error) return std::nullopt;  // no service answered
    if (found) {
        if (auto key = FromHex(found.get())) return key;
        Log::Warning("Key store: the Secret Service holds a damaged record key; making a new one");
    }
    Key key = RandomKey();
    std::string hex = ToHex(key);
    // GLib wants the error pointer to be null before a call. The earlier error, if any, is owned
    // by the unique_ptr, which takes over the new one below.
    raw = nullptr;
    // The attributes are the same as in the lookup, so a damaged entry in the default collection
    // is updated and the next lookup finds this key.
    const gboolean stored = secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT,
                                                       "Deckstar record key", hex.c_str(), nullptr, &raw,
                                                       PurposeAttribute, PurposeValue, nullptr);
    sodium_memzero(hex.data(), hex.size());
    error.reset(raw);
    // A key that was not stored must not be used: values sealed with it could not be opened after
    // a restart.
    if (!stored || error) return std::nullopt;
    return key;
}

std::optional<KeyStore::Key> KeyStore::FromKeyFile(int& storageError) {
    storageError = 0;
    const std::string path = KeyFilePath();
    std::string bytes;
    const int readError = AtomicFile::Read(path, bytes);
    if (readError == 0 && bytes.size() == KeySize) {
        struct stat st;
        // The mask picks the permission bits of group and others: 0644 leaves 044 and is
        // tightened, 0600 leaves 0 and is left alone.
        if (::stat(path.c_str(), &st) == 0 && (st.st_mode & 077) != 0) {
            ::chmod(path.c_str(), 0600);
            Log::Warning("Key store: the key file " + path + " was readable by others; now 0600");
        }
        Key key;
        std::memcpy(key.data(), bytes.data(), KeySize);
        sodium_memzero(bytes.data(), bytes.size());
        return key;
    }
    sodium_memzero(bytes.data(), bytes.size());
    // Only a missing file or one of the wrong size leads to a new key. After another read error a
    // good key may still be there, so it is not replaced.
    if (readError != 0 && readError != ENOENT) {
        Log::Error("Key store: cannot read the key file " + path + ": " + std::strerror(readError));
        return std::nullopt;
    }
    if (readError == 0) Log::Warning("Key store: the key file " + path + " is damaged; making a new key");

    // Full or read-only storage is the caller's to report (its own write would fail the same
    // way); the key is made at its next attempt.
    if (const int error = AtomicFile::MakeFolders(ConfigFolder(), 0700); error != 0) {
        if (AtomicFile::IsStorageError(error)) storageError = error;
        else Log::Error("Key store: cannot create " + ConfigFolder() + ": " + std::strerror(error));
        return std::nullopt;
    }
    Key key = RandomKey();
    const std::string_view keyBytes(reinterpret_cast<const char*>(key.data()), key.size());
    // A new key never replaces one that another process made meanwhile: its sealed values
    // would become unreadable. Only a damaged file is replaced.
    int error = readError == ENOENT ? AtomicFile::Create(path, keyBytes, 0600)
                                    : AtomicFile::Write(path, keyBytes, 0600);
    // Another process made the file first, so its key replaces the one drawn here. If that file
    // does not hold a whole key, error is still EEXIST and the call fails below.
    if (error == EEXIST) {
        if (AtomicFile::Read(path, bytes) == 0 && bytes.size() == KeySize) {
            std::memcpy(key.data(), bytes.data(), KeySize);
            sodium_memzero(bytes.data(), bytes.size());
            return key;
        }
        sodium_memzero(bytes.data(), bytes.size());
    }
    if (error != 0) {
        if (AtomicFile::IsStorageError(error)) storageError = error;
        else Log::Error("Key store: cannot write the key file " + path + ": " + std::strerror(error));
        return std::nullopt;
    }
    return key;
}

}  // namespace deckstar
