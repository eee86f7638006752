#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "profile/AccountValidator.h"
#include "profile/Protobuf/PlayerData.pb.h"

namespace deckstar {

// Who the player is on this device: the account record of "/user.dat" (user name, password,
// e-mail address), the display name and contact e-mail that the service reported at the last
// login, and the device identifier for the anonymous login. Process-wide; survives scene
// changes.
class AccountManager : public Component {
    DECKSTAR_COMPONENT(AccountManager, Component)

public:
    static constexpr std::string_view MatchEmailPattern = AccountValidator::MatchEmailPattern;

    // The recorded manager, made on a new object "AccountManager" when there is none.
    static AccountManager* Instance();
    // Forgets the recorded manager (a new engine in the same process, for tests).
    static void ResetClassState();

    // The account record; absent until the manager has started.
    std::unique_ptr<::UserData> UserData;
    // The record differs from the file.
    bool NeedsSave = false;

    std::string PlayerDataPath() const;
    const std::string& Username() const;
    // The plain password (the file holds it sealed).
    const std::string& Password() const;
    const std::string& Email() const;
    // The service's display name, else the record's user name.
    const std::string& DisplayName() const;
    void SetDisplayName(std::string displayName) { displayName_ = std::move(displayName); }
    // The service's contact address, else the record's e-mail address.
    const std::string& ContactEmail() const;
    void SetContactEmail(std::string email) { contactEmail_ = std::move(email); }
    const std::string& DeviceId() const { return deviceId_; }
    // The record exists and holds a user name or an e-mail address.
    bool IsInitialized() const;
    // Initialized, with a password: the login can use the stored credentials.
    bool IsComplete() const;

    // Stores what a login or an account creation confirmed (an empty text for anything
    // absent, so every field is present) and saves at once.
    void InitializeAccountFromLogin(const std::string& email, const std::string& username,
                                    const std::string& password);
    // The service confirmed a new contact address (kept in memory only).
    void UpdateEmail(std::string email) { contactEmail_ = std::move(email); }

    void LoadUserData();
    bool SaveData();

    static bool IsValidEmail(std::string_view email) { return AccountValidator::IsValidEmail(email); }
    static bool IsValidUsername(std::string_view username) { return AccountValidator::IsValidUsername(username); }
    static bool IsValidPassword(std::string_view password) { return AccountValidator::IsValidPassword(password); }

    void Start() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    std::string displayName_;
    std::string contactEmail_;
    std::string deviceId_;
};

}  // namespace deckstar
