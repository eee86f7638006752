#pragma once

#include <cstdint>
#include <vector>

#include "combat/Unit.h"
#include "platform/core/Ref.h"
#include "platform/util/Event.h"

namespace deckstar {

// An enemy unit: its model (turned by the hook movement), its difficulty rating (read by wave
// generation), its speed factor (read by the movements) and the notification raised with the
// enemy itself when its object is destroyed. OnFinished is raised exactly once, whatever
// destroys the enemy: the damage rules (even two kills in one frame), its linear movement
// leaving the scene, its wave or the scene; the engine runs a component's destroy step once.
class Enemy : public Unit {
    DECKSTAR_COMPONENT(Enemy, Unit)

    enum class ImpactStatus { Full = 0, Damaged = 1, Failed = 2 };
    using OnFinishedDel = Event<Enemy*>;

    Ref<GameObject> Visual;
    int32_t Difficulty = 1;
    float Speed = 1.0f;
    OnFinishedDel OnFinished;

    virtual void Activate() {}
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Every enemy of the current engine that is active and enabled, in the order they became
    // so: what a search of the scene for enabled enemies finds, without walking the scene (the
    // ship's and turrets' finders ask every frame).
    static const std::vector<Enemy*>& ActiveEnemies();

private:
    bool finished_ = false;
};

}  // namespace deckstar
