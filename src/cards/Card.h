#pragma once

#include <string>

#include "cards/Ability.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/util/Event.h"

namespace deckstar {

// A card of the catalogue (on its template) or a live copy dealt in a level. Its Id is the
// name of its object; live copies are compared by identity.
class Card : public Component {
    DECKSTAR_COMPONENT(Card, Component)
public:
    std::string Icon;                   // sprite shown on buttons and panels
    Ref<::deckstar::Ability> Ability;  // none: the first Ability on the card's object
    int EnergyCost = 2;
    std::string Title;
    Event<Card*> OnActivated;
    Event<Card*> OnDeactivated;

    const std::string& Id() const;
    const std::string& Description() const { return description_; }
    void SetDescription(std::string text) { description_ = std::move(text); }
    // The ability the card plays (the Ability field, else the one on its object).
    ::deckstar::Ability* GetAbility() const;

    // Whether the card's object carries an effect of a lasting ability (an AbilityEffect, or an
    // effect on projectiles or weapons), which shows the played card in the active-effects column.
    bool HasEffect() const;

    virtual bool Activate();
    void Deactivate();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::string description_;
    Ref<::deckstar::Ability> attached_;
};

}  // namespace deckstar
