/*
 * Start lists the weapons it hides, and Update switches on just those, so a weapon that was
 * already inactive stays off. Until the flight is over, Update asks the movement each frame
 * through a cached lookup.
 */
#include "combat/ReachedPositionController.h"

#include "combat/Enemy.h"
#include "combat/EnemyMovement.h"
#include "platform/core/TypeInfo.h"
#include "platform/util/Log.h"
#include "weapons/Weapon.h"

namespace deckstar {

DECKSTAR_REGISTER(ReachedPositionController, DECKSTAR_FIELD(Enemy))

void ReachedPositionController::Start() {
    // The member Enemy hides the class of that name, hence the namespace.
    deckstar::Enemy* enemy = Enemy.Get();
    if (!enemy) return;
    for (Weapon* weapon : enemy->GetComponentsInChildren<Weapon>()) {
        if (GetTransform().IsChildOf(weapon->GetTransform())) {
            Log::Warning("Weapon on \"" + weapon->GetGameObject()->Name() +
                         "\" shares its object with the enemy's position controller; left on");
            continue;
        }
        weapon->SetActive(false);
        weapons_.emplace_back(weapon);
    }
}

void ReachedPositionController::Update() {
    deckstar::Enemy* enemy = Enemy.Get();
    if (!enemy) return;
    EnemyMovement* movement = MovementOf(*enemy);
    if (!movement || !movement->IsFinished()) return;
    for (const Ref<Weapon>& ref : weapons_)
        if (Weapon* weapon = ref.Get()) weapon->SetActive(true);
    weapons_.clear();
    SetEnabled(false);
}

EnemyMovement* ReachedPositionController::MovementOf(deckstar::Enemy& enemy) {
    // Compared before movement_ is used, since that plain pointer could outlive its movement. A
    // null result is cached too, so an enemy without movement is not searched every frame.
    if (&enemy != movementOf_ || EnemyMovement::Generation() != movementGeneration_) {
        movement_ = enemy.GetComponent<EnemyMovement>();
        movementOf_ = &enemy;
        movementGeneration_ = EnemyMovement::Generation();
    }
    return movement_;
}

}  // namespace deckstar
