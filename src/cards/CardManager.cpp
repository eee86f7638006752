#include "cards/CardManager.h"

#include <algorithm>
#include <cctype>

#include "backend/InventoryData.h"
#include "backend/ItemId.h"
#include "backend/ManagerRecord.h"
#include "backend/PlayFabManager.h"
#include "platform/core/TypeInfo.h"
#include "profile/DefaultsManager.h"

namespace deckstar {

DECKSTAR_REGISTER(CardManager, DECKSTAR_FIELD(AllCards), DECKSTAR_FIELD(NumDeckCards))

namespace {

ManagerRecord<CardManager>& Record() {
    static ManagerRecord<CardManager> record;
    return record;
}

bool Contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

CardManager* CardManager::Instance() {
    if (CardManager* existing = Record().Get()) return existing;
    CardManager* made = Record().GetOrCreate("CardManager");
    made->AllCards = DefaultsManager::Instance()->OwnedCards;
    made->CreateInitialDeck();
    return made;
}

bool CardManager::InstanceDestroyed() { return Record().Destroyed(); }

void CardManager::ResetClassState() { Record().Reset(); }

void CardManager::Start() {
    if (!Record().Claim(this)) return;
    PlayFabManager* hub = PlayFabManager::Instance();
    hub->OnInventoryDataReceived.Add(this, &CardManager::OnInventoryUpdated);
    if (hub->DataCache) OnInventoryUpdated(*hub->DataCache);
}

void CardManager::OnDestroy() {
    Detach();
    Record().Release(this);
}

void CardManager::OnApplicationQuit() { Detach(); }

void CardManager::Detach() {
    if (HasDetached) return;
    HasDetached = true;
    // At shutdown the hub may be gone already; asking for it would make a new one.
    if (PlayFabManager::InstanceDestroyed()) return;
    PlayFabManager::Instance()->OnInventoryDataReceived.Remove(this, &CardManager::OnInventoryUpdated);
}

void CardManager::Save() { PlayFabManager::Instance()->SaveData(false); }

int CardManager::CurrentDeckIndex() const {
    for (size_t i = 0; i < Decks.size(); ++i)
        if (Decks[i] == CurrentDeck && !CurrentDeck.IsNone()) return static_cast<int>(i);
    return -1;
}

bool CardManager::IsCardOwned(const TemplateRef& card) const { return Contains(OwnedCardIds, ItemId(card)); }

bool CardManager::IsCardNew(const TemplateRef& card) const { return Contains(NewCardIds, ItemId(card)); }

void CardManager::UnsetCardAsNew(const TemplateRef& card) {
    auto it = std::find(NewCardIds.begin(), NewCardIds.end(), ItemId(card));
    if (it == NewCardIds.end()) return;
    NewCardIds.erase(it);
    CardUnsetAsNew.Invoke(card);
    Save();
}

bool CardManager::AddCardToDeck(const TemplateRef& card, Deck& deck) {
    const std::string id = ItemId(card);
    if (!IsCardOwned(card) || static_cast<int>(deck.Cards.size()) >= NumDeckCards) return false;
    if (std::any_of(deck.Cards.begin(), deck.Cards.end(), [&](const TemplateRef& c) { return ItemId(c) == id; }))
        return false;
    UnsetCardAsNew(card);
    deck.Cards.push_back(card);
    Save();
    return true;
}

bool CardManager::RemoveCardFromDeck(const TemplateRef& card, Deck& deck) {
    const std::string id = ItemId(card);
    auto it = std::find_if(deck.Cards.begin(), deck.Cards.end(), [&](const TemplateRef& c) { return ItemId(c) == id; });
    if (it == deck.Cards.end()) return false;
    deck.Cards.erase(it);
    Save();
    return true;
}

void CardManager::OnCardUnlocked(const std::string& cardId) {
    NewCardIds.push_back(cardId);
    Save();
}

void CardManager::CreateInitialDeck() {
    ClearDecks();
    Deck* deck = AddDeck();
    if (const Deck* defaults = DefaultsManager::Instance()->DefaultDeck()) {
        size_t count = std::min(defaults->Cards.size(), static_cast<size_t>(std::max(0, NumDeckCards)));
        deck->Cards.assign(defaults->Cards.begin(), defaults->Cards.begin() + static_cast<long>(count));
    }
    CurrentDeck = Ref<Deck>(deck);
}

void CardManager::OnInventoryUpdated(const InventoryData& data) {
    OwnedCardIds = data.OwnedCardIds;
    for (const TemplateRef& card : DefaultsManager::Instance()->OwnedCards)
        if (!Contains(OwnedCardIds, ItemId(card))) OwnedCardIds.push_back(ItemId(card));
    for (const DeckData& deck : data.Decks)
        for (const std::string& id : deck.CardIds)
            if (!Contains(OwnedCardIds, id)) OwnedCardIds.push_back(id);
    NewCardIds = data.NewCardIds;
    PopulateDecks(data);
}

void CardManager::PopulateDecks(const InventoryData& data) {
    if (!data.Decks.empty() && !data.Decks.front().CardIds.empty()) {
        ClearDecks();
        for (const DeckData& saved : data.Decks) {
            Deck* deck = AddDeck();
            for (const std::string& id : saved.CardIds)
                if (const TemplateRef* card = FindCardIgnoringCase(id)) deck->Cards.push_back(*card);
        }
        const int index = data.CurrentDeck;
        CurrentDeck = index >= 0 && index < static_cast<int>(Decks.size()) ? Decks[static_cast<size_t>(index)] : Decks.front();
    } else if (Decks.empty()) {
        CreateInitialDeck();
    }
}

void CardManager::ClearDecks() {
    for (const Ref<Deck>& deck : Decks)
        if (Deck* live = deck.Get()) Destroy(live);
    Decks.clear();
    CurrentDeck = Ref<Deck>();
}

Deck* CardManager::AddDeck() {
    Deck* deck = GetGameObject()->AddComponent<Deck>();
    Decks.push_back(Ref<Deck>(deck));
    return deck;
}

const TemplateRef* CardManager::FindCardIgnoringCase(const std::string& id) const {
    for (const TemplateRef& card : AllCards)
        if (EqualIgnoringCase(ItemId(card), id)) return &card;
    return nullptr;
}

}  // namespace deckstar
