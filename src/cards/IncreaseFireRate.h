#pragma once

#include "cards/DurationAbility.h"
#include "platform/core/Ref.h"

namespace deckstar {

class FireRateEffect;
class PlayerShip;

// For Duration seconds every gun of the player's ship fires RateIncrease times as often.
class IncreaseFireRate : public DurationAbility {
    DECKSTAR_COMPONENT(IncreaseFireRate, DurationAbility)
public:
    float RateIncrease = 3.5f;

    bool Activate() override;
    void Deactivate() override;
    void Start() override;

private:
    Ref<FireRateEffect> effect_;
};

}  // namespace deckstar
