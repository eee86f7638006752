/*
 * Builds the anonymous device identifier and the model and system names out of small system files,
 * with uname filling in what they lack. DeviceId reads the machine id and hands it to DeviceIdFor,
 * which hashes it with the data folder or, when it is empty, keeps a random id in a file in that
 * folder. Nothing is cached here, so a call reads its files anew. A source that cannot be read
 * becomes an empty string, which the callers take as absent.
 */
#include "platform/services/DeviceInfo.h"

#include <cctype>
#include <cerrno>

#include <sodium.h>
#include <sys/utsname.h>

#include "platform/services/AtomicFile.h"

namespace deckstar {

namespace {

std::string Trim(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
    return text.substr(start);
}

std::string ReadTrimmed(const char* path) {
    std::string text;
    if (AtomicFile::Read(path, text) != 0) return {};
    return Trim(std::move(text));
}

// Takes exactly 32 hex digits in either case and no dashes, so an empty or cut-off file fails on
// its length.
bool IsHexId(std::string_view id) {
    if (id.size() != 32) return false;
    for (char c : id)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string Hex(const unsigned char* bytes, size_t size) {
    // sodium_bin2hex also writes a closing NUL: 16 bytes need 33 characters, and dropping the last
    // leaves 32 digits.
    std::string hex(size * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes, size);
    hex.pop_back();
    return hex;
}

// The value of KEY="value" in an os-release file.
std::string OsReleaseValue(const std::string& text, std::string_view key) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        // The size test must come first, as it makes line[key.size()] a valid index. Requiring '='
        // right after the key keeps a longer name that merely begins with it from matching.
        if (line.size() > key.size() && line.substr(0, key.size()) == key && line[key.size()] == '=') {
            std::string_view value = line.substr(key.size() + 1);
            // Only a matching pair of quotes is removed. The length test keeps a lone quote, which
            // is both front and back, from counting as a pair.
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
                value = value.substr(1, value.size() - 2);
            return std::string(value);
        }
        start = end + 1;
    }
    return {};
}

}  // namespace

std::string DeviceInfo::MachineId() {
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::string id = ReadTrimmed(path);
        if (IsHexId(id)) return id;
    }
    return {};
}

std::string DeviceInfo::DeriveDeviceId(std::string_view machineId, std::string_view dataFolder) {
    [[maybe_unused]] const int sodiumReady = sodium_init();
    // The application's own key, so that the identifier cannot be matched with what other
    // programs derive from the same machine id.
    static constexpr unsigned char appKey[crypto_generichash_KEYBYTES] = "deckstar device identifier v1";
    crypto_generichash_state state;
    // The 16 bytes asked for here must equal the size given to crypto_generichash_final, and
    // become the 32 digits of the id. Changing the key, the size or the order of the updates gives
    // existing installations a different id.
    crypto_generichash_init(&state, appKey, sizeof appKey, 16);
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(machineId.data()), machineId.size());
    // The zero byte marks where the machine id ends; without it "ab" with "c" and "a" with "bc"
    // would hash alike.
    const unsigned char separator = 0;
    crypto_generichash_update(&state, &separator, 1);
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(dataFolder.data()), dataFolder.size());
    unsigned char digest[16];
    crypto_generichash_final(&state, digest, sizeof digest);
    return Hex(digest, sizeof digest);
}

std::string DeviceInfo::DeviceId(const std::string& dataFolder) { return DeviceIdFor(MachineId(), dataFolder); }

std::string DeviceInfo::DeviceIdFor(std::string_view machineId, const std::string& dataFolder) {
    if (!machineId.empty()) return DeriveDeviceId(machineId, dataFolder);

    const std::string path = dataFolder + DeviceIdFileName;
    std::string stored;
    const bool present = AtomicFile::Read(path, stored) == 0;
    stored = Trim(std::move(stored));
    if (IsHexId(stored)) return stored;
    [[maybe_unused]] const int sodiumReady = sodium_init();
    unsigned char random[16];
    randombytes_buf(random, sizeof random);
    std::string id = Hex(random, sizeof random);
    // A damaged file is replaced; otherwise one made meanwhile by another process wins.
    if (present) {
        AtomicFile::Write(path, id + "\n", 0600);
    } else if (AtomicFile::Create(path, id + "\n", 0600) == EEXIST) {
        // Taking over the other process's id makes both report the same one.
        stored = ReadTrimmed(path.c_str());
        if (IsHexId(stored)) return stored;
    }
    return id;
}

std::string DeviceInfo::DeviceModel() {
    const std::string vendor = ReadTrimmed("/sys/class/dmi/id/sys_vendor");
    const std::string product = ReadTrimmed("/sys/class/dmi/id/product_name");
    std::string model = vendor;
    // A product name that already starts with the vendor stands alone, so "Acme" and "Acme One" do
    // not give "Acme Acme One". An empty vendor is found at position 0 and leads to the product
    // alone too.
    if (!product.empty() && product.find(vendor) != 0) model += (model.empty() ? "" : " ") + product;
    else if (!product.empty()) model = product;
    if (!model.empty()) return model;
    utsname names{};
    if (::uname(&names) == 0) return std::string(names.machine);
    return "unknown";
}

std::string DeviceInfo::OperatingSystem() {
    std::string text;
    std::string name;
    if (AtomicFile::Read("/etc/os-release", text) == 0 || AtomicFile::Read("/usr/lib/os-release", text) == 0)
        name = OsReleaseValue(text, "PRETTY_NAME");
    utsname names{};
    std::string kernel;
    if (::uname(&names) == 0) kernel = std::string(names.sysname) + " " + names.release;
    if (name.empty()) return kernel.empty() ? "Linux" : kernel;
    return kernel.empty() ? name : name + ", " + kernel;
}

}  // namespace deckstar
