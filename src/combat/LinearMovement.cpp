#include "combat/LinearMovement.h"

#include "combat/Enemy.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(LinearMovement)

void LinearMovement::Update() {
    Transform* target = Target();
    if (!target || !MoveTween.IsRunning()) return;
    MoveTween.Advance(Time::DeltaTime());
    Vector3 delta = MoveTween.Value() - target->Position();
    if (Enemy* enemy = target->GetGameObject()->GetComponent<Enemy>()) delta = delta * enemy->Speed;
    target->Translate(delta, Space::Self);
    // Removing movers whose place lies outside the scene bounds (after MoveThreshold of the
    // travel time) needs the level's bounds holder, which does not exist yet.
    (void)MoveThreshold;
}

}  // namespace deckstar
