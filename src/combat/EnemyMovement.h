#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/util/ValueTween.h"

namespace deckstar {

// Carries an enemy (its Target) from the spawn point to its place in the formation.
// TravelTime is the only setting copied from a sub-wave's movement template.
class EnemyMovement : public Component {
    DECKSTAR_COMPONENT(EnemyMovement, Component)

    float TravelTime = 5.0f;

    EnemyMovement() { ++generation_; }
    ~EnemyMovement() override { ++generation_; }
    // Moves on whenever a movement is made or freed anywhere: a movement looked up on an object
    // is still that object's first one while this has not moved on.
    static uint64_t Generation() { return generation_; }

    Transform* Target() const;
    void SetTarget(Transform* target);

    virtual bool IsFinished() const { return false; }
    virtual void Activate(Vector3 startPos, Vector3 finishPos);

protected:
    Vector3Tween MoveTween;
    // Whether Activate has run: a mover does nothing before its flight is set.
    bool Activated() const { return activated_; }

private:
    Vector3 StartPos;
    Vector3 FinishPos;
    Ref<GameObject> target_;
    bool activated_ = false;
    static inline uint64_t generation_ = 0;
};

}  // namespace deckstar
