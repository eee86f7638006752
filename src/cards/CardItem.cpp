/*
 * Converts the energy still missing for a button's card into the fill of a cover image, and passes
 * the button's activation errors on to the FlashImageEffect of the same object.
 */
#include "cards/CardItem.h"

#include "cards/Card.h"
#include "cards/CardButton.h"
#include "cards/EnergyManager.h"
#include "cards/FlashImageEffect.h"
#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"
#include "platform/ui/Image.h"

namespace deckstar {

DECKSTAR_REGISTER(CardItem, DECKSTAR_FIELD(ActivateError), DECKSTAR_FIELD(EnergyCooldown), DECKSTAR_FIELD(Button))

void CardItem::Start() {
    if (Button.IsNone()) Button = GetComponentInChildren<CardButton>(true);
    if (CardButton* button = Button.Get()) {
        button->OnActivationError.Add(this, &CardItem::OnActivationError);
        // Remembers which button was subscribed to, since the public Button field can be
        // reassigned before OnDestroy.
        bound_ = button;
    }
    energyManager = FindObjectOfType<EnergyManager>();
}

void CardItem::OnDestroy() {
    if (CardButton* button = bound_.Get()) button->OnActivationError.Remove(this, &CardItem::OnActivationError);
}

void CardItem::Update() {
    Image* cover = EnergyCooldown.Get();
    if (!cover) return;
    CardButton* button = Button.Get();
    Card* card = button ? button->Card() : nullptr;
    EnergyManager* energy = energyManager.Get();
    // Stays 0, an open cover, without a card or energy manager. With a cost of 4, energy 1 gives
    // 0.75 and energy 4 gives 0; the test for a positive cost also keeps the division defined.
    float fill = 0.0f;
    if (card && energy && card->EnergyCost > 0 && energy->Energy() <= static_cast<float>(card->EnergyCost))
        fill = 1.0f - energy->Energy() / static_cast<float>(card->EnergyCost);
    cover->SetFillAmount(fill);
}

void CardItem::OnActivationError() {
    if (FlashImageEffect* flash = GetComponent<FlashImageEffect>()) flash->Activate(ActivateError.Get());
}

}  // namespace deckstar
