#pragma once

#include <string>
#include <vector>

#include "cards/Deck.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TemplateRef.h"
#include "platform/util/Event.h"

namespace deckstar {

struct InventoryData;

// The player's cards: owned and new card identifiers and the decks, taken from the player data
// the backend hub publishes and saved back through the hub after every local change.
class CardManager : public Component {
    DECKSTAR_COMPONENT(CardManager, Component)
public:
    Event<const TemplateRef&> CardUnsetAsNew;
    std::vector<TemplateRef> AllCards;
    std::vector<std::string> OwnedCardIds;
    std::vector<std::string> NewCardIds;
    int NumDeckCards = 6;
    std::vector<Ref<Deck>> Decks;
    Ref<Deck> CurrentDeck;
    bool HasDetached = false;

    static CardManager* Instance();
    static bool InstanceDestroyed();
    static void ResetClassState();

    // Position of CurrentDeck in Decks; -1 when it is not there.
    int CurrentDeckIndex() const;
    bool IsCardOwned(const TemplateRef& card) const;
    bool IsCardNew(const TemplateRef& card) const;

    void UnsetCardAsNew(const TemplateRef& card);
    bool AddCardToDeck(const TemplateRef& card, Deck& deck);
    bool RemoveCardFromDeck(const TemplateRef& card, Deck& deck);
    void CreateInitialDeck();
    void OnInventoryUpdated(const InventoryData& data);
    void OnCardUnlocked(const std::string& cardId);

    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    void PopulateDecks(const InventoryData& data);
    void ClearDecks();
    Deck* AddDeck();
    const TemplateRef* FindCardIgnoringCase(const std::string& id) const;
    void Detach();
    void Save();
};

}  // namespace deckstar
