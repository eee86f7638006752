#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace deckstar {

class Card;

// Development aid: plays the listed catalogue cards one after another, as taps would, so a
// recorded or screenshot run of the level shows each ability at work. A card dealt into the
// card bar is played through its slot (energy, fade-out, active-effects panel); any other card
// is played from a fresh copy of its template. Before a RestoreShield the ship's shield is
// taken down, so the restore can be seen. Each play is written to the information log.
class CardRehearsal : public Component {
    DECKSTAR_COMPONENT(CardRehearsal, Component)
public:
    std::vector<std::string> Cards;  // catalogue names, in playing order
    float StartDelay = 2.0f;         // seconds of game clock before the first card
    float Interval = 3.0f;           // seconds between two cards

    void Start() override;
    void Update() override;

private:
    bool PlayDealt(const std::string& id);
    void PlayCopy(Card& card);

    float startTime_ = 0.0f;
    size_t next_ = 0;
    Ref<Card> pending_;  // a copy made last frame, played once it has started
};

}  // namespace deckstar
