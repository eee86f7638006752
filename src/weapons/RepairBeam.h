#pragma once

#include "weapons/LaserBeam.h"

namespace deckstar {

// A beam that repairs the units it touches at Power per second; projectiles are left alone.
class RepairBeam : public LaserBeam {
    DECKSTAR_COMPONENT(RepairBeam, LaserBeam)

    void TickDamage(GameObject* target) override;
};

}  // namespace deckstar
