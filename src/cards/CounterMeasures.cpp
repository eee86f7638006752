/*
 * Flies a flare from the ship along +Z with a tween, then bursts it and shoots at projectiles near
 * the burst. Activate creates the flare and enters Launching, Update moves it until LaunchTime has
 * elapsed, and Burst fires the shots, removes the flare and enters Done, which makes Update idle
 * until the next activation. The flare is only the visible part: if its template is empty, the
 * tween and the burst still run.
 */
#include "cards/CounterMeasures.h"

#include <algorithm>

#include "combat/PlayerShip.h"
#include "combat/SimplePlayerMovement.h"
#include "platform/core/Layers.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "weapons/Bullet.h"
#include "weapons/SimpleGun.h"

namespace deckstar {

DECKSTAR_REGISTER(CounterMeasures, DECKSTAR_FIELD(Projectile), DECKSTAR_FIELD(Launch), DECKSTAR_FIELD(FailLaunch),
                  DECKSTAR_FIELD(NumShots), DECKSTAR_FIELD(LaunchTime), DECKSTAR_FIELD(LaunchRange),
                  DECKSTAR_FIELD(Range), DECKSTAR_FIELD(Bullet))

bool CounterMeasures::Activate() {
    Player = FindObjectOfType<PlayerShip>();
    PlayerShip* ship = Player.Get();
    if (!ship) return false;
    // Activating again during a flight replaces the flare and restarts the launch from the ship's
    // present position.
    if (GameObject* previous = Instance.Get()) Destroy(previous);
    Instance = nullptr;
    if (const GameObject* flare = Projectile.Get()) {
        GameObject* made = Instantiate(*flare, &GetTransform());
        // With its own bullet behaviour off, the flare is placed by LaunchTween alone.
        if (::deckstar::Bullet* behaviour = made->GetComponent<::deckstar::Bullet>()) behaviour->SetEnabled(false);
        Instance = made;
    }
    const Vector3 from = ship->GetTransform().Position();
    LaunchTween.Start(from, from + Vector3(0.0f, 0.0f, LaunchRange), LaunchTime, Easing::CubicInOut);
    State = ActiveState::Launching;
    if (GameObject* flare = Instance.Get()) flare->GetTransform().SetPosition(from);
    return true;
}

void CounterMeasures::Update() {
    if (State != ActiveState::Launching) return;
    LaunchTween.Advance(Time::DeltaTime());
    const Vector3 at = LaunchTween.Value();
    if (GameObject* flare = Instance.Get()) flare->GetTransform().SetPosition(at);
    if (LaunchTween.Elapsed() >= LaunchTime) Burst(at);
}

void CounterMeasures::Burst(const Vector3& at) {
    GetTransform().SetPosition(at);
    const Quaternion rotation = GetTransform().Rotation();
    // The ship's movement knows the visible enemy projectiles ahead of it, nearest to the burst first.
    std::vector<::deckstar::Bullet*> targets;
    PlayerShip* ship = Player.Get();
    if (SimplePlayerMovement* movement = ship ? ship->GetComponent<SimplePlayerMovement>() : nullptr)
        targets = movement->GetObjectsFromLocationOnLayer<::deckstar::Bullet>(at, Layers::NameToLayer("Enemy"));
    // Destruction is requested first and carried out later, so projectiles already on their way
    // out are dropped here and don't use up a shot.
    std::erase_if(targets, [](const ::deckstar::Bullet* b) { return b->IsDestroyRequested(); });
    const TemplateRef& look = targets.empty() ? FailLaunch : Launch;
    if (const GameObject* burst = look.Get()) Instantiate(*burst, &GetTransform())->GetTransform().SetPosition(at);
    SimpleGun* gun = GetComponent<SimpleGun>();
    // A negative NumShots counts as 0; cast directly to size_t it would become huge and select
    // every target. With 5 targets and NumShots 3, the first 3 are shot at.
    const size_t shots = std::min(targets.size(), static_cast<size_t>(std::max(0, NumShots)));
    for (size_t i = 0; i < shots && gun; ++i) {
        // The gun sits on this same object, so turning the transform aims it before each shot.
        GetTransform().LookAt(targets[i]->GetTransform().Position());
        gun->Fire();
    }
    // Undoes the turns made by LookAt, so aiming at the last target doesn't carry over.
    GetTransform().SetRotation(rotation);
    if (GameObject* flare = Instance.Get()) Destroy(flare);
    Instance = nullptr;
    State = ActiveState::Done;
}

}  // namespace deckstar
