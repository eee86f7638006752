/*
 * Plays a new player's path through the managers and the backend and checks after each step what
 * the managers then hold. Run calls the steps in a fixed order; a typical step takes a snapshot in
 * Begin, starts a request, steps the engine until the answer is in, compares a new snapshot and
 * closes with End. Check keeps a step's first failure, End makes it the run's failure, and Run
 * stops there. Later steps build on earlier ones: the mission's reward, the id of the unlocked
 * ship and the snapshot that the second launch must match.
 */
#include "profile/PlayerJourney.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "backend/AwardCreditsRequest.h"
#include "backend/ClaimCreditsRequest.h"
#include "backend/EmbeddedService.h"
#include "backend/ItemId.h"
#include "backend/OpenLootBoxRequest.h"
#include "backend/PlayFabManager.h"
#include "backend/PurchaseLootBoxRequest.h"
#include "backend/UnlockAbilityRequest.h"
#include "backend/UnlockShipRequest.h"
#include "cards/CardManager.h"
#include "cards/Deck.h"
#include "level/CardAutoplay.h"
#include "level/LevelManager.h"
#include "level/LevelSimulation.h"
#include "platform/core/Engine.h"
#include "platform/core/GameConfig.h"
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "profile/AccountManager.h"
#include "profile/AnalyticsManager.h"
#include "profile/DefaultsManager.h"
#include "profile/GlobalDataManager.h"
#include "profile/InventoryManager.h"
#include "profile/LootBoxManager.h"
#include "profile/PlayerShipManager.h"

