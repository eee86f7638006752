/*
 * Logs the player in, then serves as the hub between the game's managers and the backend. Logins
 * and account changes go straight to the client, while player data and economy calls wait in a
 * queue that Update drains one request at a time. A successful login stores the entity, hands it
 * to the reusable requests and queues a read of the player data. Its answer comes back through
 * OnObjectsReceived, is cached and published by event, and is followed by a read of the credits.
 * Client answers are posted to the engine's main thread.
 */
#include "backend/PlayFabManager.h"

#include <utility>

#include "backend/AwardCreditsRequest.h"
#include "backend/ClaimCreditsRequest.h"
#include "backend/GetDataRequest.h"
#include "backend/ItemId.h"
#include "platform/core/ManagerRecord.h"
#include "backend/OpenLootBoxRequest.h"
#include "backend/PurchaseLootBoxRequest.h"
#include "backend/SetDataRequest.h"
#include "backend/UnlockAbilityRequest.h"
#include "backend/UnlockShipRequest.h"
#include "cards/CardManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"
#include "platform/net/PlayFabSettings.h"
#include "platform/services/DeviceInfo.h"
#include "platform/util/Log.h"
#include "profile/AccountManager.h"
#include "profile/DefaultsManager.h"
#include "profile/GlobalDataManager.h"
#include "profile/InventoryManager.h"
#include "profile/LootBoxManager.h"
#include "profile/PlayerShipManager.h"

