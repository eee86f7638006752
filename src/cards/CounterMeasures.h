#pragma once

#include <cstdint>

#include "cards/Ability.h"
#include "platform/core/Ref.h"
#include "platform/core/TemplateRef.h"
#include "platform/util/ValueTween.h"

namespace deckstar {

class Bullet;
class PlayerShip;

// A flare that flies LaunchRange ahead of the ship over LaunchTime, bursts, and has the card's
// gun shoot at up to NumShots enemy projectiles nearest to the burst.
class CounterMeasures : public Ability {
    DECKSTAR_COMPONENT(CounterMeasures, Ability)
public:
    enum class ActiveState { None = 0, Launching = 1, Done = 2 };

    TemplateRef Projectile;
    TemplateRef Launch;
    TemplateRef FailLaunch;
    int32_t NumShots = 3;
    float LaunchTime = 0.3f;
    float LaunchRange = 100.0f;
    int32_t Range = 0;       // not used by the behaviour
    TemplateRef Bullet;      // not used by the behaviour
    Ref<GameObject> Instance;
    ActiveState State = ActiveState::None;
    Vector3Tween LaunchTween;
    Ref<PlayerShip> Player;

    bool Activate() override;
    void Update() override;

private:
    void Burst(const Vector3& at);
};

}  // namespace deckstar
