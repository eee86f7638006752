#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/util/ScopedConnection.h"

namespace deckstar {

class Engine;
class PlayFabRequest;

// A whole player journey, headless, against the backend the shared settings name (the embedded
// local service by default) with one data folder: a first launch that logs in by device and
// gets the new player's defaults, an Easy Short mission flown to its end and its reward
// awarded, the pending credits claimed (the rewarded video counted as watched), a card
// unlocked, a loot box bought and opened, a ship unlocked and selected, and a second launch (a
// new engine, a restarted embedded service, every process-wide manager forgotten) that logs in
// again and must find the same state. Every step checks what the service returned against the
// step before it; the first step that did not do what it should ends the journey.
//
// Prices come from the title data. When the balance does not cover a price, an "earn" step
// awards the flown mission's reward again (as further missions of the same kind would, without
// flying them) and claims it, until it does; the ship is first asked for while it is not
// affordable, which the service must refuse without changing anything.
class PlayerJourney {
public:
    // What the player sees after a step, as the client holds it.
    struct State {
        int32_t Credits = 0;
        int32_t PendingCredits = 0;
        int32_t LootBoxes = 0;
        std::vector<std::string> OwnedCards;
        std::vector<std::string> OwnedShips;
        std::vector<std::string> DeckCards;
        std::string SelectedShip;
        std::string PlayerId;
    };

    struct Step {
        std::string Name;
        bool Ok = true;
        std::string Detail;   // what happened (or, when not Ok, what was wrong)
        State After;
    };

    struct Options {
        std::string ContentDir;
        std::string DataDir;  // the player's data folder (the embedded service keeps its database here)
        std::optional<uint64_t> Seed;
        double DeltaTime = 1.0 / 60.0;
        double LevelSecondsCap = 1800.0;   // game seconds the mission may take
        double ServiceWaitSeconds = 30.0;  // real seconds one service step may take
        // The dealt cards are played by the simulator's card policy (CardAutoplay) while the
        // mission is flown; otherwise the ship flies alone.
        bool Autoplay = true;
        // Called with each step as soon as it has ended (printing as it goes).
        std::function<void(const Step&)> StepEnded;
    };

    struct Result {
        bool Ok = false;
        std::vector<Step> Steps;
        std::string FailedStep;  // empty when Ok
        std::string Message;     // why it failed
    };

    explicit PlayerJourney(Options options);
    ~PlayerJourney();
    PlayerJourney(const PlayerJourney&) = delete;
    PlayerJourney& operator=(const PlayerJourney&) = delete;

    Result Run();

    // The table's header and one line per step: step, credits, pending, cards, ships, loot
    // boxes, then what happened.
    static std::string HeaderLine();
    static std::string FormatStep(const Step& step);

    // Forgets the class-wide record of every process-wide manager of the backend, the profile
    // and the cards, as a new process would start (a second launch in the same process).
    static void ForgetProcessManagers();

private:
    void Launch();
    void EndLaunch();
    State Snapshot() const;

    // Steps the engine, sleeping a little between frames, until done is true or the real-time
    // limit has passed; false on time-out.
    bool RunUntil(const std::function<bool()>& done);
    // Switches to the game's first scene and starts the managers as the game's launch does, then
    // runs until the login's player data and balance are in (loggedIn). Returns the scene, or an
    // empty name when there is none or it could not be loaded (reported as the step's failure).
    std::string OpenFirstScene(bool& loggedIn);
    bool Idle() const;
    // Runs one queued economy request to its end; 1 succeeded, -1 failed, 0 timed out.
    int RunRequest(PlayFabRequest& request, const std::function<void()>& start);

    void Begin(const std::string& name);
    // Records a failed check on the running step; returns the condition.
    bool Check(bool condition, const std::string& message);
    void End(std::string detail);

    void StepLogin();
    void StepDefaults();
    void StepMission();
    void StepAward();
    void StepClaim();
    void StepEarn(int32_t price, const std::string& forWhat);
    void StepUnlockCard();
    void StepBuyLootBox();
    void StepOpenLootBox();
    void StepShip();
    void StepSelectShip();
    void StepSecondLaunch();

    Options options_;
    std::unique_ptr<Engine> engine_;
    Result result_;
    Step current_;
    State before_;
    int32_t missionReward_ = 0;
    int awardOutcome_ = 0;  // of the award the completed level asked for: 1 succeeded, -1 failed
    ScopedConnection awardSucceeded_, awardFailed_;
    std::string shipId_;
    State endOfFirstLaunch_;
};

}  // namespace deckstar
