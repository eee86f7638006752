#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <google/protobuf/message.h>

namespace deckstar {

// The load and save procedure shared by the owners of the local record files. Each file holds
// the bare encoding of one message. The owner keeps its record and its NeedsSave flag; this
// class reads and writes them. Nothing here raises: failures are logged with the owner's texts
// (followed by the failure's own message) and reported through the return values.
class RecordFile {
public:
    // Why a record could not be turned into its stored form. A storage error (full or
    // read-only storage met on the way, for example while the key store makes its key) is
    // treated like one of the file's own write: not logged, retried at the next Save.
    struct Failure {
        std::string Text;
        int StorageError = 0;
    };

    // Steps that differ between record kinds; every one is optional.
    struct Hooks {
        // Turns the stored form into the in-memory form right after a successful parse;
        // returns true when the file should be rewritten (for example an older format).
        std::function<bool(google::protobuf::Message& record)> AfterParse;
        // Turns a copy of the record into its stored form; returns the failure, if any.
        std::function<std::optional<Failure>(google::protobuf::Message& stored)> BeforeWrite;
        // True when an existing file should be deleted instead of written.
        std::function<bool(const google::protobuf::Message& record)> DeleteInsteadOfWrite;
    };

    struct Texts {
        std::string LoadFailure;  // followed directly by the failure's message
        std::string SaveFailure;
    };

    // Record names, appended directly to the data folder.
    static constexpr const char* UserDataName = "/user.dat";
    static constexpr const char* SettingsDataName = "/settings.dat";
    static constexpr const char* TutorialDataName = "/tutorial.dat";

    // The owners' log texts (the tutorial's record uses the account's texts).
    static Texts AccountTexts();
    static Texts SettingsTexts();
    static Texts TutorialTexts();

    RecordFile(std::string path, Texts texts, Hooks hooks = {});

    const std::string& Path() const { return path_; }

    // Load: the fresh record becomes the owner's record at once and is replaced only by a
    // completely parsed file. NeedsSave ends false after a good file (true when the record
    // asks for a rewrite), true when the file is missing or unusable.
    template <class T>
    void Load(std::unique_ptr<T>& record, bool& needsSave, std::unique_ptr<T> fresh = std::make_unique<T>()) const {
        record = std::move(fresh);
        needsSave = LoadInto(*record);
    }
    // The same on a record the owner has already made fresh; returns the new NeedsSave.
    bool LoadInto(google::protobuf::Message& record) const;

    // Save: true when the file now matches the record (written, deleted, or nothing to do),
    // false when writing failed; NeedsSave stays set then, so the next Save tries again.
    // Storage errors (full, read-only, unreachable: AtomicFile::IsStorageError) are not
    // logged; other failures are, with the owner's save text.
    bool Save(const google::protobuf::Message* record, bool& needsSave) const;

    // Parses a whole encoding into the record and runs AfterParse. Nothing is changed and an
    // error text is returned when the bytes are not a complete encoding of the message.
    std::optional<std::string> Decode(const std::string& bytes, google::protobuf::Message& record,
                                      bool& rewrite) const;
    // The stored encoding of the record (after BeforeWrite), or the failure.
    std::optional<Failure> Encode(const google::protobuf::Message& record, std::string& bytes) const;

private:
    // Logs a failure of the file system unless it is a storage error; always false.
    bool SaveFailed(int error) const;

    std::string path_;
    Texts texts_;
    Hooks hooks_;
};

}  // namespace deckstar
