#pragma once

#include "cards/Ability.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/util/ValueTween.h"

namespace deckstar {

class PlayerShip;

// Fades the player's ship out, moves it to the teleport point farthest from it and fades it
// back in. Refused without a ship or without any teleport point.
class TeleportShip : public Ability {
    DECKSTAR_COMPONENT(TeleportShip, Ability)
public:
    enum class ActiveState { Off = 0, FadingOut = 1, FadingIn = 2 };
    static constexpr const char* ThresholdProperty = "_Threshold";

    float TransitionTime = 0.25f;
    ActiveState State = ActiveState::Off;
    FloatTween FadeTween;
    Vector3 TeleportLocation;
    Ref<PlayerShip> Player;

    bool Activate() override;
    void Update() override;

private:
    void FadeStep();
};

}  // namespace deckstar
