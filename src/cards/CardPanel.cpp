#include "cards/CardPanel.h"

#include <algorithm>

#include "cards/Card.h"
#include "cards/CardButton.h"
#include "cards/CardManager.h"
#include "cards/CardSlotManager.h"
#include "platform/core/TypeInfo.h"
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
    if (candidates.size() > 1) std::erase(candidates, usedCard);
    auto index = static_cast<size_t>(Random::Value() * static_cast<float>(candidates.size()));
    index = std::min(index, candidates.size() - 1);
    Card* chosen = candidates[index];
    ShowCard(chosen);
    return chosen;
}

void CardPanel::ShowCard(Card* card) { ShownCards.emplace_back(card); }

void CardPanel::RemoveCard(Card* card) {
    std::erase_if(ShownCards, [&](const Ref<Card>& s) { return s.Get() == card; });
}

}  // namespace deckstar
