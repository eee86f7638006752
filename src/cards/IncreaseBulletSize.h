#pragma once

#include <cstdint>

#include "cards/DurationAbility.h"
#include "platform/core/Ref.h"

namespace deckstar {

class BulletDurabilityEffect;
class BulletPowerEffect;
class BulletSizeEffect;

// For Duration seconds the projectiles the ship's guns make are SizeIncrease times as large,
// PowerIncrease times as strong (rounded down) and DurabilityIncrease tougher.
class IncreaseBulletSize : public DurationAbility {
    DECKSTAR_COMPONENT(IncreaseBulletSize, DurationAbility)
public:
    float SizeIncrease = 3.5f;
    float PowerIncrease = 5.0f;
    int32_t DurabilityIncrease = 5;

    bool Activate() override;
    void Deactivate() override;
    void Start() override;

private:
    Ref<BulletSizeEffect> size_;
    Ref<BulletPowerEffect> power_;
    Ref<BulletDurabilityEffect> durability_;
};

}  // namespace deckstar
