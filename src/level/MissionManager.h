/*
 * Holds nine reward amounts as settings and a lookup that writes the matching one into a mission.
 */
#pragma once

#include <cstdint>

#include "level/LevelManager.h"
#include "platform/core/Component.h"

namespace deckstar {

// The process-wide reward table: credits per difficulty and length.
class MissionManager : public Component {
    DECKSTAR_COMPONENT(MissionManager, Component)

    int32_t EasyShort = 100;
    int32_t EasyMedium = 100;
    int32_t EasyLong = 100;
    int32_t RegularShort = 100;
    int32_t RegularMedium = 100;
    int32_t RegularLong = 100;
    int32_t HardShort = 100;
    int32_t HardMedium = 100;
    int32_t HardLong = 100;

    static MissionManager* Instance();

    // Overwrites mission.Reward and nothing else; difficulty and length must be set before the
    // call.
    void GenerateRewardCredits(LevelManager::Mission& mission) const;

    void Start() override;
    void OnDestroy() override;
};

}  // namespace deckstar
