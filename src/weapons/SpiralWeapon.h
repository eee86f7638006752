#pragma once

#include "weapons/SimpleGun.h"

namespace deckstar {

// A gun for spiral volleys; on an enemy it always aims at the player's ship.
class SpiralWeapon : public SimpleGun {
    DECKSTAR_COMPONENT(SpiralWeapon, SimpleGun)

    void Update() override;
};

}  // namespace deckstar
