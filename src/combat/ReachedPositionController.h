#pragma once

#include <vector>

#include "combat/Enemy.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace deckstar {

class Weapon;

// Keeps an enemy's weapons off while it flies to its place: when it starts it switches off every
// active Weapon on the Enemy's object and below; once the enemy's EnemyMovement reports
// IsFinished it switches those on again and disables itself. With a linear mover that is the
// first frame, with a hook mover the end of the curve. Nothing happens while there is no enemy
// or no movement. Weapons must sit on objects of their own: a weapon whose object carries this
// controller (or one of its parents) is left on, since hiding it would stop the controller too.
class ReachedPositionController : public Component {
    DECKSTAR_COMPONENT(ReachedPositionController, Component)

    Ref<deckstar::Enemy> Enemy;

    void Start() override;
    void Update() override;

private:
    std::vector<Ref<Weapon>> weapons_;
};

}  // namespace deckstar
