/*
 * Keeps the card catalogue, the ownership lists and the decks in one manager, which Instance makes
 * on first use. Inventory data from the hub passes through OnInventoryUpdated into the id lists,
 * then the Deck components, then the live copies of the current deck. Changes by the player go the
 * other way: they edit a deck or NewCardIds and then call Save. Cards are matched by ItemId
 * throughout, not by template reference. Start subscribes to the hub and to scene loads, and
 * Detach runs at quit or destruction.
 */
#include "cards/CardManager.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "backend/InventoryData.h"
#include "backend/ItemId.h"
#include "platform/core/ManagerRecord.h"
#include "backend/OpenLootBoxRequest.h"
#include "backend/PlayFabManager.h"
#include "backend/UnlockAbilityRequest.h"
#include "cards/Card.h"
#include "platform/core/ContentPaths.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/util/Log.h"
#include "platform/core/TypeInfo.h"
#include "profile/DefaultsManager.h"

namespace deckstar {

DECKSTAR_REGISTER(CardManager, DECKSTAR_FIELD(AllCards), DECKSTAR_FIELD(NumDecks), DECKSTAR_FIELD(NumDeckCards),
                  DECKSTAR_FIELD(AbilityActivationTime))

namespace {

ManagerRecord<CardManager>& Record() {
    // A local static is built on the first call, so it does not depend on the initialisation order
    // of other source files.
    static ManagerRecord<CardManager> record;
    return record;
}

bool Contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The size test comes first because std::equal reads as many characters from b as a has. The casts
// to unsigned char are needed because std::tolower is undefined for negative values other than
// EOF.
bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A missing key and a JSON null both give nullopt. A value that is not a string comes back as its
// JSON text, so a numeric id 7 still yields the text 7.
std::optional<std::string> TextMember(const nlohmann::json& entry, const char* key) {
    auto it = entry.find(key);
    if (it == entry.end() || it->is_null()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    return it->dump();
}

// Content without a catalogue template is allowed (it falls back quietly); a broken one is
// still reported by the loader.
bool CatalogueTemplateExists() {
    const Engine* engine = Engine::Current();
    if (!engine) return false;
    // With an error code the file test does not throw; a failed test returns false and counts as
    // no template.
    std::error_code ignored;
    return std::filesystem::exists(
        ContentPaths::File(engine->Options().ContentDir, "templates", CardManager::CatalogueTemplatePath), ignored);
}

}  // namespace

CardManager* CardManager::Instance() {
    if (CardManager* existing = Record().Get()) return existing;
    CardManager* made = Record().GetOrCreate("CardManager");
    made->CardData = Resources::LoadText("CardData");
    // The catalogue is the "CardManager" template's card list; without that template the
    // defaults' own cards are all the catalogue there is.
    const GameObject* catalogue = CatalogueTemplateExists() ? Resources::LoadTemplate(CatalogueTemplatePath) : nullptr;
    const CardManager* listed = catalogue ? catalogue->GetComponent<CardManager>() : nullptr;
    made->AllCards = listed ? listed->AllCards : DefaultsManager::Instance()->OwnedCards;
    // The defaults give callers a current deck before any inventory data arrives. This must
    // precede PopulateCurrentDeck, which makes copies of whatever CurrentDeck holds.
    made->CreateInitialDeck();
    made->PopulateCurrentDeck();
    return made;
}

bool CardManager::InstanceDestroyed() { return Record().Destroyed(); }

void CardManager::ResetClassState() { Record().Reset(); }

void CardManager::Start() {
    // An instance whose claim fails stops here and subscribes to nothing.
    if (!Record().Claim(this)) return;
    PlayFabManager* hub = PlayFabManager::Instance();
    hub->OnInventoryDataReceived.Add(this, &CardManager::OnInventoryUpdated);
    hub->OpenLootBoxRequest->OnCardUnlocked.Add(this, &CardManager::OnCardUnlocked);
    hub->UnlockAbilityRequest->OnCardUnlocked.Add(this, &CardManager::OnCardUnlocked);
    std::string ids;
    for (const TemplateRef& card : AllCards) ids += (ids.empty() ? "" : ",") + ItemId(card);
    Log::Info("CardIds: " + ids);
    // The hub may have published its data before the subscription above, so a cached copy is
    // applied directly.
    if (hub->DataCache) OnInventoryUpdated(*hub->DataCache);
    SceneManager::OnSceneLoaded.Add(this, &CardManager::OnSceneLoaded);
    if (CardData) PopulateCardData();
    else Log::Warning("No card data");
}

void CardManager::OnDestroy() {
    Detach();
    Record().Release(this);
}

void CardManager::OnApplicationQuit() { Detach(); }

void CardManager::Detach() {
    // Both OnApplicationQuit and OnDestroy come here; the flag makes the second call do nothing.
    if (HasDetached) return;
    HasDetached = true;
    // At shutdown the hub may be gone already; asking for it would make a new one.
    if (PlayFabManager::InstanceDestroyed()) return;
    PlayFabManager* hub = PlayFabManager::Instance();
    hub->OnInventoryDataReceived.Remove(this, &CardManager::OnInventoryUpdated);
    hub->OpenLootBoxRequest->OnCardUnlocked.Remove(this, &CardManager::OnCardUnlocked);
    hub->UnlockAbilityRequest->OnCardUnlocked.Remove(this, &CardManager::OnCardUnlocked);
    SceneManager::OnSceneLoaded.Remove(this, &CardManager::OnSceneLoaded);
}

void CardManager::Save() { PlayFabManager::Instance()->SaveData(false); }

int CardManager::CurrentDeckIndex() const {
    // The IsNone test stops an unset CurrentDeck from matching an unset entry in Decks.
    for (size_t i = 0; i < Decks.size(); ++i)
        if (Decks[i] == CurrentDeck && !CurrentDeck.IsNone()) return static_cast<int>(i);
    return -1;
}

bool CardManager::IsCardOwned(const TemplateRef& card) const { return Contains(OwnedCardIds, ItemId(card)); }

bool CardManager::IsCardNew(const TemplateRef& card) const { return Contains(NewCardIds, ItemId(card)); }

void CardManager::UnsetCardAsNew(const TemplateRef& card) {
    auto it = std::find(NewCardIds.begin(), NewCardIds.end(), ItemId(card));
    // A card that is not marked as new causes neither an event nor a save.
    if (it == NewCardIds.end()) return;
    NewCardIds.erase(it);
    CardUnsetAsNew.Invoke(card);
    Save();
}

bool CardManager::AddCardToDeck(const TemplateRef& card, Deck& deck) {
    const std::string id = ItemId(card);
    // The size test uses >=, so with a limit of 6 a deck of 5 accepts one more card and a deck of
    // 6 refuses.
    if (!IsCardOwned(card) || static_cast<int>(deck.Cards.size()) >= NumDeckCards) return false;
    if (std::any_of(deck.Cards.begin(), deck.Cards.end(), [&](const TemplateRef& c) { return ItemId(c) == id; }))
        return false;
    // For a card marked as new this already saves once, before the card is in the deck; the Save
    // below is still needed for the deck change.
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
    // Only the new list grows here; OwnedCardIds is rebuilt in OnInventoryUpdated.
    NewCardIds.push_back(cardId);
    Save();
}

void CardManager::CreateInitialDeck() {
    ClearDecks();
    Deck* deck = AddDeck();
    if (const Deck* defaults = DefaultsManager::Instance()->DefaultDeck()) {
        // The inner max turns a negative NumDeckCards into 0; cast directly to size_t it would
        // become huge and lift the limit. With 8 default cards and a limit of 6, the first 6 are
        // taken.
        size_t count = std::min(defaults->Cards.size(), static_cast<size_t>(std::max(0, NumDeckCards)));
        deck->Cards.assign(defaults->Cards.begin(), defaults->Cards.begin() + static_cast<long>(count));
    }
    CurrentDeck = Ref<Deck>(deck);
}

void CardManager::OnInventoryUpdated(const InventoryData& data) {
    // The owned list becomes the union of the inventory's ids, the default cards and the ids in
    // saved decks. The Contains tests keep the two later sources from adding an id that is already
    // listed.
    OwnedCardIds = data.OwnedCardIds;
    for (const TemplateRef& card : DefaultsManager::Instance()->OwnedCards)
        if (!Contains(OwnedCardIds, ItemId(card))) OwnedCardIds.push_back(ItemId(card));
    for (const DeckData& deck : data.Decks)
        for (const std::string& id : deck.CardIds)
            if (!Contains(OwnedCardIds, id)) OwnedCardIds.push_back(id);
    NewCardIds = data.NewCardIds;
    // This may replace the decks and CurrentDeck, so the live copies are rebuilt only afterwards.
    PopulateDecks(data);
    PopulateCurrentDeck();
}

int CardManager::NumUnownedCards() const {
    return static_cast<int>(std::count_if(AllCards.begin(), AllCards.end(),
                                          [&](const TemplateRef& card) { return !IsCardOwned(card); }));
}

bool CardManager::AllCardsOwned() const { return NumUnownedCards() == 0; }

void CardManager::PopulateCardData() {
    // Lower-case ids of catalogue cards that have no entry yet. Matched ones are erased in the
    // loop, and what remains is reported at the end.
    std::vector<std::string> expected;
    for (const TemplateRef& card : AllCards) expected.push_back(Lower(ItemId(card)));
    // The last argument turns exceptions off: invalid or empty text gives a discarded value, which
    // fails the is_object test below.
    nlohmann::json document = nlohmann::json::parse(CardData.value_or(""), nullptr, false);
    // Text that is not a JSON object counts as a catalogue without entries.
    const nlohmann::json* entries = nullptr;
    if (document.is_object()) {
        auto it = document.find("Cards");
        if (it != document.end() && it->is_array()) entries = &*it;
    }
    if (entries) {
        for (const nlohmann::json& entry : *entries) {
            if (!entry.is_object()) continue;
            const std::string id = TextMember(entry, "id").value_or("");
            const TemplateRef* found = FindCardIgnoringCase(id);
            const GameObject* object = found ? found->Get() : nullptr;
            Card* card = object ? object->GetComponent<Card>() : nullptr;
            if (!card) {
                Log::Warning("Unmatched card data: " + id);
                continue;
            }
            // A second entry for the same card finds nothing left to erase here, but its texts
            // still replace the earlier ones.
            auto left = std::find(expected.begin(), expected.end(), Lower(id));
            if (left != expected.end()) expected.erase(left);
            std::optional<std::string> title = TextMember(entry, "title");
            std::optional<std::string> description = TextMember(entry, "description");
            // The texts go into the Card on the catalogue template, not into the live copies. A
            // missing one is stored as empty, replacing what the template had, and is then
            // reported.
            card->Title = title.value_or("");
            card->SetDescription(description.value_or(""));
            if (!title || !description) Log::Warning("Bad data for card: " + id);
        }
    }
    for (const std::string& name : expected) Log::Warning("Missing Card Data: " + name);
}

void CardManager::PopulateCurrentDeck() {
    for (const Ref<Card>& live : AvailableCardInstances)
        if (Card* card = live.Get()) Destroy(card->GetGameObject());
    AvailableCardInstances.clear();
    Deck* deck = CurrentDeck.Get();
    if (!deck) return;
    for (const TemplateRef& card : deck->Cards) {
        const GameObject* original = card.Get();
        // A reference that gives no template is skipped, so there can be fewer live copies than
        // cards in the deck.
        if (!original) continue;
        GameObject* copy = Instantiate(*original);
        if (Card* live = copy->GetComponent<Card>()) AvailableCardInstances.emplace_back(live);
    }
}

void CardManager::OnSceneLoaded(const std::string&) { PopulateCurrentDeck(); }

void CardManager::PopulateDecks(const InventoryData& data) {
    // Saved decks replace the present ones only if the first of them has cards. Otherwise existing
    // decks stay, and the default deck is made only when there are none.
    if (!data.Decks.empty() && !data.Decks.front().CardIds.empty()) {
        ClearDecks();
        for (const DeckData& saved : data.Decks) {
            Deck* deck = AddDeck();
            for (const std::string& id : saved.CardIds)
                if (const TemplateRef* card = FindCardIgnoringCase(id)) deck->Cards.push_back(*card);
        }
        const int index = data.CurrentDeck;
        // An index outside the list selects the first deck: with two decks, both -1 and 2 give
        // deck 0. Decks.front() exists because this branch requires at least one saved deck.
        CurrentDeck = index >= 0 && index < static_cast<int>(Decks.size()) ? Decks[static_cast<size_t>(index)] : Decks.front();
    } else if (Decks.empty()) {
        CreateInitialDeck();
    }
}

// Decks are components on this manager's object, so they are destroyed as well as dropped from the
// list. CurrentDeck is left unset, and both callers choose a new one afterwards.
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

// The result points into AllCards, so it must not be kept across a change to that vector. Null
// means no match; of several matches the first wins.
const TemplateRef* CardManager::FindCardIgnoringCase(const std::string& id) const {
    for (const TemplateRef& card : AllCards)
        if (EqualIgnoringCase(ItemId(card), id)) return &card;
    return nullptr;
}

}  // namespace deckstar
