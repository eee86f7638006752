#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/sim/ReportSource.h"

namespace deckstar {

class PlayerShip;

// The figures of one headless level run for the simulator's report: the player's ship at the
// end ("player" {hull, shield, alive}), the hits both ways ("damage", from HitTally), the
// projectiles launched by gun kind ("shots", from ShotTally) and the most projectiles alive at
// once ("projectiles"). Placed on an object that survives scene changes before the level
// loads; it samples the level after every frame's updates.
class LevelRunStats : public Component, public ReportSource {
    DECKSTAR_COMPONENT(LevelRunStats, Component)
public:
    // The run's counts start here: the process-wide tallies are cleared.
    void Awake() override;
    void LateUpdate() override;
    void WriteReport(nlohmann::json& report) const override;

    int32_t PeakProjectiles() const { return peakProjectiles_; }

private:
    Ref<PlayerShip> ship_;
    bool shipSeen_ = false;
    int32_t peakProjectiles_ = 0;
};

}  // namespace deckstar
