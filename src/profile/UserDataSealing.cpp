/*
 * Converts the account record between its readable in-memory form and its sealed stored form, by
 * giving a RecordFile the two conversions as hooks. Open runs on a freshly parsed record, Seal on
 * the copy about to be written, so the owner's record keeps its readable password through a save.
 * Both use the default key store's key and bind the value to the same field name.
 */
#include "profile/UserDataSealing.h"

#include "platform/services/KeyStore.h"
#include "platform/services/PasswordSeal.h"

namespace deckstar {

bool UserDataSealing::Open(::UserData& record) {
    if (!record.has_password() || record.password().empty()) return false;
    // Returning true asks for a rewrite, which passes through Seal and replaces the unsealed value
    // on disk.
    if (!PasswordSeal::IsSealed(record.password())) return true;
    std::optional<std::string> plain;
    if (const auto key = KeyStore::Default().SealingKey())
        plain = PasswordSeal(*key).Unseal(record.password(), PasswordFieldName);
    // A missing key and a failed unseal both end here; false requests no rewrite, so loading alone
    // does not overwrite the sealed bytes.
    record.set_password(plain ? std::move(*plain) : std::string());
    return false;
}

std::optional<RecordFile::Failure> UserDataSealing::Seal(::UserData& stored) {
    if (!stored.has_password() || stored.password().empty()) return std::nullopt;
    int storageError = 0;
    const auto key = KeyStore::Default().SealingKey(&storageError);
    // storageError stays 0 unless the key store reports one, and 0 makes this a failure to log.
    if (!key) return RecordFile::Failure{"no key is available to seal the password", storageError};
    stored.set_password(PasswordSeal(*key).Seal(stored.password(), PasswordFieldName));
    return std::nullopt;
}

RecordFile UserDataSealing::MakeRecordFile(std::string path) {
    RecordFile::Hooks hooks;
    hooks.AfterParse = [](google::protobuf::Message& record) {
        return Open(static_cast<::UserData&>(record));
    };
    hooks.BeforeWrite = [](google::protobuf::Message& stored) {
        return Seal(static_cast<::UserData&>(stored));
    };
    hooks.DeleteInsteadOfWrite = [](const google::protobuf::Message& record) {
        return static_cast<const ::UserData&>(record).username().empty();
    };
    return RecordFile(std::move(path), RecordFile::AccountTexts(), std::move(hooks));
}

}  // namespace deckstar
