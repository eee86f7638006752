/*
 * Works through a list of card names on a timer, trying the card bar first and a fresh template
 * copy second. A copy takes two updates: one makes it and stores it in pending_, the next plays
 * it.
 */
#include "cards/CardRehearsal.h"

#include "cards/Card.h"
#include "cards/CardPanel.h"
#include "combat/PlayerShip.h"
#include "combat/SimpleShield.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/util/Log.h"

namespace deckstar {

DECKSTAR_REGISTER(CardRehearsal, DECKSTAR_FIELD(Cards), DECKSTAR_FIELD(StartDelay), DECKSTAR_FIELD(Interval))

void CardRehearsal::Start() { startTime_ = Time::Now(); }

void CardRehearsal::Update() {
    // Handled before a new card is considered, so pending_ is free again when the code below sets
    // it.
    if (Card* copy = pending_.Get()) {
        PlayCopy(*copy);
        pending_ = nullptr;
    }
    if (next_ >= Cards.size()) return;
    // With the default values the cards fall due 2, 5 and 8 seconds after Start. Times count from
    // startTime_, so one late card does not delay the rest.
    if (Time::Now() - startTime_ < StartDelay + Interval * static_cast<float>(next_)) return;
    // Advancing before the attempt means a missing or refused card is not tried again.
    const std::string id = Cards[next_++];
    if (id == "RestoreShield")
        if (PlayerShip* ship = FindObjectOfType<PlayerShip>())
            if (auto* shield = ship->GetComponentInChildren<SimpleShield>(true)) shield->Deactivate();
    if (PlayDealt(id)) return;
    const GameObject* original = Resources::LoadTemplate("Cards/" + id);
    Card* copy = original ? Instantiate(*original)->GetComponent<Card>() : nullptr;
    if (!copy) {
        Log::Warning("Rehearsal: no card " + id);
        return;
    }
    // The copy's ability starts with the next frame; it is played then.
    pending_ = copy;
}

bool CardRehearsal::PlayDealt(const std::string& id) {
    CardPanel* panel = FindObjectOfType<CardPanel>();
    if (!panel) return false;
    for (int i = 0; i < CardPanel::NumSlots; ++i) {
        Card* card = panel->CardInSlot(i);
        if (!card || card->Id() != id) continue;
        const bool played = panel->PlaySlot(i);
        Log::Info("Rehearsal: " + id + (played ? " played from slot " + std::to_string(i + 1) : " refused in its slot"));
        // True means found in a slot, even if refused, so that Update does not go on to play a
        // copy as well.
        return true;
    }
    return false;
}

void CardRehearsal::PlayCopy(Card& card) {
    const bool played = card.Activate();
    Log::Info("Rehearsal: " + card.Id() + (played ? " played" : " refused"));
    if (!played) Destroy(card.GetGameObject());
}

}  // namespace deckstar
