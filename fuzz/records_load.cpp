// Loads arbitrary bytes as each of the three local record files, through the same procedure
// the owners use (file read, parse, password unsealing), and checks that whatever loads is
// written and read back unchanged.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <unistd.h>

#include "platform/services/KeyStore.h"
#include "platform/util/Log.h"
#include "profile/Protobuf/PlayerData.pb.h"
#include "profile/Protobuf/PlayerProgress.pb.h"
#include "profile/Protobuf/Settings.pb.h"
#include "profile/RecordFile.h"
#include "profile/UserDataSealing.h"

namespace {

using namespace deckstar;

std::string& Folder() {
    static std::string folder = [] {
        char pattern[] = "/tmp/deckstar-fuzz-XXXXXX";
        std::string made = ::mkdtemp(pattern);
        Log::SetEcho(false);
        KeyStore::Configure({made + "/keys", false});
        return made;
    }();
    return folder;
}

void WriteInput(const std::string& path, const uint8_t* data, size_t size) {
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
