#pragma once

#include "platform/core/Component.h"

namespace deckstar {

class Weapon;

// Something an ability does to a gun while it lasts (a faster fire rate...).
class WeaponEffect : public Component {
    DECKSTAR_COMPONENT(WeaponEffect, Component)

    virtual void Activate(Weapon& weapon) = 0;
    virtual void Deactivate(Weapon& weapon) = 0;
};

}  // namespace deckstar
