#pragma once

#include <cstdint>

#include "weapons/SimpleGun.h"

namespace deckstar {

// A volley of shots VolleyCooldown apart each time the cooldown is over; the cooldown to the
// next volley counts from the volley's last shot.
class MultiShotGun : public SimpleGun {
    DECKSTAR_COMPONENT(MultiShotGun, SimpleGun)

    int32_t ShotsInVolley = 2;
    int32_t RemaingingShotsInVolley = 2;
    float VolleyCooldown = 0.1f;
    float LastVolleyTime = 0.0f;
    float VolleyStartTime = 0.0f;
    bool InVolley = false;

    void Update() override;
    void Fire() override;
    void FireVolleyShot();
};

}  // namespace deckstar
