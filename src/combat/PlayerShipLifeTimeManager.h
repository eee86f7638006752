#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace deckstar {

class GameObject;
class PlayerShip;

// Puts the ship chosen in the hangar into the level: when the level scene starts, a copy of the
// selected ship template is made at the start marker's world position and rotation. The ship
// then lives until the damage rules destroy it or the scene ends.
class PlayerShipLifeTimeManager : public Component {
    DECKSTAR_COMPONENT(PlayerShipLifeTimeManager, Component)

    // Where the ship is made and how it is turned.
    Ref<GameObject> PlayerStartLocator;

    void Start() override;

    // The ship made at the start, or nullptr (none made yet, or destroyed).
    PlayerShip* Ship() const;

private:
    Ref<GameObject> instance;
};

}  // namespace deckstar
