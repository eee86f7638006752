/*
 * Runs a timed ability around one spawned object. Activate copies the template and places it,
 * StepDuration checks on the copy before letting the base class count time, and Deactivate
 * destroys it. Instance is what links the three.
 */
#include "cards/SpawnTurret.h"

#include "cards/TurretAbility.h"
#include "combat/PlayerShip.h"
#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(SpawnTurret, DECKSTAR_FIELD(Turret), DECKSTAR_FIELD(SpawnOffset))

void SpawnTurret::Start() {
    if (!GetComponent<TurretAbility>()) GetGameObject()->AddComponent<TurretAbility>();
}

bool SpawnTurret::Activate() {
    // Ship and template are looked for first: without them the ability must not stay active.
    PlayerShip* ship = FindObjectOfType<PlayerShip>();
    const GameObject* original = Turret.Get();
    if (!ship || !original || !DurationAbility::Activate()) return false;
    // The copy becomes a child of this ability, so its world position has to be set afterwards: a
    // ship at (10, 0, 0) with the default offset puts it at (10, 0, 100).
    GameObject* turret = Instantiate(*original, &GetTransform());
    turret->GetTransform().SetPosition(ship->GetTransform().Position() + SpawnOffset);
    Instance = turret;
    return true;
}

void SpawnTurret::StepDuration() {
    // An empty reference and a pending destroy both count as a lost turret.
    if (Activated() && (!Instance.Get() || Instance->IsDestroyRequested())) {
        Deactivate();
        return;
    }
    DurationAbility::StepDuration();
}

void SpawnTurret::Deactivate() {
    DurationAbility::Deactivate();
    if (GameObject* turret = Instance.Get()) Destroy(turret);
    Instance = nullptr;
}

}  // namespace deckstar
