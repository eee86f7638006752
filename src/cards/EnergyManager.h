#pragma once

#include "platform/core/Component.h"

namespace deckstar {

// The level's energy pool: full from the first frame, refilled at RechargeRate per second up
// to MaxEnergy, spent by played cards.
class EnergyManager : public Component {
    DECKSTAR_COMPONENT(EnergyManager, Component)
public:
    int MaxEnergy = 10;
    float RechargeRate = 1.0f;

    float Energy() const { return energy_; }
    void SetEnergy(float energy) { energy_ = energy; }
    // Callers check first; overspending is logged and still applied.
    void SpendEnergy(int amount);

    void Start() override;
    void Update() override;

private:
    float energy_ = 0.0f;
};

}  // namespace deckstar
