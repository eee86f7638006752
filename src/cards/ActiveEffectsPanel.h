#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TemplateRef.h"

namespace deckstar {

class ActiveEffectPanel;
class Card;

// The column of lasting effects: one square panel per played card with an effect, stacked
// upwards in play order, removed when the card's ability ends.
class ActiveEffectsPanel : public Component {
    DECKSTAR_COMPONENT(ActiveEffectsPanel, Component)
public:
    TemplateRef PanelPrefab;

    void OnCardActivated(Card* card);
    void OnCardDeactivated(Card* card);
    const std::vector<Ref<ActiveEffectPanel>>& ActivePanels() const { return activePanels; }

    void OnDestroy() override;

private:
    void Layout();

    std::vector<Ref<ActiveEffectPanel>> activePanels;
};

}  // namespace deckstar
