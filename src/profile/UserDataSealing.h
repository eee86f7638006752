#pragma once

#include <optional>
#include <string>

#include "profile/Protobuf/PlayerData.pb.h"
#include "profile/RecordFile.h"

namespace deckstar {

// The account record keeps its password sealed on disk and plain in memory. A stored value
// without the seal's mark comes from a build that wrote passwords as they were; it is used as
// it is and the record asks to be rewritten, sealed. A sealed value that does not open (the
// key store was reset, the bytes were changed) reads as the empty text.
class UserDataSealing {
public:
    // The name bound to the sealed value: a value moved to another field does not open.
    static constexpr const char* PasswordFieldName = "password";

    // In-memory form of a just-parsed record; true when it held a plain password.
    static bool Open(::UserData& record);
    // Stored form of a copy of the record; the failure when no key is available (a storage
    // error when the key store could not make its key on full or read-only storage).
    static std::optional<RecordFile::Failure> Seal(::UserData& stored);

    // The account's record file: sealing plus the rule that an account without a user name
    // deletes an existing file instead of writing it.
    static RecordFile MakeRecordFile(std::string path);
};

}  // namespace deckstar
