#include "profile/DefaultsManager.h"

#include <algorithm>

#include "backend/ItemId.h"
#include "platform/core/ManagerRecord.h"
#include "cards/CardManager.h"
#include "cards/Deck.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/TypeInfo.h"
#include "platform/util/Log.h"
#include "profile/InventoryManager.h"

namespace deckstar {

DECKSTAR_REGISTER(DefaultsManager, DECKSTAR_FIELD(OwnedCards), DECKSTAR_FIELD(StartingCredits))

namespace {

struct Holder {
    // The component on the loaded template: it lives outside any scene and never starts.
    DefaultsManager* Loaded = nullptr;
    bool Tried = false;
    const Engine* LoadedIn = nullptr;  // templates live as long as their engine
    ManagerRecord<DefaultsManager> Placed;  // a holder placed in a scene
};

Holder& State() {
    static Holder holder;
    return holder;
}

}  // namespace

DefaultsManager* DefaultsManager::Instance() {
    Holder& state = State();
    if (DefaultsManager* placed = state.Placed.Get()) return placed;
    if (state.LoadedIn != Engine::Current()) {
        // A later engine (a second launch in the same process): the old template is gone.
        state.Loaded = nullptr;
        state.Tried = false;
        state.LoadedIn = Engine::Current();
    }
    if (!state.Tried) {
        state.Tried = true;
        if (const GameObject* object = Resources::LoadTemplate(TemplatePath))
            state.Loaded = object->GetComponent<DefaultsManager>();
    }
    if (state.Loaded) return state.Loaded;
    // Without content there are no defaults to give; an empty holder keeps new players going.
    Log::Warning("No \"DefaultsManager\" template: new players start without default cards");
    DefaultsManager* empty = state.Placed.GetOrCreate("DefaultsManager");
    empty->SetEnabled(false);  // an empty stand-in: it must not give defaults on its own
    DontDestroyOnLoad(empty->GetGameObject());
    return empty;
}

void DefaultsManager::ResetClassState() { State() = Holder{}; }

const Deck* DefaultsManager::DefaultDeck() const { return GetComponent<Deck>(); }

void DefaultsManager::SetDefaults() {
    CardManager* cards = CardManager::Instance();
    for (const TemplateRef& card : OwnedCards) {
        const std::string id = ItemId(card);
        if (std::find(cards->OwnedCardIds.begin(), cards->OwnedCardIds.end(), id) == cards->OwnedCardIds.end())
            cards->OwnedCardIds.push_back(id);
    }
    InventoryManager::Instance()->SetStartingCredits(StartingCredits);
    cards->CreateInitialDeck();
}

void DefaultsManager::Start() {
    if (!State().Placed.Claim(this)) return;
    SetDefaults();
}

}  // namespace deckstar
