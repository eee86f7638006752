#pragma once

#include <cstdint>

#include "combat/Unit.h"
#include "platform/util/Event.h"

namespace deckstar {

// An enemy unit: its difficulty rating (read by wave generation), its speed factor (read by
// the movements) and the notification raised when its object is destroyed, for any reason.
class Enemy : public Unit {
    DECKSTAR_COMPONENT(Enemy, Unit)

    using OnFinishedDel = Event<Enemy*>;

    int32_t Difficulty = 1;
    float Speed = 1.0f;
    OnFinishedDel OnFinished;

    virtual void Activate() {}
    void OnDestroy() override;
};

}  // namespace deckstar
