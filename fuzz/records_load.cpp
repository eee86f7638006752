// Loads arbitrary bytes as each of the three local record files, through the same procedure
// the owners use (file read, parse, password unsealing), and checks that whatever loads is
// written and read back unchanged.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include <google/protobuf/stubs/logging.h>

#include "platform/services/KeyStore.h"
#include "platform/util/Log.h"
#include "profile/Protobuf/PlayerData.pb.h"
#include "profile/Protobuf/PlayerProgress.pb.h"
#include "profile/Protobuf/Settings.pb.h"
#include "profile/RecordFile.h"
#include "profile/UserDataSealing.h"

namespace {

using namespace deckstar;

// A plain buffer, so that it is still there when the exit handler removes the folder.
char folderName[] = "/tmp/deckstar-fuzz-XXXXXX";

void RemoveFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(folderName, ignored);
}

const std::string& Folder() {
    static const std::string folder = [] {
        std::string made = ::mkdtemp(folderName);
        std::atexit(RemoveFolder);
        Log::SetEcho(false);
        // Debug builds of libprotobuf report every string field that is not UTF-8 on stderr.
        google::protobuf::SetLogHandler([](google::protobuf::LogLevel, const char*, int, const std::string&) {});
        KeyStore::Configure({made + "/keys", false});
        return made;
    }();
    return folder;
}

void WriteInput(const std::string& path, const uint8_t* data, size_t size) {
    // A new file each time: rewriting one in place makes the file system flush it on close.
    ::unlink(path.c_str());
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        if (size > 0) std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
}

template <class T>
void LoadAndRoundTrip(const RecordFile& file, const uint8_t* data, size_t size) {
    WriteInput(file.Path(), data, size);
    std::unique_ptr<T> record;
    bool needsSave = false;
    file.Load(record, needsSave);
    if (!record) std::abort();

    std::string stored;
    if (file.Encode(*record, stored)) return;  // nothing to compare when it cannot be stored
    T reread;
    bool rewrite = false;
    if (file.Decode(stored, reread, rewrite)) std::abort();  // what we write must load
    if (rewrite || reread.SerializeAsString() != record->SerializeAsString()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& folder = Folder();
    LoadAndRoundTrip<UserData>(UserDataSealing::MakeRecordFile(folder + RecordFile::UserDataName), data, size);
    LoadAndRoundTrip<SettingsData>(RecordFile(folder + RecordFile::SettingsDataName, RecordFile::SettingsTexts()),
                                   data, size);
    LoadAndRoundTrip<PlayerProgress>(RecordFile(folder + RecordFile::TutorialDataName, RecordFile::TutorialTexts()),
                                     data, size);
    Log::Clear();
    return 0;
}
