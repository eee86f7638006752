#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace deckstar {

class EndMissionManager;
class EnemyManager;

// Knows which mission is flown and moves the player into a level and out of it again.
// One per process; it survives scene changes together with its EndMissionManager.
class LevelManager : public Component {
    DECKSTAR_COMPONENT(LevelManager, Component)

    enum class LevelLength : int32_t { Short = 0, Medium = 1, Long = 2, NumLengths = 3 };
    enum class LevelDifficulty : int32_t { Easy = 0, Regular = 1, Hard = 2, NumDifficulties = 3 };
    enum class LevelRegion : int32_t { Energy = 0, Mechanical = 1, NumRegions = 2 };

    // One mission offer. Shared by reference: the level manager keeps the very object the
    // mission screen made.
    struct Mission {
        LevelDifficulty Difficulty = LevelDifficulty::Easy;
        LevelLength Length = LevelLength::Short;
        int32_t Reward = 100;
    };

    // A level report made by the lifecycle, in the order made.
    struct LevelReport {
        std::string Name;  // "LevelStarted", "LevelComplete", "LevelFailed", "LevelSkip"
        LevelLength Length;
        LevelDifficulty Difficulty;
    };

    std::shared_ptr<Mission> CurrentMission = std::make_shared<Mission>();

    LevelLength Length() const { return CurrentMission->Length; }
    void SetLength(LevelLength length) { CurrentMission->Length = length; }
    LevelDifficulty Difficulty() const { return CurrentMission->Difficulty; }
    void SetDifficulty(LevelDifficulty difficulty) { CurrentMission->Difficulty = difficulty; }
    // The EndMissionManager on this object, added when missing.
    deckstar::EndMissionManager* EndMissionManager();

    // The registered level manager, created on demand with a Regular, Short mission.
    static LevelManager* Instance();

    void LoadGameLevel(std::shared_ptr<Mission> mission);
    void FailLevel();
    void CompleteLevel();
    void ReturnToMenu();

    const std::vector<LevelReport>& Reports() const { return reports_; }
    // Credits the completed levels asked the inventory for, in order.
    const std::vector<int32_t>& RewardsRequested() const { return rewardsRequested_; }

    static std::string NameOf(LevelLength length);
    static std::string NameOf(LevelDifficulty difficulty);

    void Start() override;
    void OnDestroy() override;

private:
    void Report(const char* name);
    // The first end of a level counts: a level that failed is not completed afterwards, nor
    // the other way round. A level is identified by its scene's wave runner.
    bool EndCurrentLevel();

    std::vector<LevelReport> reports_;
    std::vector<int32_t> rewardsRequested_;
    Ref<EnemyManager> endedLevel_;
};

}  // namespace deckstar
