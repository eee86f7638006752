/*
 * Keeps the player's account record in memory and exchanges it with a file through a sealing
 * record file built anew for each load or save. Start claims the class-wide record first, and only
 * a manager that wins the claim reads the device identifier and the file. A login overwrites the
 * record and saves at once; quitting and destruction save again, each time handing NeedsSave
 * along.
 */
#include "profile/AccountManager.h"

#include "platform/core/ManagerRecord.h"
#include "platform/core/TypeInfo.h"
#include "platform/services/AppDataFolder.h"
#include "platform/services/DeviceInfo.h"
#include "profile/RecordFile.h"
#include "profile/UserDataSealing.h"

namespace deckstar {

DECKSTAR_REGISTER(AccountManager)

namespace {

ManagerRecord<AccountManager>& Record() {
    static ManagerRecord<AccountManager> record;
    return record;
}

// The getters return references, so an absent record needs a string that outlives the call.
const std::string& Empty() {
    static const std::string empty;
    return empty;
}

}  // namespace

AccountManager* AccountManager::Instance() { return Record().GetOrCreate("AccountManager"); }

void AccountManager::ResetClassState() { Record().Reset(); }

std::string AccountManager::PlayerDataPath() const { return AppDataFolder::Path() + RecordFile::UserDataName; }

const std::string& AccountManager::Username() const { return UserData ? UserData->username() : Empty(); }

const std::string& AccountManager::Password() const { return UserData ? UserData->password() : Empty(); }

const std::string& AccountManager::Email() const { return UserData ? UserData->email() : Empty(); }

// The reference points into this object or the record, so a later setter or login can change the
// text behind it.
const std::string& AccountManager::DisplayName() const { return displayName_.empty() ? Username() : displayName_; }

const std::string& AccountManager::ContactEmail() const { return contactEmail_.empty() ? Email() : contactEmail_; }

bool AccountManager::IsInitialized() const { return UserData && (!Username().empty() || !Email().empty()); }

bool AccountManager::IsComplete() const { return IsInitialized() && !Password().empty(); }

void AccountManager::InitializeAccountFromLogin(const std::string& email, const std::string& username,
                                                const std::string& password) {
    // The leading :: is needed because the member UserData hides the record type of the same name.
    if (!UserData) UserData = std::make_unique<::UserData>();
    UserData->set_email(email);
    UserData->set_username(username);
    UserData->set_password(password);
    NeedsSave = true;
    SaveData();
}

void AccountManager::LoadUserData() {
    UserDataSealing::MakeRecordFile(PlayerDataPath()).Load(UserData, NeedsSave);
}

bool AccountManager::SaveData() {
    return UserDataSealing::MakeRecordFile(PlayerDataPath()).Save(UserData.get(), NeedsSave);
}

void AccountManager::Start() {
    // A manager that loses the claim leaves here without loading, so its UserData stays as it was.
    if (!Record().Claim(this)) return;
    deviceId_ = DeviceInfo::DeviceId(AppDataFolder::Path());
    LoadUserData();
}

void AccountManager::OnApplicationQuit() { SaveData(); }

void AccountManager::OnDestroy() {
    // A duplicate that removed itself has no record and nothing to save.
    SaveData();
    Record().Release(this);
}

}  // namespace deckstar