namespace deckstar {

DECKSTAR_REGISTER(PlayFabManager)

namespace {

struct ClassState {
    ManagerRecord<PlayFabManager> Record;
    PlayFabManager::TransportFactory MakeTransport;
};

// A function-local static is made on first use, so the state is ready even for a caller that runs
// during static initialisation.
ClassState& State() {
    static ClassState state;
    return state;
}

// Everything the game reads of a login answer comes from this combined information.
GetPlayerCombinedInfoRequestParams InfoRequestParameters() {
    GetPlayerCombinedInfoRequestParams params;
    // OnLoginSuccess depends on three of these: without the profile it finds no contact address,
    // without the account information no names or e-mail, and without the title data it publishes
    // an empty map.
    params.GetPlayerProfile = true;
    params.GetTitleData = true;
    params.GetUserAccountInfo = true;
    params.GetUserData = true;
    params.GetUserReadOnlyData = true;
    params.GetUserInventory = true;
    params.GetUserVirtualCurrency = true;
    params.ProfileConstraints = PlayerProfileViewConstraints{true};
    return params;
}

}  // namespace

// longLived_ shares the same six objects, so OnLoginSuccess can give them all a new entity in one
// loop. Members are initialised in declaration order, so the six have to be declared before
// longLived_, or it would copy pointers that are not yet made.
PlayFabManager::PlayFabManager()
    : PurchaseLootBoxRequest(std::make_shared<deckstar::PurchaseLootBoxRequest>(*this)),
      OpenLootBoxRequest(std::make_shared<deckstar::OpenLootBoxRequest>(*this)),
      ClaimCreditsRequest(std::make_shared<deckstar::ClaimCreditsRequest>(*this)),
      AwardCreditsRequest(std::make_shared<deckstar::AwardCreditsRequest>(*this)),
      UnlockAbilityRequest(std::make_shared<deckstar::UnlockAbilityRequest>(*this)),
      UnlockShipRequest(std::make_shared<deckstar::UnlockShipRequest>(*this)),
      longLived_{PurchaseLootBoxRequest, OpenLootBoxRequest, ClaimCreditsRequest,
                 AwardCreditsRequest,    UnlockAbilityRequest, UnlockShipRequest} {}

PlayFabManager::~PlayFabManager() = default;

// Makes a manager whenever none is recorded. Code that may run during shutdown has to ask
// InstanceDestroyed first, or it would bring up a new one.
PlayFabManager* PlayFabManager::Instance() { return State().Record.GetOrCreate("PlayFabManager"); }

bool PlayFabManager::InstanceDestroyed() { return State().Record.Destroyed(); }

// Clears the record and its destroyed flag; a transport factory set earlier stays in place.
void PlayFabManager::ResetClassState() { State().Record.Reset(); }

void PlayFabManager::SetTransportFactory(TransportFactory factory) { State().MakeTransport = std::move(factory); }

// Makes the client on first use and keeps it until OnDestroy. The transport factory is looked at
// only at that moment, so it has to be set before the first call; setting it later does not change
// an existing client.
PlayFabClient& PlayFabManager::Client() {
    if (!client_) {
        const PlayFabSettings& settings = PlayFabSettings::Shared();
        MainThreadQueue* mainThread = &Engine::Current()->MainThread();
        // The dispatcher moves each call it is given onto the main thread's queue, so the handlers
        // below can touch game objects and the request queue without locks.
        PlayFabClient::Dispatcher toMainThread = [mainThread](std::function<void()> call) {
            mainThread->Post(std::move(call));
        };
        if (State().MakeTransport)
            client_ = std::make_unique<PlayFabClient>(settings, State().MakeTransport(settings), toMainThread);
        else
            client_ = PlayFabClient::CreateHttp(settings, toMainThread);
    }
    return *client_;
}

void PlayFabManager::Start() {
    // A surplus manager has asked for its own object's removal here, so it must not log in as
    // well.
    if (!State().Record.Claim(this)) return;
    // The prices follow every login's title data from the first one on.
    GlobalDataManager::Instance();
    // The login chooses its way by the account record and sends the device identifier, so
    // the account manager must have started first; when it was made in this same frame (or
    // is made just now), the login waits for the frame after its start.
    if (AccountReady())
        Login();
    else
        loginWaitsForAccount_ = true;
}

void PlayFabManager::Update() {
    if (loginWaitsForAccount_ && AccountReady()) {
        // Cleared before Login so that later frames do not start the same login again.
        loginWaitsForAccount_ = false;
        Login();
    }
    PumpQueue();
}

bool PlayFabManager::AccountReady() {
    // The device identifier is taken when the account manager starts, with its record.
    return !AccountManager::Instance()->DeviceId().empty();
}

// Release marks the manager as destroyed only when this is the recorded one, so the removal of a
// surplus manager leaves the record untouched.
void PlayFabManager::OnDestroy() {
    State().Record.Release(this);
    // Answers still on their way find no client and are dropped.
    client_.reset();
}

// ---- Economy ------------------------------------------------------------------------------
// One object per kind: queued twice before it runs, it runs twice with the last argument.

void PlayFabManager::AwardCredits(int32_t numCredits) {
    // The amount lives in the shared object, not in the queue entry: AwardCredits(50) followed by
    // AwardCredits(200) before either runs sends 200 twice.
    AwardCreditsRequest->NumCredits = numCredits;
    Enqueue(AwardCreditsRequest);
}

void PlayFabManager::ClaimCredits() { Enqueue(ClaimCreditsRequest); }

void PlayFabManager::PurchaseLootBox() { Enqueue(PurchaseLootBoxRequest); }

void PlayFabManager::OpenLootBox() { Enqueue(OpenLootBoxRequest); }

void PlayFabManager::UnlockAbility(const std::string& abilityId) {
    UnlockAbilityRequest->AbilityId = abilityId;
    Enqueue(UnlockAbilityRequest);
}

void PlayFabManager::UnlockShip(const std::string& shipId) {
    UnlockShipRequest->ShipId = shipId;
    Enqueue(UnlockShipRequest);
}

// ---- Request queue ------------------------------------------------------------------------

void PlayFabManager::Enqueue(std::shared_ptr<PlayFabRequest> request) {
    if (request) PendingRequests.push_back(std::move(request));
}

// Starts at most one request per call, and none while another is under way, so requests run in the
// order they were queued. A request that ends leaves its successor to a later call.
void PlayFabManager::PumpQueue() {
    if (!IsInitialized() || CurrentRequest) return;
    if (PendingRequests.empty()) return;
    std::shared_ptr<PlayFabRequest> next = PendingRequests.front();
    PendingRequests.pop_front();
    RunRequest(next);
}

void PlayFabManager::RunRequest(const std::shared_ptr<PlayFabRequest>& request) {
    // Set before ExecuteImpl, because a request that ends during that call must find itself here;
    // otherwise OnCurrentRequestCompleted would return early and the queue would stay blocked.
    CurrentRequest = request;
    request->OnRequestFailed.Add(this, &PlayFabManager::OnCurrentRequestCompleted);
    request->OnRequestSucceeded.Add(this, &PlayFabManager::OnCurrentRequestCompleted);
    // Long-lived requests come through here repeatedly, so each run gets its full number of
    // attempts back.
    request->RemainingAttempts = PlayFabRequest::MaxAttempts;
    request->ExecuteImpl();
}

// Runs on success and failure alike and frees the slot for the next request. The handlers are
// removed because the economy requests are reused and would otherwise gain another pair with every
// run.
void PlayFabManager::OnCurrentRequestCompleted() {
    if (!CurrentRequest) return;
    CurrentRequest->OnRequestFailed.Remove(this, &PlayFabManager::OnCurrentRequestCompleted);
    CurrentRequest->OnRequestSucceeded.Remove(this, &PlayFabManager::OnCurrentRequestCompleted);
    CurrentRequest.reset();
}

// Logs the full report but gives listeners the short message. The read queued at the end publishes
// the service's state again; it waits behind requests already in the queue.
void PlayFabManager::OnRequestError(const PlayFabError& error) {
    Log::Error(error.Report);
    OnFailure.Invoke(error.ErrorMessage);
    LoadData();
}

// ---- Login --------------------------------------------------------------------------------

bool PlayFabManager::HasTitleId() {
    if (!PlayFabSettings::Shared().TitleId.empty()) return true;
    Log::Error("Missing TitleId in PlayFabSettings");
    return false;
}

// A complete account record logs in by username and password, anything else by device. The title
// check here also covers LoginWithDevice, which is reached only through this method.
void PlayFabManager::Login() {
    if (!HasTitleId()) return;
    AccountManager* account = AccountManager::Instance();
    if (!account->IsComplete()) {
        LoginWithDevice();
        return;
    }
    // Kept in the member because the login answer does not bring the password back, and
    // OnLoginSuccess needs it for the account record.
    Password = account->Password();
    LoginWithPlayFabRequest request;
    request.TitleId = PlayFabSettings::Shared().TitleId;
    request.Username = account->Username();
    request.Password = Password;
    request.InfoRequestParameters = InfoRequestParameters();
    Client().LoginWithPlayFab(
        request, [this](const LoginResult& result) { OnLoginSuccess(result); },
        [this](const PlayFabError& error) {
            // Stored credentials the service no longer accepts: fall back quietly to the device.
            Log::Error(error.Report);
            LoginWithDevice();
        });
}

void PlayFabManager::LoginWithDevice() {
    // Static, so the model and system are read once and reused by each retry.
    static const std::string model = DeviceInfo::DeviceModel();
    static const std::string os = DeviceInfo::OperatingSystem();
    LoginWithAndroidDeviceIDRequest request;
    request.TitleId = PlayFabSettings::Shared().TitleId;
    request.AndroidDeviceId = AccountManager::Instance()->DeviceId();
    request.AndroidDevice = model;
    request.OS = os;
    // Lets the service make an account for a device it does not know, so a first launch can log in
    // without any registration.
    request.CreateAccount = true;
    request.InfoRequestParameters = InfoRequestParameters();
    // On failure the retry goes through Login one second later instead of repeating this call, so
    // the account record is checked anew and stored credentials get another try.
    Client().LoginWithAndroidDeviceID(
        request, [this](const LoginResult& result) { OnLoginSuccess(result); },
        [this](const PlayFabError& error) {
            Log::Error(error.Report);
            OnFailure.Invoke(error.ErrorMessage);
            // Retried for as long as it fails, e.g. while there is no network.
            Invoke([this] { Login(); }, 1.0f);
        });
}

// A login the player asked for. Unlike Login, a refusal does not fall back to the device: it is
// reported through OnFailure.
void PlayFabManager::NewLoginWithEmail(const std::string& email, const std::string& password) {
    if (!HasTitleId()) return;
    Password = password;
    LoginWithEmailAddressRequest request;
    request.TitleId = PlayFabSettings::Shared().TitleId;
    request.Email = email;
    request.Password = password;
    request.InfoRequestParameters = InfoRequestParameters();
    Client().LoginWithEmailAddress(
        request, [this](const LoginResult& result) { OnLoginSuccess(result); },
        [this](const PlayFabError& error) { OnRequestError(error); });
}

void PlayFabManager::NewLoginWithPlayFab(const std::string& username, const std::string& password) {
    if (!HasTitleId()) return;
    Password = password;
    LoginWithPlayFabRequest request;
    request.TitleId = PlayFabSettings::Shared().TitleId;
    request.Username = username;
    request.Password = password;
    request.InfoRequestParameters = InfoRequestParameters();
    // Failure goes to OnRequestError here, where Login would quietly try the device with the same
    // kind of request.
    Client().LoginWithPlayFab(
        request, [this](const LoginResult& result) { OnLoginSuccess(result); },
        [this](const PlayFabError& error) { OnRequestError(error); });
}

// Shared end of all four login calls. The account record and title data are brought up to date
// first, then the session and entity, and only then is the player data requested, since that read
// needs the entity. Each part of the payload may be absent and is checked before use.
void PlayFabManager::OnLoginSuccess(const LoginResult& result) {
    AccountManager* account = AccountManager::Instance();
    std::string email, username;
    std::string titleDisplayName;
    if (result.InfoResultPayload && result.InfoResultPayload->AccountInfo) {
        const UserAccountInfo& info = *result.InfoResultPayload->AccountInfo;
        email = info.PrivateEmail;
        username = info.Username;
        titleDisplayName = info.TitleDisplayName;
    }
    account->SetDisplayName(titleDisplayName);
    if (result.InfoResultPayload && result.InfoResultPayload->Profile &&
        !result.InfoResultPayload->Profile->ContactEmailAddresses.empty())
        account->SetContactEmail(result.InfoResultPayload->Profile->ContactEmailAddresses.front().EmailAddress);
    // The username stands in only when the title display name left the account without one.
    if (account->DisplayName().empty()) account->SetDisplayName(username);
    account->InitializeAccountFromLogin(email, username, Password);

    // An answer without a payload clears the title data of an earlier login, and handlers are
    // still told.
    TitleData = result.InfoResultPayload ? result.InfoResultPayload->TitleData : TitleDataMap{};
    OnTitleDataReceived.Invoke(TitleData);

    PlayFabId = result.PlayFabId;
    SessionTicket = result.SessionTicket;
    Entity = result.EntityToken ? result.EntityToken->Entity : EntityKey{};
    // These requests outlive a change of account; without this step they would keep the entity of
    // the previous login.
    for (const auto& request : longLived_) request->Entity = Entity;
    // Only queues the read, so OnLoginSuccessful handlers run before the player data arrives.
    // Requests they queue line up behind this read.
    LoadData();
    OnLoginSuccessful.Invoke();
}

void PlayFabManager::AddUsernamePassword(const std::string& username, const std::string& password,
                                         const std::string& email) {
    // Password and address are held in members until the answer comes, as the handler needs both.
    // A failure leaves the account record alone and reports through its own event, without
    // reloading the player data.
    Password = password;
    SettingEmail = email;
    AddUsernamePasswordRequest request{username, email, password};
    Client().AddUsernamePassword(
        request,
        [this](const AddUsernamePasswordResult& result) {
            // The address given here becomes the contact address, not the record's e-mail.
            AccountManager::Instance()->InitializeAccountFromLogin("", result.Username, Password);
            // Starts a second call whose outcome is reported separately; OnCreateAccountSuccessful
            // does not wait for it.
            if (!SettingEmail.empty()) SetContactEmail(SettingEmail);
            OnCreateAccountSuccessful.Invoke();
        },
        [this](const PlayFabError& error) { OnCreateAccountFailure.Invoke(error.Report); });
}

void PlayFabManager::SetUsername(const std::string& displayName) {
    // The name recorded afterwards is the one in the service's answer, not the one sent.
    Client().UpdateUserTitleDisplayName(
        UpdateUserTitleDisplayNameRequest{displayName},
        [this](const UpdateUserTitleDisplayNameResult& result) {
            OnRequestSuccessful.Invoke();
            AccountManager::Instance()->SetDisplayName(result.DisplayName);
        },
        [this](const PlayFabError& error) { OnRequestError(error); });
}

void PlayFabManager::SetEmailAddress(const std::string& email) { SetContactEmail(email); }

void PlayFabManager::SetContactEmail(const std::string& email) {
    // The answer's content is not used, so the address is remembered here and reaches the account
    // record only once the service has accepted it.
    SettingEmail = email;
    Client().AddOrUpdateContactEmail(
        AddOrUpdateContactEmailRequest{email},
        [this](const AddOrUpdateContactEmailResult&) {
            AccountManager::Instance()->UpdateEmail(SettingEmail);
            OnRequestSuccessful.Invoke();
        },
        [this](const PlayFabError& error) { OnFailure.Invoke(error.ErrorMessage); });
}

// ---- Player data --------------------------------------------------------------------------

void PlayFabManager::LoadData() {
    // A new object for each read, unlike the economy requests. The entity set here may still be
    // replaced by the hub's current one when the request runs.
    auto request = std::make_shared<GetDataRequest>(*this);
    request->Entity = Entity;
    Enqueue(std::move(request));
}

void PlayFabManager::SaveData(bool initialize) {
    auto request = std::make_shared<SetDataRequest>(*this);
    request->Entity = Entity;
    // Only the first save of a new player is followed by a read; ordinary saves end without one.
    if (initialize) request->OnRequestSucceeded.Add(this, &PlayFabManager::OnDataInitialSaved);
    Enqueue(std::move(request));
}

// The read now finds the stored object, so OnObjectsReceived takes its normal path and goes on to
// load the credits.
void PlayFabManager::OnDataInitialSaved() { LoadData(); }

void PlayFabManager::OnObjectsReceived(const GetObjectsResult& result) {
    ObjectsProfileVersion = result.ProfileVersion;
    auto found = result.Objects.find(InventoryData::SaveId);
    if (found != result.Objects.end()) {
        const ObjectResult& object = found->second;
        // The object can arrive as JSON text or as parsed JSON; the text form is preferred when
        // present and goes through the parsing overload.
        if (object.EscapedDataObject)
            DispatchData(*object.EscapedDataObject);
        else
            DispatchData(object.DataObject);
        ReceivedPlayerData = true;
        LoadInventory();
        return;
    }
    // A new player: start from the defaults and store them once.
    DefaultsManager::Instance()->SetDefaults();
    ReceivedPlayerData = true;
    // The credits are not requested on this path. They follow after the save, when the read it
    // triggers returns the stored object.
    SaveData(true);
}

// Collects the record from the managers that own each part, so it reflects the game's present
// state and not DataCache.
InventoryData PlayFabManager::GatherData() const {
    InventoryData data;
    CardManager* cards = CardManager::Instance();
    PlayerShipManager* ships = PlayerShipManager::Instance();
    DeckData deck;
    if (const Deck* current = cards->CurrentDeck.Get())
        for (const TemplateRef& card : current->Cards) deck.CardIds.push_back(ItemId(card));
    // Added even when there is no current deck, so Decks holds exactly one entry, possibly without
    // cards.
    data.Decks.push_back(std::move(deck));
    data.PendingCredits = InventoryManager::Instance()->PendingCredits();
    data.OwnedCardIds = cards->OwnedCardIds;
    data.NewCardIds = cards->NewCardIds;
    data.CurrentDeck = cards->CurrentDeckIndex();
    data.UnopenedLootBoxes = LootBoxManager::Instance()->UnopenedLootBoxes();
    data.OwnedShipIds = ships->OwnedShipIds;
    data.NewShipIds = ships->NewShipIds;
    data.SelectedShip = ships->CurrentShipId();
    return data;
}

void PlayFabManager::DispatchData(const std::string& text) {
    // With exceptions turned off, bad text gives a discarded value, which has to be tested before
    // use.
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        // Publishing defaults here would wipe the player's cards and ships at the next save.
        Log::Error("Player data is not valid JSON; nothing was published");
        return;
    }
    DispatchData(json);
}

void PlayFabManager::DispatchData(const Json& data) {
    // The cache is replaced before the event, so a handler that looks at it finds the new data.
    DataCache = InventoryData::FromJson(data);
    // Handlers get a copy: one of them may publish again and replace the cache meanwhile.
    InventoryData published = *DataCache;
    OnInventoryDataReceived.Invoke(published);
}

// The credit balance is a virtual currency held outside the InventoryData object, hence a call of
// its own. It goes straight to the client and does not take a turn in the queue.
void PlayFabManager::LoadInventory() {
    Client().GetUserInventory(
        GetUserInventoryRequest{},
        [this](const GetUserInventoryResult& result) {
            // A player without a "CR" entry is published as having 0 credits, so listeners get a
            // value either way.
            auto credits = result.VirtualCurrency.find("CR");
            DispatchCurrency(credits == result.VirtualCurrency.end() ? 0 : credits->second);
        },
        [this](const PlayFabError& error) { OnRequestError(error); });
}

// Separate from OnInventoryDataReceived, so a balance can be published without touching decks,
// cards or ships.
void PlayFabManager::DispatchCurrency(int32_t credits) { OnInventoryCreditsReceived.Invoke(credits); }

}  // namespace deckstar
