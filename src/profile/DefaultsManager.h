#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TemplateRef.h"

namespace deckstar {

class Deck;

// What a brand-new player starts with: the default cards, the first deck (a Deck on the same
// object) and the starting balance. Configured on the "DefaultsManager" template.
class DefaultsManager : public Component {
    DECKSTAR_COMPONENT(DefaultsManager, Component)
public:
    static constexpr const char* TemplatePath = "DefaultsManager";

    std::vector<TemplateRef> OwnedCards;
    int32_t StartingCredits = 0;

    // The holder on the loaded "DefaultsManager" template, loaded once.
    static DefaultsManager* Instance();
    static void ResetClassState();

    // The Deck component on the defaults object, if it has one.
    const Deck* DefaultDeck() const;
    // Gives a player without stored data the default cards, balance and first deck.
    void SetDefaults();

    void Start() override;
};

}  // namespace deckstar
