/*
 * Runs one card slot as a cycle that Update drives through FadeTween. PutCard subscribes to a new
 * card and starts the tween from 0 to 1, and at 1 the button becomes interactable. Playing the
 * card calls OnCardPlayed, which runs the tween from 1 to 0, and at 0 the card leaves the panel.
 * Update tells the two fades apart by the tween's end value, while SetIconOpacity chooses the look
 * by State, so both must be set together. Until Bind has supplied a button and a panel, Update
 * does nothing.
 */
#include "cards/CardSlotManager.h"

#include "cards/ActiveEffectsPanel.h"
#include "cards/Card.h"
#include "cards/CardButton.h"
#include "cards/CardManager.h"
#include "cards/CardPanel.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace deckstar {

DECKSTAR_REGISTER(CardSlotManager, DECKSTAR_FIELD(Button))

namespace {
constexpr float ActivatingAlpha = 0.35f;

void SetAlpha(CardButton* button, float alpha) {
    if (Image* image = button ? button->GetImage() : nullptr) image->Color.a = alpha;
}
void SetCooldown(CardButton* button, float fill) {
    if (Image* image = button ? button->CooldownImage.Get() : nullptr) image->SetFillAmount(fill);
}
void SetInteractable(CardButton* button, bool on) {
    if (::deckstar::Button* b = button ? button->GetButton() : nullptr) b->SetInteractable(on);
}
}  // namespace

::deckstar::Card* CardSlotManager::Card() const {
    CardButton* button = Button.Get();
    return button ? button->Card() : nullptr;
}

void CardSlotManager::Bind(CardButton* button, CardPanel* panel) {
    Button = button;
    panel_ = panel;
}

void CardSlotManager::Update() {
    CardButton* button = Button.Get();
    CardPanel* panel = panel_.Get();
    if (!button || !panel) return;
    if (FadeTween.IsRunning()) {
        FadeTween.Advance(Time::DeltaTime());
        SetIconOpacity();
        const float value = FadeTween.Value();
        if (FadeTween.EndValue() == 0.0f && value <= 0.0f) {
            State = ActivationState::Deactivated;
            // Saved before the button is emptied, because it is passed to GetNextAvailableCard
            // below when the slot is refilled.
            UsedCard = button->Card();
            panel->RemoveCard(button->Card());
            button->SetCard(nullptr);
        } else if (FadeTween.EndValue() == 1.0f && value >= 1.0f) {
            State = ActivationState::Activated;
            SetInteractable(button, true);
            SetAlpha(button, 1.0f);
            SetCooldown(button, 0.0f);
        }
    }
    // Also fills a slot that has not held a card yet, and asks the panel again each frame while it
    // has none to give.
    if (!button->Card()) {
        if (::deckstar::Card* next = panel->GetNextAvailableCard(UsedCard.Get())) PutCard(next);
        else button->SetCard(nullptr);
    }
}

void CardSlotManager::PutCard(::deckstar::Card* card) {
    CardButton* button = Button.Get();
    State = ActivationState::Activating;
    // The slot listens to one card at a time; a subscription left on the previous card would let
    // that card start this slot's fade-out.
    Detach();
    card->OnActivated.Add(this, &CardSlotManager::OnCardPlayed);
    listening_ = card;
    button->SetCard(card);
    FadeTween.Start(0.0f, 1.0f, CardManager::Instance()->AbilityActivationTime, Easing::CubicInOut);
    // Applied at once, since the previous fade-out left the icon at alpha 0 and the new card would
    // otherwise stay invisible until the next Update.
    SetIconOpacity();
    if (CardPanel* panel = panel_.Get()) panel->ShowCard(card);
}

void CardSlotManager::OnCardPlayed(::deckstar::Card* card) {
    CardButton* button = Button.Get();
    // The button is disabled and the subscription dropped before the fade starts, so a second play
    // cannot restart it from 1.
    SetInteractable(button, false);
    Detach();
    State = ActivationState::Deactivating;
    FadeTween.Start(1.0f, 0.0f, CardManager::Instance()->AbilityActivationTime, Easing::CubicInOut);
    if (card && card->HasEffect())
        if (ActiveEffectsPanel* effects = FindObjectOfType<ActiveEffectsPanel>()) effects->OnCardActivated(card);
}

// Leaves the image alone in the Activated and Deactivated states; Update sets the final look
// itself when a fade-in ends.
void CardSlotManager::SetIconOpacity() {
    CardButton* button = Button.Get();
    if (State == ActivationState::Deactivating) {
        SetAlpha(button, FadeTween.Value());
    } else if (State == ActivationState::Activating) {
        SetCooldown(button, FadeTween.Value());
        SetAlpha(button, ActivatingAlpha);
    }
}

void CardSlotManager::Detach() {
    if (::deckstar::Card* card = listening_.Get()) card->OnActivated.Remove(this, &CardSlotManager::OnCardPlayed);
    listening_ = nullptr;
}

void CardSlotManager::OnDestroy() { Detach(); }

}  // namespace deckstar
