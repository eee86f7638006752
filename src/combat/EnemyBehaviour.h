#pragma once

#include "combat/Enemy.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace deckstar {

// Extension point for an enemy's own behaviour: knows the enemy it belongs to (on its object or
// above, found when it wakes) and offers Activate, which does nothing here.
class EnemyBehaviour : public Component {
    DECKSTAR_COMPONENT(EnemyBehaviour, Component)

    void Awake() override;
    virtual void Activate() {}

protected:
    deckstar::Enemy* GetEnemy() const { return Enemy.Get(); }

private:
    Ref<deckstar::Enemy> Enemy;
};

}  // namespace deckstar
