/*
 * Keeps one panel per activated card and ties its life to the card's OnDeactivated event.
 * Activation makes the panel, links it to the card and subscribes; the event later unsubscribes,
 * destroys the panel and drops its entry. Both paths end in Layout, which places panels by list
 * index, so the ones above a removed panel move down.
 */
#include "cards/ActiveEffectsPanel.h"

#include <algorithm>

#include "cards/ActiveEffectPanel.h"
#include "cards/Card.h"
#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace deckstar {

DECKSTAR_REGISTER(ActiveEffectsPanel, DECKSTAR_FIELD(PanelPrefab))

namespace {
constexpr float Gap = 1.05f;  // panels stacked with gaps of 5 % of their size
}

void ActiveEffectsPanel::OnCardActivated(Card* card) {
    const GameObject* prefab = PanelPrefab.Get();
    if (!card || !prefab) return;
    GameObject* made = Instantiate(*prefab, &GetTransform());
    if (Image* image = made->GetComponent<Image>()) image->Sprite = card->Icon;
    ActiveEffectPanel* panel = made->GetComponent<ActiveEffectPanel>();
    // A prefab without the component still works, but a panel added here has no CooldownOverlay
    // set by the prefab.
    if (!panel) panel = made->AddComponent<ActiveEffectPanel>();
    panel->SetCard(card);
    activePanels.emplace_back(panel);
    Layout();
    card->OnDeactivated.Add(this, &ActiveEffectsPanel::OnCardDeactivated);
}

void ActiveEffectsPanel::OnCardDeactivated(Card* card) {
    if (card) card->OnDeactivated.Remove(this, &ActiveEffectsPanel::OnCardDeactivated);
    auto it = std::find_if(activePanels.begin(), activePanels.end(), [&](const Ref<ActiveEffectPanel>& p) {
        ActiveEffectPanel* panel = p.Get();
        return panel && panel->Card() == card;
    });
    if (it == activePanels.end()) return;
    // The reference may already be empty, yet the entry must still go so that the column closes
    // up.
    if (ActiveEffectPanel* panel = it->Get()) Destroy(panel->GetGameObject());
    activePanels.erase(it);
    Layout();
}

void ActiveEffectsPanel::Layout() {
    RectTransform* column = GetComponent<RectTransform>();
    const float w = column ? column->SizeDelta.x : 0.0f;
    for (size_t i = 0; i < activePanels.size(); ++i) {
        ActiveEffectPanel* panel = activePanels[i].Get();
        RectTransform* rect = panel ? panel->GetComponent<RectTransform>() : nullptr;
        if (!rect) continue;
        // With a column width of 100 the panels sit at 0, 105 and 210; a skipped entry still takes
        // up its slot.
        rect->AnchoredPosition = Vector2{0.0f, w * static_cast<float>(i) * Gap};
        rect->SizeDelta = Vector2{w, w};
    }
}

// Cards can outlive the column, so their events must drop this handler before it is gone.
void ActiveEffectsPanel::OnDestroy() {
    for (const Ref<ActiveEffectPanel>& p : activePanels)
        if (ActiveEffectPanel* panel = p.Get())
            if (Card* card = panel->Card()) card->OnDeactivated.Remove(this, &ActiveEffectsPanel::OnCardDeactivated);
}

}  // namespace deckstar
