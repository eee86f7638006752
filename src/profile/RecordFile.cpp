/*
 * Loads and saves one protobuf message as a file, with hooks that can adjust the message after
 * parsing and before writing. LoadInto tells the caller whether the file needs writing again, and
 * Save writes only while the caller's needsSave flag is set. Failures are logged with the prefixes
 * given at construction, except a missing file on load and storage errors on save.
 */
#include "profile/RecordFile.h"

#include <cerrno>
#include <cstring>

#include "platform/services/AtomicFile.h"
#include "platform/util/Log.h"

namespace deckstar {

RecordFile::Texts RecordFile::AccountTexts() {
    return {"Unhandled exception loading account data: ", "Unhandled exception writing account data: "};
}

RecordFile::Texts RecordFile::SettingsTexts() { return {"", "Unhandled exception writing settings data: "}; }

RecordFile::Texts RecordFile::TutorialTexts() { return AccountTexts(); }

RecordFile::RecordFile(std::string path, Texts texts, Hooks hooks)
    : path_(std::move(path)), texts_(std::move(texts)), hooks_(std::move(hooks)) {}

// Returns the error text, or nullopt on success; on a failed parse the record is untouched and
// rewrite is false.
std::optional<std::string> RecordFile::Decode(const std::string& bytes, google::protobuf::Message& record,
                                              bool& rewrite) const {
    rewrite = false;
    // Parse into a separate message so that a half-read file never replaces the record.
    std::unique_ptr<google::protobuf::Message> parsed(record.New());
    if (!parsed->ParseFromString(bytes))
        return "the data is not a valid " + record.GetTypeName() + " encoding (" + std::to_string(bytes.size()) +
               " bytes)";
    // Runs before the swap, so the record receives the contents as the hook left them.
    if (hooks_.AfterParse) rewrite = hooks_.AfterParse(*parsed);
    record.GetReflection()->Swap(&record, parsed.get());
    return std::nullopt;
}

// BeforeWrite works on a copy, so its changes reach the file but not the caller's record.
std::optional<RecordFile::Failure> RecordFile::Encode(const google::protobuf::Message& record,
                                                      std::string& bytes) const {
    bytes.clear();
    const google::protobuf::Message* stored = &record;
    std::unique_ptr<google::protobuf::Message> copy;
    if (hooks_.BeforeWrite) {
        copy.reset(record.New());
        copy->CopyFrom(record);
        if (auto error = hooks_.BeforeWrite(*copy)) return error;
        stored = copy.get();
    }
    if (!stored->SerializeToString(&bytes)) return Failure{"the record could not be encoded"};
    return std::nullopt;
}

// True means the file should be written again: it was missing, unreadable or undecodable, and the
// record kept its contents. Otherwise the AfterParse hook decides.
bool RecordFile::LoadInto(google::protobuf::Message& record) const {
    std::string bytes;
    if (const int error = AtomicFile::Read(path_, bytes); error != 0) {
        if (error != ENOENT) Log::Error(texts_.LoadFailure + std::strerror(error) + " (" + path_ + ")");
        return true;
    }
    bool rewrite = false;
    if (auto error = Decode(bytes, record, rewrite)) {
        Log::Error(texts_.LoadFailure + *error + " (" + path_ + ")");
        return true;
    }
    return rewrite;
}

// The result is false in every case, so Save can return it directly.
bool RecordFile::SaveFailed(int error) const {
    // Storage errors are expected in normal play (a full disk): retried at the next Save.
    if (!AtomicFile::IsStorageError(error)) Log::Error(texts_.SaveFailure + std::strerror(error) + " (" + path_ + ")");
    return false;
}

bool RecordFile::Save(const google::protobuf::Message* record, bool& needsSave) const {
    if (!needsSave || record == nullptr) return true;

    if (hooks_.DeleteInsteadOfWrite && hooks_.DeleteInsteadOfWrite(*record) && AtomicFile::Exists(path_)) {
        // The flag is left as it is: the next Save writes the record again.
        const int error = AtomicFile::Remove(path_);
        // ENOENT counts as success, since the file may vanish between the Exists check and the
        // removal.
        return error == 0 || error == ENOENT || SaveFailed(error);
    }

    std::string bytes;
    if (auto failure = Encode(*record, bytes)) {
        // A failure carrying a storage error stays unlogged, matching SaveFailed.
        if (failure->StorageError == 0) Log::Error(texts_.SaveFailure + failure->Text);
        return false;
    }
    if (const int error = AtomicFile::Write(path_, bytes); error != 0) return SaveFailed(error);
    // Cleared only after a successful write, so a failed one is tried again at the next Save.
    needsSave = false;
    return true;
}

}  // namespace deckstar
