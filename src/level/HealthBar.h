#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace deckstar {

class Image;
class PlayerShip;

// The player's hull and shield bars, refreshed every frame; both empty without a ship.
class HealthBar : public Component {
    DECKSTAR_COMPONENT(HealthBar, Component)

    Ref<PlayerShip> Player;
    Ref<Image> HealthPanel;
    Ref<Image> ShieldPanel;

    void Update() override;
};

}  // namespace deckstar
