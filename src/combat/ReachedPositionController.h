#pragma once

#include <cstdint>
#include <vector>

#include "combat/Enemy.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace deckstar {

class EnemyMovement;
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
    // The enemy's first EnemyMovement, searched again only when the enemy or the set of
    // movements in existence changed since the last search.
    EnemyMovement* MovementOf(deckstar::Enemy& enemy);

    std::vector<Ref<Weapon>> weapons_;
    const deckstar::Enemy* movementOf_ = nullptr;
    EnemyMovement* movement_ = nullptr;
    uint64_t movementGeneration_ = 0;
};

}  // namespace deckstar
