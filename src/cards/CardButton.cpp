/*
 * Turns a click on a UI button into an attempt to play the card held in card_. A successful play
 * is paid for through the EnergyManager, and a failed one raises OnActivationError.
 */
#include "cards/CardButton.h"

#include "cards/Card.h"
#include "cards/EnergyManager.h"
#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace deckstar {

DECKSTAR_REGISTER(CardButton, DECKSTAR_FIELD(CooldownImage))

::deckstar::Button* CardButton::GetButton() const { return GetComponent<::deckstar::Button>(); }

Image* CardButton::GetImage() const { return GetComponent<Image>(); }

void CardButton::Start() {
    if (::deckstar::Button* button = GetButton()) {
        button->OnClick.Add(this, &CardButton::OnClicked);
        bound_ = button;
    }
}

void CardButton::OnDestroy() {
    if (::deckstar::Button* button = bound_.Get()) button->OnClick.Remove(this, &CardButton::OnClicked);
}

void CardButton::SetCard(::deckstar::Card* card) {
    card_ = card;
    if (Image* image = GetImage()) image->Sprite = card ? card->Icon : std::string();
}

void CardButton::OnClicked() {
    ::deckstar::Card* card = card_.Get();
    if (!card) return;
    EnergyManager* energy = FindObjectOfType<EnergyManager>();
    // The energy test comes first: a card the player cannot afford is not tried.
    if (energy && energy->Energy() >= static_cast<float>(card->EnergyCost) && card->Activate()) {
        // The cost is taken only after the ability has accepted, so a refusal costs nothing.
        // OnActivated listeners have already run by now and see the energy before payment.
        energy->SpendEnergy(card->EnergyCost);
        return;
    }
    // Reached without an energy manager, with too little energy or on a refusal; an empty slot
    // returned silently above.
    OnActivationError.Invoke();
}

}  // namespace deckstar
