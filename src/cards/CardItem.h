#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace deckstar {

class CardButton;
class EnergyManager;
class Image;

// The widget around one card button: covers the share of the card's cost still missing and
// flashes an error image when a tap fails.
class CardItem : public Component {
    DECKSTAR_COMPONENT(CardItem, Component)
public:
    Ref<Image> ActivateError;
    Ref<Image> EnergyCooldown;
    Ref<CardButton> Button;

    void OnActivationError();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Ref<EnergyManager> energyManager;
    Ref<CardButton> bound_;
};

}  // namespace deckstar