namespace deckstar {

namespace {

using WallClock = std::chrono::steady_clock;

// Works on its own copy, so the caller's list keeps its order. Used for owned cards and ships,
// where order does not matter; decks are compared unsorted.
std::vector<std::string> Sorted(std::vector<std::string> ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
}

bool Contains(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

std::string Join(const std::vector<std::string>& ids) {
    std::string text;
    for (const std::string& id : ids) text += (text.empty() ? "" : ", ") + id;
    return text.empty() ? "none" : text;
}

std::string Number(long long value) { return std::to_string(value); }

}  // namespace

PlayerJourney::PlayerJourney(Options options) : options_(std::move(options)) {}

// Covers a journey destroyed while a launch is still open; after a finished Run the engine is
// already gone and EndLaunch returns at once.
PlayerJourney::~PlayerJourney() { EndLaunch(); }

// Records such as the inventory's sit in function statics that outlive an engine. Left in place,
// they could hand the second launch a manager, and its balance, from the first.
void PlayerJourney::ForgetProcessManagers() {
    PlayFabManager::ResetClassState();
    AccountManager::ResetClassState();
    CardManager::ResetClassState();
    DefaultsManager::ResetClassState();
    InventoryManager::ResetClassState();
    LootBoxManager::ResetClassState();
    PlayerShipManager::ResetClassState();
    GlobalDataManager::ResetClassState();
    AnalyticsManager::ResetClassState();
}

// Both launches use the same data folder, which is what lets the second one find the first one's
// player.
void PlayerJourney::Launch() {
    EngineOptions eo;
    eo.ContentDir = options_.ContentDir;
    eo.DataDir = options_.DataDir;
    eo.Seed = options_.Seed;
    eo.FixedDeltaTime = options_.DeltaTime;
    // Nothing is drawn: the journey is about what the service holds (as --until-end runs).
    engine_ = std::make_unique<Engine>(eo);
}

void PlayerJourney::EndLaunch() {
    if (!engine_) return;
    // The engine goes first, while the manager records and the service still exist for whatever
    // its objects do as they are torn down.
    engine_->Quit();
    engine_.reset();
    // What a process end would do: the events reach their file, the service closes its
    // database, and nothing recorded by this launch is seen by the next.
    ForgetProcessManagers();
    EmbeddedService::Stop();
}

// Reads the managers' local values, not the service, so the result is only meaningful once the hub
// has gone idle. Asking for a manager can also create it. Without a current deck, DeckCards stays
// empty.
PlayerJourney::State PlayerJourney::Snapshot() const {
    State state;
    InventoryManager* inventory = InventoryManager::Instance();
    state.Credits = inventory->Credits();
    state.PendingCredits = inventory->PendingCredits();
    state.LootBoxes = LootBoxManager::Instance()->UnopenedLootBoxes();
    CardManager* cards = CardManager::Instance();
    state.OwnedCards = cards->OwnedCardIds;
    if (const Deck* deck = cards->CurrentDeck.Get())
        for (const TemplateRef& card : deck->Cards) state.DeckCards.push_back(ItemId(card));
    PlayerShipManager* ships = PlayerShipManager::Instance();
    state.OwnedShips = ships->OwnedShipIds;
    state.SelectedShip = ships->CurrentShipId();
    state.PlayerId = PlayFabManager::Instance()->PlayFabId;
    return state;
}

// A request can be waiting, running or followed by direct reads, so the queue, the current request
// and the client's open calls must all be clear. Before the hub is initialized an empty queue
// would say nothing.
bool PlayerJourney::Idle() const {
    PlayFabManager* hub = PlayFabManager::Instance();
    return hub->IsInitialized() && !hub->CurrentRequest && hub->PendingRequests.empty() &&
           hub->Client().CallsInFlight() == 0;
}

// The limit is real time, not game time. The condition is tested before the clock, so one that
// already holds needs no frame, and one met by the last frame still counts. The short sleep keeps
// the wait from spinning the processor.
bool PlayerJourney::RunUntil(const std::function<bool()>& done) {
    const auto until = WallClock::now() + std::chrono::duration<double>(options_.ServiceWaitSeconds);
    while (!done()) {
        if (WallClock::now() > until) return false;
        engine_->Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Returns 1 for success, -1 for a refusal or failure and 0 when the time ran out. The handlers are
// connected before start runs, so an early answer is not missed, and they are disconnected on
// return, because they write to a local variable.
int PlayerJourney::RunRequest(PlayFabRequest& request, const std::function<void()>& start) {
    int outcome = 0;
    auto succeeded = request.OnRequestSucceeded.AddScoped([&] { outcome = 1; });
    auto failed = request.OnRequestFailed.AddScoped([&] { outcome = -1; });
    start();
    // Idle also covers the reads that follow the request (queued and direct ones).
    if (!RunUntil([&] { return outcome != 0 && Idle(); })) return 0;
    return outcome;
}

void PlayerJourney::Begin(const std::string& name) {
    current_ = Step{};
    current_.Name = name;
    // The later checks measure against this snapshot, so Begin has to come before the step's own
    // request and after any earning that precedes it.
    before_ = Snapshot();
}

// Only the first failure of a step sets the message; later ones do not overwrite it. The condition
// is returned so that callers can nest checks and skip those that make no sense after a failure.
bool PlayerJourney::Check(bool condition, const std::string& message) {
    if (!condition && current_.Ok) {
        current_.Ok = false;
        current_.Detail = message;
    }
    return condition;
}

void PlayerJourney::End(std::string detail) {
    // A failed step keeps the message from Check, which is why callers may pass an empty detail
    // when they leave early.
    if (current_.Ok) current_.Detail = std::move(detail);
    current_.After = Snapshot();
    result_.Steps.push_back(current_);
    if (!current_.Ok && result_.FailedStep.empty()) {
        result_.FailedStep = current_.Name;
        result_.Message = current_.Detail;
    }
    // Called last, when the step's state, detail and verdict are complete.
    if (options_.StepEnded) options_.StepEnded(current_);
}

PlayerJourney::Result PlayerJourney::Run() {
    result_ = Result{};
    using StepFn = void (PlayerJourney::*)();
    const StepFn steps[] = {&PlayerJourney::StepLogin,       &PlayerJourney::StepDefaults,
                            &PlayerJourney::StepMission,     &PlayerJourney::StepAward,
                            &PlayerJourney::StepClaim,       &PlayerJourney::StepUnlockCard,
                            &PlayerJourney::StepBuyLootBox,  &PlayerJourney::StepOpenLootBox,
                            &PlayerJourney::StepShip,        &PlayerJourney::StepSelectShip,
                            &PlayerJourney::StepSecondLaunch};
    // One call can add several entries to the result: StepShip can leave a refusal, an earning
    // step and the unlock. The failure test after each call therefore looks at the whole result,
    // not at a single step.
    for (StepFn step : steps) {
        (this->*step)();
        if (!result_.FailedStep.empty()) break;
    }
    EndLaunch();
    result_.Ok = result_.FailedStep.empty();
    return result_;
}

// --- First launch ---------------------------------------------------------------------------

std::string PlayerJourney::OpenFirstScene(bool& loggedIn) {
    // An empty return value means the scene could not be opened, and Check already has the reason.
    // A login that did not finish in time is told apart by loggedIn, with the scene name still
    // returned.
    loggedIn = false;
    std::string error;
    const std::string scene = GameConfig::FirstScene(options_.ContentDir, error);
    if (!Check(!scene.empty(), "no first scene: " + error)) return {};
    if (!Check(engine_->Scenes().SwitchNow(scene, &error), "scene " + scene + " could not be loaded: " + error))
        return {};
    // As at the game's launch: the account manager, then the hub, which logs in by itself; the
    // screens that show credits, loot boxes, ships, prices and cards ask for their managers.
    AccountManager::Instance();
    InventoryManager::Instance();
    LootBoxManager::Instance();
    PlayerShipManager::Instance();
    GlobalDataManager::Instance();
    CardManager::Instance();
    PlayFabManager* hub = PlayFabManager::Instance();
    // A balance of 0 looks the same whether it was read or not, so the event is what proves that
    // it arrived. It is connected before the first frame runs.
    bool balance = false;
    auto seen = hub->OnInventoryCreditsReceived.AddScoped([&](int32_t) { balance = true; });
    loggedIn = RunUntil([&] { return balance && Idle() && hub->DataCache.has_value(); });
    return scene;
}

void PlayerJourney::StepLogin() {
    Launch();
    // The step is opened by hand because Begin takes a snapshot, and that would create the
    // managers before the first scene is loaded.
    current_ = Step{};
    current_.Name = "launch, device login";
    bool done = false;
    const std::string scene = OpenFirstScene(done);
    if (scene.empty()) return End({});
    AccountManager* account = AccountManager::Instance();
    PlayFabManager* hub = PlayFabManager::Instance();
    // The user name is looked at only after a completed login; after a timeout an empty name would
    // prove nothing.
    if (Check(done, "no login, player data and balance within " + Number(static_cast<long long>(options_.ServiceWaitSeconds)) +
                        " s (is the backend reachable?)"))
        Check(account->Username().empty(), "a fresh data folder logged in with a user name, not by device");
    End("in " + scene + ", player " + hub->PlayFabId + " by device id");
}

void PlayerJourney::StepDefaults() {
    Begin("new-player defaults");
    const DefaultsManager* defaults = DefaultsManager::Instance();
    if (!Check(defaults != nullptr, "no DefaultsManager template")) return End({});
    std::vector<std::string> cards;
    for (const TemplateRef& card : defaults->OwnedCards) cards.push_back(ItemId(card));
    std::vector<std::string> deck;
    if (const Deck* first = defaults->DefaultDeck())
        for (const TemplateRef& card : first->Cards) deck.push_back(ItemId(card));
    // No request is made in this step: the snapshot from Begin is the state the login left, and it
    // is compared with the template directly.
    const State& now = before_;
    Check(now.Credits == defaults->StartingCredits,
          "balance " + Number(now.Credits) + ", the defaults start with " + Number(defaults->StartingCredits));
    // Cards are compared as a set, since the service may list them in another order. The deck
    // check that follows is strict about order.
    Check(Sorted(now.OwnedCards) == Sorted(cards),
          "owned cards " + Join(now.OwnedCards) + ", the defaults give " + Join(cards));
    Check(now.DeckCards == deck, "deck " + Join(now.DeckCards) + ", the defaults' deck is " + Join(deck));
    Check(now.OwnedShips == std::vector<std::string>{ItemId(TemplateRef(PlayerShipManager::DefaultShipPath))},
          "owned ships " + Join(now.OwnedShips) + ", a new player owns only the first ship");
    Check(now.PendingCredits == 0 && now.LootBoxes == 0, "a new player has pending credits or loot boxes");
    End(Number(defaults->StartingCredits) + " credits, " + Number(static_cast<long long>(cards.size())) +
        " cards, deck of " + Number(static_cast<long long>(deck.size())) + ", ship " + now.SelectedShip);
}

void PlayerJourney::StepMission() {
    Begin("mission Easy Short flown");
    if (!Check(SceneManager::Exists("GameScene"), "no level scene (content/scenes/GameScene.json)")) return End({});
    LevelManager::Mission mission;
    mission.Difficulty = LevelManager::LevelDifficulty::Easy;
    mission.Length = LevelManager::LevelLength::Short;
    // The award the level asks for at its end is watched from now on.
    AwardCreditsRequest& award = *PlayFabManager::Instance()->AwardCreditsRequest;
    // The outcome and its connections are members because the answer can arrive during the level
    // or only in StepAward. 0 stands for no answer yet.
    awardOutcome_ = 0;
    awardSucceeded_ = award.OnRequestSucceeded.AddScoped([this] { awardOutcome_ = 1; });
    awardFailed_ = award.OnRequestFailed.AddScoped([this] { awardOutcome_ = -1; });
    LevelSimulation::StartMission(mission);
    // As the simulator's --autoplay does: the run's figures and the card policy, kept across
    // scene changes (the level is loaded at the end of this frame).
    if (options_.Autoplay) LevelSimulation::TrackRun(true);
    LevelManager* level = LevelManager::Instance();
    // Kept for the steps to come: StepAward expects exactly this amount, and StepEarn repeats it
    // until a price is covered.
    missionReward_ = level->CurrentMission->Reward;
    // Only reports added after this point count, so an end reported before this mission is not
    // mistaken for its own.
    const size_t reportsBefore = level->Reports().size();
    auto ended = [&]() -> std::string {
        for (size_t i = reportsBefore; i < level->Reports().size(); ++i) {
            const std::string& name = level->Reports()[i].Name;
            if (name == "LevelComplete" || name == "LevelFailed") return name;
        }
        return {};
    };
    // The level plays at the fixed frame time as fast as the machine goes; the award it asks for
    // at its end is the next step's.
    const double started = engine_->GetClock().Now();
    // The cap on game time becomes a number of frames: 300 seconds at 0.25 seconds a frame would
    // be 1200 frames. The loop leaves earlier, as soon as an end is reported.
    const long long frames = static_cast<long long>(options_.LevelSecondsCap / options_.DeltaTime);
    bool entered = false;  // the level scene ran at all
    for (long long i = 0; i < frames && ended().empty(); ++i) {
        engine_->Step();
        // Once set it stays set, even if the active scene changes again before the loop ends.
        entered = entered || engine_->Scenes().ActiveName() == "GameScene";
    }
    const double seconds = engine_->GetClock().Now() - started;
    const std::string outcome = ended();
    // The search finds nothing when no card autoplay runs, and the text then says that the ship
    // flew alone.
    const CardAutoplay* autoplay = FindObjectOfType<CardAutoplay>();
    const std::string play = autoplay ? "card autoplay (" + Number(autoplay->Played()) + " cards played)"
                                      : std::string("the ship alone");
    char text[160];
    std::snprintf(text, sizeof text, "%s, completed in %.1f s of game time, reward %d",
                  play.c_str(), seconds, missionReward_);
    // This check comes before the one on the outcome: a level that never started never ended
    // either, and the first message is the one that is kept.
    Check(entered, "the level scene GameScene never started (see the log)");
    if (Check(!outcome.empty(), "the level did not end within " + Number(static_cast<long long>(options_.LevelSecondsCap)) +
                                    " s of game time"))
        Check(outcome == "LevelComplete", "the level failed after " + Number(static_cast<long long>(seconds)) +
                                              " s (" + play + ")");
    End(text);
}

void PlayerJourney::StepAward() {
    // No frame has run since the level's end was seen, so the snapshot is taken before this step
    // starts to wait. The comparison of pending credits below depends on that.
    Begin("mission reward awarded");
    PlayFabManager* hub = PlayFabManager::Instance();
    // The level queued "awardCredits" when it completed: wait for it and the data read after it.
    bool done = RunUntil([&] { return awardOutcome_ != 0 && Idle(); });
    // Assigning empty connections ends the watch, so the awards that StepEarn asks for later no
    // longer touch awardOutcome_.
    awardSucceeded_ = ScopedConnection();
    awardFailed_ = ScopedConnection();
    State now = Snapshot();
    // The chain goes from cause to effect, so the message names the earliest thing that went
    // wrong. With 0 pending before and a reward of 50, it expects 50 pending and the same balance,
    // because an award must not pay out before it is claimed.
    if (Check(done, "the level's award did not finish") && Check(awardOutcome_ == 1, "awardCredits failed") &&
        Check(now.PendingCredits == before_.PendingCredits + missionReward_,
              "pending credits " + Number(now.PendingCredits) + ", expected " + Number(before_.PendingCredits) + " + " +
                  Number(missionReward_)))
        Check(now.Credits == before_.Credits, "an award changed the balance");
    Check(hub->AwardCreditsRequest->NumCredits == missionReward_, "the award asked for another amount");
    // The player acknowledges the end screen and is back on the mission screen.
    LevelManager::Instance()->ReturnToMenu();
    // The scene changes while frames run, so the engine is stepped until the menu is active.
    Check(RunUntil([&] { return engine_->Scenes().ActiveName() == "MissionScreen"; }),
          "the end screen did not lead back to MissionScreen");
    End("+" + Number(missionReward_) + " pending; back on " + engine_->Scenes().ActiveName());
}

void PlayerJourney::StepClaim() {
    Begin("pending credits claimed");
    InventoryManager* inventory = InventoryManager::Instance();
    // The claim is sent even if this fails; the message from here then stands, whatever the later
    // checks find.
    Check(inventory->HasRewards(), "no rewards to claim");
    // The rewards panel claims after a rewarded video: here it counts as watched.
    int outcome = RunRequest(*PlayFabManager::Instance()->ClaimCreditsRequest, [inventory] { inventory->ClaimRewards(); });
    State now = Snapshot();
    // The claim has to move the whole pending amount: 200 with 50 pending becomes 250 with 0
    // pending.
    if (Check(outcome == 1, "claimCredits did not succeed"))
        Check(now.Credits == before_.Credits + before_.PendingCredits && now.PendingCredits == 0,
              "balance " + Number(now.Credits) + " pending " + Number(now.PendingCredits) + ", expected " +
                  Number(before_.Credits + before_.PendingCredits) + " and 0");
    End(Number(before_.Credits) + " + " + Number(before_.PendingCredits) + " (the rewarded video counted as watched)");
}

// Records a step of its own, with its own Begin and End. Callers run it before their Begin and
// must look at FailedStep afterwards, since it can fail without telling them otherwise.
void PlayerJourney::StepEarn(int32_t price, const std::string& forWhat) {
    Begin("earn for " + forWhat);
    PlayFabManager* hub = PlayFabManager::Instance();
    const int32_t missing = price - before_.Credits;
    // Rounds up to whole rewards: a price of 200 with a balance of 130 and a reward of 50 lacks
    // 70, and (70 + 49) / 50 gives 2 awards. It needs a reward above zero, and callers come here
    // only when the balance is below the price.
    const int32_t awards = (missing + missionReward_ - 1) / missionReward_;
    int succeeded = 0;
    // RunRequest waits for a single answer, so the repeated awards are counted here instead. A
    // failed award is not counted, and the wait then lasts until its time limit.
    auto counted = hub->AwardCreditsRequest->OnRequestSucceeded.AddScoped([&] { ++succeeded; });
    // The same request object queued again and again: each runs with the reward last set.
    for (int32_t i = 0; i < awards; ++i) InventoryManager::Instance()->RewardCredits(missionReward_);
    bool awarded = RunUntil([&] { return succeeded == awards && Idle(); });
    // Without all the awards there is no claim; the 0 passed on is never reported, because the
    // check on the awards fails first.
    int claimed = awarded ? RunRequest(*hub->ClaimCreditsRequest, [] { InventoryManager::Instance()->ClaimRewards(); }) : 0;
    State now = Snapshot();
    // Credits already pending are claimed along with the new ones, so they belong in the sum: 130
    // + 0 + 2 x 50 = 230.
    const int32_t expected = before_.Credits + before_.PendingCredits + awards * missionReward_;
    if (Check(awarded, Number(succeeded) + " of " + Number(awards) + " awards succeeded") &&
        Check(claimed == 1, "claimCredits did not succeed"))
        Check(now.Credits == expected && now.PendingCredits == 0,
              "balance " + Number(now.Credits) + ", expected " + Number(expected));
    End(Number(before_.Credits) + " + " + Number(awards) + " x " + Number(missionReward_) +
        " awarded and claimed (the mission's reward again, as for missions not flown here)");
}

void PlayerJourney::StepUnlockCard() {
    CardManager* cards = CardManager::Instance();
    // The first card in AllCards that is not owned is taken. It is chosen before Begin because
    // both the step's name and the earning step mention it.
    std::string id;
    for (const TemplateRef& card : cards->AllCards)
        if (!cards->IsCardOwned(card)) {
            id = ItemId(card);
            break;
        }
    const int32_t price = GlobalDataManager::Instance()->AbilityUnlockCost();
    if (!id.empty() && InventoryManager::Instance()->Credits() < price) {
        StepEarn(price, "card " + id);
        if (!result_.FailedStep.empty()) return;
    }
    // Begin follows the earning step, so before_ holds the raised balance and the price is
    // subtracted from the right amount.
    Begin("card " + (id.empty() ? std::string("?") : id) + " unlocked");
    if (!Check(!id.empty(), "every card is already owned")) return End({});
    PlayFabManager* hub = PlayFabManager::Instance();
    std::vector<std::string> unlocked;
    auto seen = hub->UnlockAbilityRequest->OnCardUnlocked.AddScoped([&](const std::string& card) { unlocked.push_back(card); });
    int outcome = RunRequest(*hub->UnlockAbilityRequest, [hub, id] { hub->UnlockAbility(id); });
    State now = Snapshot();
    if (Check(outcome == 1, "unlockAbility did not succeed")) {
        // Comparing whole lists also catches an event that fired twice or for another card.
        Check(unlocked == std::vector<std::string>{id}, "OnCardUnlocked fired with " + Join(unlocked));
        // Size and membership together show that exactly this one card was added.
        Check(now.OwnedCards.size() == before_.OwnedCards.size() + 1 && Contains(now.OwnedCards, id),
              "owned cards " + Join(now.OwnedCards));
        Check(now.Credits == before_.Credits - price,
              "balance " + Number(now.Credits) + ", expected " + Number(before_.Credits) + " - " + Number(price));
    }
    End(Number(before_.Credits) + " - " + Number(price));
}

void PlayerJourney::StepBuyLootBox() {
    // The price comes from the title data, not from the LootBoxCost field of LootBoxManager, which
    // the journey does not compare.
    const int32_t price = GlobalDataManager::Instance()->LootBoxCost();
    if (InventoryManager::Instance()->Credits() < price) {
        StepEarn(price, "a loot box");
        if (!result_.FailedStep.empty()) return;
    }
    Begin("loot box bought");
    int outcome = RunRequest(*PlayFabManager::Instance()->PurchaseLootBoxRequest,
                             [] { LootBoxManager::Instance()->PurchaseLootBox(); });
    State now = Snapshot();
    // Box and payment are checked together, so neither a free box nor a payment without a box
    // passes.
    if (Check(outcome == 1, "purchaseLootBox did not succeed"))
        Check(now.LootBoxes == before_.LootBoxes + 1 && now.Credits == before_.Credits - price,
              "loot boxes " + Number(now.LootBoxes) + " balance " + Number(now.Credits) + ", expected " +
                  Number(before_.LootBoxes + 1) + " and " + Number(before_.Credits - price));
    End(Number(before_.Credits) + " - " + Number(price));
}

void PlayerJourney::StepOpenLootBox() {
    // Relies on the box that StepBuyLootBox has just bought.
    Begin("loot box opened");
    PlayFabManager* hub = PlayFabManager::Instance();
    // The card is not known beforehand; the event tells which one it was, and the checks then work
    // from that id.
    std::vector<std::string> won;
    auto seen = hub->OpenLootBoxRequest->OnCardUnlocked.AddScoped([&](const std::string& card) { won.push_back(card); });
    int outcome = RunRequest(*hub->OpenLootBoxRequest, [] { LootBoxManager::Instance()->OpenLootBox(); });
    State now = Snapshot();
    if (Check(outcome == 1, "openLootBox did not succeed")) {
        Check(now.LootBoxes == before_.LootBoxes - 1, "loot boxes " + Number(now.LootBoxes));
        // The size is tested first because the nested check reads won[0].
        if (Check(won.size() == 1, "the box gave " + Number(static_cast<long long>(won.size())) + " cards"))
            Check(!Contains(before_.OwnedCards, won[0]) && Contains(now.OwnedCards, won[0]) &&
                      now.OwnedCards.size() == before_.OwnedCards.size() + 1,
                  "card " + won[0] + " was owned already or is not owned now");
        Check(now.Credits == before_.Credits, "opening a box changed the balance");
    }
    End("won card " + (won.empty() ? std::string("none") : won[0]));
}

void PlayerJourney::StepShip() {
    PlayerShipManager* ships = PlayerShipManager::Instance();
    // The id is kept in a member because StepSelectShip later selects the same ship.
    for (const TemplateRef& ship : ships->PlayerShips)
        if (!ships->IsOwned(ship)) {
            shipId_ = ItemId(ship);
            break;
        }
    PlayFabManager* hub = PlayFabManager::Instance();
    const int32_t price = GlobalDataManager::Instance()->InitialShipUnlockCost();
    // The refusal can only be tried while the balance is too low. With enough credits this whole
    // part is skipped and the result has no refused step.
    if (!shipId_.empty() && InventoryManager::Instance()->Credits() < price) {
        // Asked for before it is affordable: the service refuses and nothing changes.
        Begin("ship " + shipId_ + " refused (not affordable)");
        int outcome = RunRequest(*hub->UnlockShipRequest, [hub, this] { hub->UnlockShip(shipId_); });
        State now = Snapshot();
        // Requires -1 and not merely a missing success: 0 would mean that no complete answer came
        // in time, which does not show a refusal.
        Check(outcome == -1, "an unaffordable ship unlock did not fail");
        Check(now.Credits == before_.Credits && now.OwnedShips == before_.OwnedShips,
              "a refused unlock changed the balance or the ships");
        End("price " + Number(price) + " > balance " + Number(before_.Credits) + ": refused, nothing changed");
        if (!result_.FailedStep.empty()) return;
        StepEarn(price, "ship " + shipId_);
        if (!result_.FailedStep.empty()) return;
    }
    // Opened again after the refusal and the earning, so the price is taken off the balance as it
    // is now.
    Begin("ship " + (shipId_.empty() ? std::string("?") : shipId_) + " unlocked");
    if (!Check(!shipId_.empty(), "every ship is already owned")) return End({});
    std::vector<std::string> unlocked;
    auto seen = hub->UnlockShipRequest->OnShipUnlocked.AddScoped([&](const std::string& ship) { unlocked.push_back(ship); });
    int outcome = RunRequest(*hub->UnlockShipRequest, [hub, this] { hub->UnlockShip(shipId_); });
    State now = Snapshot();
    if (Check(outcome == 1, "unlockShip did not succeed")) {
        Check(unlocked == std::vector<std::string>{shipId_}, "OnShipUnlocked fired with " + Join(unlocked));
        Check(now.OwnedShips.size() == before_.OwnedShips.size() + 1 && Contains(now.OwnedShips, shipId_),
              "owned ships " + Join(now.OwnedShips));
        // The mark has to be there at this point, or the check in StepSelectShip that selecting
        // clears it would show nothing.
        Check(Contains(ships->NewShipIds, shipId_), "the unlocked ship is not marked new");
        Check(now.Credits == before_.Credits - price,
              "balance " + Number(now.Credits) + ", expected " + Number(before_.Credits) + " - " + Number(price));
    }
    End(Number(before_.Credits) + " - " + Number(price) + ", marked new");
}

void PlayerJourney::StepSelectShip() {
    Begin("ship " + shipId_ + " selected");
    PlayerShipManager* ships = PlayerShipManager::Instance();
    // Turns the stored id back into its template. The pointer leads into PlayerShips, so that list
    // must not change while the step uses it.
    const TemplateRef* ship = nullptr;
    for (const TemplateRef& candidate : ships->PlayerShips)
        if (ItemId(candidate) == shipId_) ship = &candidate;
    if (!Check(ship != nullptr, "no ship template " + shipId_)) return End({});
    ships->SelectCurrentShip(*ship);
    // No particular request is watched here; the hub falling idle stands for the finished save.
    Check(RunUntil([this] { return Idle(); }), "the selection was not saved");
    Check(ships->CurrentShipId() == shipId_, "current ship " + ships->CurrentShipId());
    Check(!ships->IsNew(*ship), "the selected ship is still marked new");
    // Taken after the save and as the last act of the first launch, this is what the second launch
    // has to reproduce.
    endOfFirstLaunch_ = Snapshot();
    End("saved; no longer new");
}

// --- Second launch --------------------------------------------------------------------------

void PlayerJourney::StepSecondLaunch() {
    // Ends the first launch completely and starts a second in the same process, so that what the
    // managers show afterwards comes from the data folder and the service, not from memory.
    const State expected = endOfFirstLaunch_;
    EndLaunch();
    Launch();
    // Opened without Begin for the same reason as in StepLogin: a snapshot would ask for managers
    // before there is a scene.
    current_ = Step{};
    current_.Name = "second launch";
    bool done = false;
    if (OpenFirstScene(done).empty()) return End({});
    // Taken even after a timeout, since the closing text uses it; the comparisons below run only
    // when the login was complete.
    State now = Snapshot();
    if (Check(done, "no login, player data and balance on the second launch")) {
        // Checked first, because with another player every later difference would merely follow
        // from that.
        Check(now.PlayerId == expected.PlayerId, "logged in as " + now.PlayerId + ", not " + expected.PlayerId);
        Check(now.Credits == expected.Credits && now.PendingCredits == expected.PendingCredits,
              "balance " + Number(now.Credits) + " pending " + Number(now.PendingCredits) + ", was " +
                  Number(expected.Credits) + " and " + Number(expected.PendingCredits));
        Check(Sorted(now.OwnedCards) == Sorted(expected.OwnedCards), "owned cards " + Join(now.OwnedCards) +
                                                                         ", was " + Join(expected.OwnedCards));
        Check(Sorted(now.OwnedShips) == Sorted(expected.OwnedShips), "owned ships " + Join(now.OwnedShips) +
                                                                         ", was " + Join(expected.OwnedShips));
        // Compared in order, unlike the owned cards and ships: a deck that comes back rearranged
        // counts as changed.
        Check(now.DeckCards == expected.DeckCards, "deck " + Join(now.DeckCards) + ", was " + Join(expected.DeckCards));
        Check(now.LootBoxes == expected.LootBoxes, "loot boxes " + Number(now.LootBoxes));
        Check(now.SelectedShip == expected.SelectedShip, "selected ship " + now.SelectedShip + ", was " + expected.SelectedShip);
    }
    End("player " + now.PlayerId + " again; everything as it was, ship " + now.SelectedShip);
}

// --- Printing -------------------------------------------------------------------------------

std::string PlayerJourney::HeaderLine() {
    char text[160];
    // The column widths must match those in FormatStep, or the headings no longer stand above
    // their values.
    std::snprintf(text, sizeof text, "%-4s %-40s %7s %7s %5s %5s %5s  %s", "", "step", "credits", "pending", "cards",
                  "ships", "boxes", "what happened");
    return text;
}

std::string PlayerJourney::FormatStep(const Step& step) {
    char text[160];
    std::snprintf(text, sizeof text, "%-4s %-40s %7d %7d %5zu %5zu %5d  ", step.Ok ? "ok" : "FAIL", step.Name.c_str(),
                  step.After.Credits, step.After.PendingCredits, step.After.OwnedCards.size(),
                  step.After.OwnedShips.size(), step.After.LootBoxes);
    // The detail is appended outside the fixed buffer, so a long list of cards is not cut off;
    // only the columns before it are limited to 159 characters.
    return text + step.Detail;
}

}  // namespace deckstar
