#pragma once

#include "weapons/MultiShotGun.h"

namespace deckstar {

// A volley that sweeps across Arc degrees, from 180 + Arc/2 down to 180 - Arc/2 relative to
// the gun's parent.
class MachineGun : public MultiShotGun {
    DECKSTAR_COMPONENT(MachineGun, MultiShotGun)

    float Arc = 30.0f;
    float CurrentAngle = 0.0f;

    void Update() override;
    void Fire() override;
};

}  // namespace deckstar
