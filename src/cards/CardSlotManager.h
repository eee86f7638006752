#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/util/ValueTween.h"

namespace deckstar {

class Card;
class CardButton;
class CardPanel;

// One slot of the card bar: deals a card into its button, fades it in, and after the card
// was played fades it out and deals the next one in the same frame.
class CardSlotManager : public Component {
    DECKSTAR_COMPONENT(CardSlotManager, Component)
public:
    enum class ActivationState { Activating = 0, Deactivating = 1, Activated = 2, Deactivated = 3 };

    Ref<CardButton> Button;
    Ref<::deckstar::Card> UsedCard;
    FloatTween FadeTween;
    ActivationState State = ActivationState::Deactivated;

    // The card the button shows, or none.
    ::deckstar::Card* Card() const;
    void Bind(CardButton* button, CardPanel* panel);

    void Update() override;
    void OnDestroy() override;

private:
    void PutCard(::deckstar::Card* card);
    void OnCardPlayed(::deckstar::Card* card);
    void SetIconOpacity();
    void Detach();

    Ref<CardPanel> panel_;
    Ref<::deckstar::Card> listening_;  // the card whose OnActivated this slot listens to
};

}  // namespace deckstar
