/*
 * Carries the target along behind the tween's value frame by frame, and late in the flight
 * destroys it if it has left the scene.
 */
#include "combat/LinearMovement.h"

#include "combat/BulletManager.h"
#include "combat/Enemy.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(LinearMovement)

void LinearMovement::Update() {
    Transform* target = Target();
    if (!target || !Activated()) return;
    if (MoveTween.IsRunning()) {
        MoveTween.Advance(Time::DeltaTime());
        Vector3 delta = MoveTween.Value() - target->Position();
        // With Speed 0.5 and a gap of 10 the target moves 5 now; the remainder is part of the next
        // frame's gap.
        if (Enemy* enemy = target->GetGameObject()->GetComponent<Enemy>()) delta = delta * enemy->Speed;
        target->Translate(delta, Space::Self);
    }
    // A 2 second tween starts the bounds check at 1.8 seconds.
    if (MoveTween.Elapsed() < MoveTween.Duration() * MoveThreshold) return;
    GameObject* object = target->GetGameObject();
    if (object->IsDestroyRequested()) return;
    BulletManager* area = BulletManager::Find();
    if (area && !area->InSceneBounds(target->Position())) Destroy(object);
}

}  // namespace deckstar
