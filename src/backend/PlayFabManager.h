#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/InventoryData.h"
#include "backend/PlayFabRequest.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/net/PlayFabClient.h"
#include "platform/util/Event.h"

namespace deckstar {

class PurchaseLootBoxRequest;
class OpenLootBoxRequest;
class ClaimCreditsRequest;
class AwardCreditsRequest;
class UnlockAbilityRequest;
class UnlockShipRequest;

// The backend hub: logs the player in, holds the login state and the player's entity,
// publishes the player data, balance and title data that arrive, and runs the operations that
// change stored data one at a time through a first-in, first-out queue of requests.
// Logins, account edits and balance reads are direct calls beside the queue. Every answer
// arrives on the main thread in the frame loop.
class PlayFabManager : public Component {
    DECKSTAR_COMPONENT(PlayFabManager, Component)
public:
    using TitleDataMap = std::map<std::string, std::string>;
    using TransportFactory = std::function<std::unique_ptr<ServiceTransport>(const PlayFabSettings&)>;

    PlayFabManager();
    ~PlayFabManager() override;

    std::string Password;
    std::string SettingEmail;
    std::string PlayFabId;
    std::string SessionTicket;
    EntityKey Entity;
    int32_t ObjectsProfileVersion = 0;
    std::optional<InventoryData> DataCache;
    Event<const InventoryData&> OnInventoryDataReceived;
    Event<int32_t> OnInventoryCreditsReceived;
    Event<> OnLoginSuccessful;
    Event<> OnRequestSuccessful;
    Event<const std::string&> OnFailure;
    Event<> OnCreateAccountSuccessful;
    Event<const std::string&> OnCreateAccountFailure;
    TitleDataMap TitleData;
    Event<const TitleDataMap&> OnTitleDataReceived;
    // The long-lived economy request objects, one of each kind, reused for every call of it.
    std::shared_ptr<deckstar::PurchaseLootBoxRequest> PurchaseLootBoxRequest;
    std::shared_ptr<deckstar::OpenLootBoxRequest> OpenLootBoxRequest;
    std::shared_ptr<deckstar::ClaimCreditsRequest> ClaimCreditsRequest;
    std::shared_ptr<deckstar::AwardCreditsRequest> AwardCreditsRequest;
    std::shared_ptr<deckstar::UnlockAbilityRequest> UnlockAbilityRequest;
    std::shared_ptr<deckstar::UnlockShipRequest> UnlockShipRequest;
    std::deque<std::shared_ptr<PlayFabRequest>> PendingRequests;
    std::shared_ptr<PlayFabRequest> CurrentRequest;
    bool ReceivedPlayerData = false;

    // The recorded hub; made on a new "PlayFabManager" object when there is none.
    static PlayFabManager* Instance();
    // Set once the recorded hub has been destroyed at shutdown: late callers leave it alone.
    static bool InstanceDestroyed();
    // Forgets the class-wide record, for a new engine in the same process (tests).
    static void ResetClassState();
    // Replaces the HTTP transport of hubs made from now on (tests use a scripted one).
    static void SetTransportFactory(TransportFactory factory);

    bool IsInitialized() const { return !PlayFabId.empty() && !SessionTicket.empty(); }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Login.
    void Login();
    void NewLoginWithEmail(const std::string& email, const std::string& password);
    void NewLoginWithPlayFab(const std::string& username, const std::string& password);
    void AddUsernamePassword(const std::string& username, const std::string& password, const std::string& email);
    void SetUsername(const std::string& displayName);
    void SetEmailAddress(const std::string& email);
    void SetContactEmail(const std::string& email);

    // Player data.
    void LoadData();
    void SaveData(bool initialize);
    InventoryData GatherData() const;
    void DispatchData(const std::string& text);
    void DispatchData(const Json& data);
    void LoadInventory();
    void DispatchCurrency(int32_t credits);

    // The shared handler of a failed direct call and of a save that failed for good.
    void OnRequestError(const PlayFabError& error);
    // The hub's handling of a player data read (GetDataRequest).
    void OnObjectsReceived(const GetObjectsResult& result);

    // Economy: each sets the argument of its long-lived request, queues it and returns at once.
    void AwardCredits(int32_t numCredits);
    void ClaimCredits();
    void PurchaseLootBox();
    void OpenLootBox();
    void UnlockAbility(const std::string& abilityId);
    void UnlockShip(const std::string& shipId);

    // Appends a request to the queue; it runs when the pump reaches it.
    void Enqueue(std::shared_ptr<PlayFabRequest> request);
    // The service client, made on first use from the shared settings.
    PlayFabClient& Client();
    // The six long-lived economy request objects.
    const std::vector<std::shared_ptr<PlayFabRequest>>& LongLivedRequests() const { return longLived_; }

private:
    void PumpQueue();
    void RunRequest(const std::shared_ptr<PlayFabRequest>& request);
    void OnCurrentRequestCompleted();
    void LoginWithDevice();
    void OnLoginSuccess(const LoginResult& result);
    void OnDataInitialSaved();
    bool HasTitleId();
    static bool AccountReady();

    std::unique_ptr<PlayFabClient> client_;
    // Base views of the six long-lived request objects, for what applies to all of them.
    std::vector<std::shared_ptr<PlayFabRequest>> longLived_;
    bool loginWaitsForAccount_ = false;
};

}  // namespace deckstar
