#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace deckstar {

class Card;
class Image;

// One square of the active-effects column: the played card's icon with an overlay that
// empties over the ability's duration.
class ActiveEffectPanel : public Component {
    DECKSTAR_COMPONENT(ActiveEffectPanel, Component)
public:
    Ref<Image> CooldownOverlay;

    ::deckstar::Card* Card() const { return card_.Get(); }
    void SetCard(::deckstar::Card* card) { card_ = card; }

    void Update() override;

private:
    Ref<::deckstar::Card> card_;
};

}  // namespace deckstar
