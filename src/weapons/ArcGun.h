#pragma once

#include <cstdint>

#include "weapons/SimpleGun.h"

namespace deckstar {

// NumRounds projectiles at once, fanned evenly across ArcAngle degrees around the facing.
class ArcGun : public SimpleGun {
    DECKSTAR_COMPONENT(ArcGun, SimpleGun)

    int32_t NumRounds = 5;
    float ArcAngle = 30.0f;

    void Fire() override;
};

}  // namespace deckstar
