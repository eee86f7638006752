/*
 * Deals live cards into the slots of the card bar and turns number keys into button presses. Start
 * gives each of the first four buttons a CardSlotManager bound to that button and this panel.
 * ShownCards records what has been dealt: GetNextAvailableCard chooses outside it and adds its
 * choice, and RemoveCard must take a card out before it can be dealt again.
 */
#include "cards/CardPanel.h"

#include <algorithm>

#include "cards/Card.h"
#include "cards/CardButton.h"
#include "cards/CardManager.h"
#include "cards/CardSlotManager.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/input/Input.h"
#include "platform/input/Key.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/util/Log.h"
#include "platform/util/Random.h"

namespace deckstar {

DECKSTAR_REGISTER(CardPanel)

void CardPanel::Start() {
    CardButtons.clear();
    for (CardButton* button : GetComponentsInChildren<CardButton>(true)) CardButtons.emplace_back(button);
    if (static_cast<int>(CardButtons.size()) < NumSlots)
        Log::Warning("Card bar has " + std::to_string(CardButtons.size()) + " card buttons, expected 4");
    // Extra buttons get no slot, and with fewer than four SlotManagers is shorter, which
    // CardInSlot allows for.
    const size_t slots = std::min(CardButtons.size(), static_cast<size_t>(NumSlots));
    for (size_t i = 0; i < slots; ++i) {
        CardSlotManager* slot = GetGameObject()->AddComponent<CardSlotManager>();
        CardButton* button = CardButtons[i].Get();
        slot->Bind(button, this);
        SlotManagers.emplace_back(slot);
        if (Image* cooldown = button->CooldownImage.Get()) cooldown->SetFillAmount(0.0f);
    }
}

Card* CardPanel::GetNextAvailableCard(Card* usedCard) {
    std::vector<Card*> candidates;
    for (const Ref<Card>& live : CardManager::Instance()->AvailableCardInstances) {
        Card* card = live.Get();
        if (!card) continue;
        if (std::none_of(ShownCards.begin(), ShownCards.end(), [&](const Ref<Card>& s) { return s.Get() == card; }))
            candidates.push_back(card);
    }
    if (candidates.empty()) return nullptr;
    // The size test keeps the list from becoming empty: when usedCard is the only candidate, it is
    // dealt again.
    if (candidates.size() > 1) std::erase(candidates, usedCard);
    auto index = static_cast<size_t>(Random::Value() * static_cast<float>(candidates.size()));
    // With 3 candidates a random value of 0.5 gives 1.5, so index 1. The clamp covers a value of
    // exactly 1, which would give index 3, one past the end.
    index = std::min(index, candidates.size() - 1);
    Card* chosen = candidates[index];
    ShowCard(chosen);
    return chosen;
}

Card* CardPanel::CardInSlot(int index) const {
    if (index < 0 || index >= static_cast<int>(SlotManagers.size())) return nullptr;
    const CardSlotManager* slot = SlotManagers[static_cast<size_t>(index)].Get();
    return slot ? slot->Card() : nullptr;
}

bool CardPanel::PlaySlot(int index) {
    if (!CardInSlot(index)) return false;
    // No checks are needed here: CardInSlot returned a card, so the index is in range and the slot
    // exists.
    CardSlotManager* slot = SlotManagers[static_cast<size_t>(index)].Get();
    CardButton* cardButton = slot->Button.Get();
    ::deckstar::Button* button = cardButton ? cardButton->GetButton() : nullptr;
    if (!button || !button->IsInteractable()) return false;
    button->Press();
    // A played card starts fading out at once (its OnActivated fired inside the press).
    return slot->State == CardSlotManager::ActivationState::Deactivating;
}

void CardPanel::Update() {
    // Keys 1 to 4 tap the slots; not while the game stands still (pause menu, notices).
    if (Time::TimeScale() <= 0.0f) return;
    static constexpr Key SlotKeys[NumSlots] = {Key::Alpha1, Key::Alpha2, Key::Alpha3, Key::Alpha4};
    for (int i = 0; i < NumSlots; ++i)
        if (Input::KeyDown(SlotKeys[i])) PlaySlot(i);
}

void CardPanel::ShowCard(Card* card) { ShownCards.emplace_back(card); }

void CardPanel::RemoveCard(Card* card) {
    // Compares the live copies themselves, so another copy with the same Id stays listed.
    std::erase_if(ShownCards, [&](const Ref<Card>& s) { return s.Get() == card; });
}

}  // namespace deckstar
