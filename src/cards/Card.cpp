/*
 * Plays a card by asking its ability to start, and reports the start and end through the card's
 * own events. Start subscribes to the ability's OnDeactivated, which Deactivate passes on to the
 * card's listeners, and OnDestroy unsubscribes.
 */
#include "cards/Card.h"

#include "cards/AbilityEffect.h"
#include "platform/core/TypeInfo.h"
#include "weapons/BulletEffect.h"
#include "weapons/WeaponEffect.h"

namespace deckstar {

DECKSTAR_REGISTER(Card, DECKSTAR_FIELD(Icon), DECKSTAR_FIELD(Ability), DECKSTAR_FIELD(EnergyCost),
                  DECKSTAR_FIELD(Title),
                  ::deckstar::FieldInfo::Make<&Self::description_>("Description"))

const std::string& Card::Id() const { return GetGameObject()->Name(); }

::deckstar::Ability* Card::GetAbility() const {
    if (::deckstar::Ability* set = Ability.Get()) return set;
    return GetComponent<::deckstar::Ability>();
}

void Card::Awake() {
    if (Ability.IsNone()) Ability = GetComponent<::deckstar::Ability>();
}

void Card::Start() {
    if (::deckstar::Ability* ability = GetAbility()) {
        ability->OnDeactivated.Add(this, &Card::Deactivate);
        // Kept apart from the Ability field so that OnDestroy unsubscribes from the ability used
        // here, even if the field has changed since.
        attached_ = ability;
    }
}

void Card::OnDestroy() {
    if (::deckstar::Ability* ability = attached_.Get()) ability->OnDeactivated.Remove(this, &Card::Deactivate);
}

bool Card::HasEffect() const {
    return GetComponent<AbilityEffect>() || GetComponent<BulletEffect>() || GetComponent<WeaponEffect>();
}

bool Card::Activate() {
    ::deckstar::Ability* ability = GetAbility();
    // A missing ability and a refusing one look the same to the caller: false, with no
    // OnActivated.
    if (!ability || !ability->Activate()) return false;
    OnActivated.Invoke(this);
    return true;
}

void Card::Deactivate() { OnDeactivated.Invoke(this); }

}  // namespace deckstar
