#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cards/Deck.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TemplateRef.h"
#include "platform/util/Event.h"

namespace deckstar {

struct InventoryData;
class Card;

// The player's cards: owned and new card identifiers and the decks, taken from the player data
// the backend hub publishes and saved back through the hub after every local change.
class CardManager : public Component {
    DECKSTAR_COMPONENT(CardManager, Component)
public:
    Event<const TemplateRef&> CardUnsetAsNew;
    std::vector<TemplateRef> AllCards;
    // Live copies of the current deck's cards in the current scene, rebuilt on every scene load.
    std::vector<Ref<Card>> AvailableCardInstances;
    std::vector<std::string> OwnedCardIds;
    std::vector<std::string> NewCardIds;
    int NumDecks = 1;
    int NumDeckCards = 6;
    float AbilityActivationTime = 1.0f;  // fade time of a card slot
    std::optional<std::string> CardData;  // the "CardData" text catalogue
    std::vector<Ref<Deck>> Decks;
    Ref<Deck> CurrentDeck;
    bool HasDetached = false;

    // Template whose CardManager lists the catalogue (AllCards) of a manager made on first use.
    static constexpr const char* CatalogueTemplatePath = "CardManager";

    static CardManager* Instance();
    static bool InstanceDestroyed();
    static void ResetClassState();

    // Position of CurrentDeck in Decks; -1 when it is not there.
    int CurrentDeckIndex() const;
    int NumUnownedCards() const;
    bool AllCardsOwned() const;
    bool IsCardOwned(const TemplateRef& card) const;
    bool IsCardNew(const TemplateRef& card) const;

    void UnsetCardAsNew(const TemplateRef& card);
    bool AddCardToDeck(const TemplateRef& card, Deck& deck);
    bool RemoveCardFromDeck(const TemplateRef& card, Deck& deck);
    void CreateInitialDeck();
    void OnInventoryUpdated(const InventoryData& data);
    void OnCardUnlocked(const std::string& cardId);
    // Titles and descriptions of the catalogue templates from CardData; problems are warnings.
    void PopulateCardData();
    // Destroys the live copies and makes fresh ones of the current deck in the current scene.
    void PopulateCurrentDeck();
    void OnSceneLoaded(const std::string& scene);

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
