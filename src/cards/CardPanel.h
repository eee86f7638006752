#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace deckstar {

class Card;
class CardButton;
class CardSlotManager;

// The card bar of the level: four slots dealt from the live copies of the current deck, never
// showing the same copy twice at once.
class CardPanel : public Component {
    DECKSTAR_COMPONENT(CardPanel, Component)
public:
    static constexpr int NumSlots = 4;

    std::vector<Ref<CardButton>> CardButtons;
    std::vector<Ref<CardSlotManager>> SlotManagers;
    std::vector<Ref<Card>> ShownCards;

    // A random undealt live copy (not usedCard unless it is the only one), now shown; or none.
    Card* GetNextAvailableCard(Card* usedCard);
    void ShowCard(Card* card);
    void RemoveCard(Card* card);

    // The card dealt into slot index (0 to 3), or none.
    Card* CardInSlot(int index) const;
    // Taps slot index as the player would (keys 1 to 4 do the same); true when its card was
    // played. An empty slot, a button that is not interactable (fading in or out) or a refused
    // card gives false.
    bool PlaySlot(int index);

    void Start() override;
    void Update() override;
};

}  // namespace deckstar
