/*
 * Holds the carried object and sets up its flight; nothing here advances the tween after Activate.
 */
#include "combat/EnemyMovement.h"

#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(EnemyMovement, DECKSTAR_FIELD(TravelTime))

Transform* EnemyMovement::Target() const {
    // Resolved on each call, so an emptied reference gives null, which callers have to check.
    GameObject* go = target_.Get();
    return go ? &go->GetTransform() : nullptr;
}

void EnemyMovement::SetTarget(Transform* target) {
    target_ = Ref<GameObject>(target ? target->GetGameObject() : nullptr);
}

void EnemyMovement::Activate(Vector3 startPos, Vector3 finishPos) {
    activated_ = true;
    StartPos = startPos;
    FinishPos = finishPos;
    MoveTween.Start(StartPos, FinishPos, TravelTime, Easing::CubicInOut);
    if (Transform* t = Target()) t->SetPosition(StartPos);
}

}  // namespace deckstar
