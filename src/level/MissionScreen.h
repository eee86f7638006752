#pragma once

#include <memory>
#include <vector>

#include "level/LevelManager.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace deckstar {

class RandomSource;

// The mission screen's controller: draws one offer per active offer panel, the first always
// Easy and Short, and holds the colours that mark difficulty and length.
class MissionScreen : public Component {
    DECKSTAR_COMPONENT(MissionScreen, Component)

    using MissionPtr = std::shared_ptr<LevelManager::Mission>;

    Ref<GameObject> MissionUI;
    // The menu overlay; the mission list is hidden while it is open (its object active).
    Ref<GameObject> MenuOverlay;
    static constexpr Color DefaultEasy = Color(0, 1, 0, 1);
    static constexpr Color DefaultRegular = Color(1, 235.0f / 255.0f, 4.0f / 255.0f, 1);
    static constexpr Color DefaultHard = Color(1, 0, 0, 1);
    Color Easy = DefaultEasy;
    Color Regular = DefaultRegular;
    Color Hard = DefaultHard;

    static MissionScreen* Instance();

    void GenerateRewardCredits(LevelManager::Mission& mission) const;
    // One more offer that fits the existing ones.
    MissionPtr GetMission(const std::vector<MissionPtr>& missions);
    // Where the draws come from; nullptr restores the engine's random source.
    void SetRandomSource(RandomSource* source) { random_ = source; }

    // Regular marks Regular and Medium, Hard marks Hard and Long, Easy everything else. The
    // running screen's colours, or the defaults when no screen runs.
    static Color ColorOf(LevelManager::LevelDifficulty difficulty);
    static Color ColorOf(LevelManager::LevelLength length);

    void Start() override;
    void Update() override;

private:
    RandomSource* random_ = nullptr;
};

}  // namespace deckstar
