/*
 * Each frame, sets the overlay's fill to the share of the card's lasting ability that is still to
 * run.
 */
#include "cards/ActiveEffectPanel.h"

#include "cards/Card.h"
#include "cards/DurationAbility.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/ui/Image.h"

namespace deckstar {

DECKSTAR_REGISTER(ActiveEffectPanel, DECKSTAR_FIELD(CooldownOverlay))

void ActiveEffectPanel::Update() {
    ::deckstar::Card* card = card_.Get();
    Image* overlay = CooldownOverlay.Get();
    if (!card || !overlay) return;
    auto* lasting = dynamic_cast<DurationAbility*>(card->GetAbility());
    if (!lasting || lasting->Duration <= 0.0f) return;
    // The check above keeps Duration from being zero here; 2 seconds into a Duration of 8 gives 1
    // - 2/8 = 0.75.
    overlay->SetFillAmount(1.0f - (Time::Now() - lasting->ActivationTime) / lasting->Duration);
}

}  // namespace deckstar
