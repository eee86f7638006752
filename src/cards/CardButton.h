#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/util/Event.h"

namespace deckstar {

class Button;
class Card;
class Image;

// The tap target of one card slot: shows the card's icon and plays the card when tapped and
// affordable.
class CardButton : public Component {
    DECKSTAR_COMPONENT(CardButton, Component)
public:
    Ref<Image> CooldownImage;  // fill shows the fade-in progress
    Event<> OnActivationError;

    ::deckstar::Card* Card() const { return card_.Get(); }
    void SetCard(::deckstar::Card* card);
    void OnClicked();

    // The button and its picture on this object.
    ::deckstar::Button* GetButton() const;
    Image* GetImage() const;

    void Start() override;
    void OnDestroy() override;

private:
    Ref<::deckstar::Card> card_;
    Ref<::deckstar::Button> bound_;
};

}  // namespace deckstar
