/*
 * Moves new missiles from the ship to their launch points with their Bullet component switched
 * off, then starts them as a group. Deploy queues a missile with its own tween and enables this
 * component; Update advances the tweens and calls ActivateMissiles when the front one is done. The
 * queue is in order of deployment, so its front is the oldest. Once the queue is empty, Update
 * disables the component until the next Deploy.
 */
#include "weapons/MissileDeployer.h"

#include <algorithm>

#include "combat/PlayerShip.h"
#include "weapons/SceneLookup.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "weapons/Bullet.h"
#include "weapons/MissileDeployPoint.h"

namespace deckstar {

DECKSTAR_REGISTER(MissileDeployer)
DECKSTAR_ENUM(MissileDeployer::DeployLocation, Left, Right, Front)

namespace {
constexpr float GlideTime = 1.0f;
}

void MissileDeployer::SetBehaviour(GameObject& missile, bool on) {
    if (Bullet* bullet = missile.GetComponent<Bullet>()) bullet->SetEnabled(on);
}

void MissileDeployer::Deploy(GameObject* missile, DeployLocation location) {
    if (!missile) return;
    SetEnabled(true);
    PlayerShip* ship = FindLevelObject<PlayerShip>();
    DeployHelper helper;
    helper.missile = Ref<GameObject>(missile);
    helper.location = location;
    Vector3 from = ship ? ship->GetTransform().Position() : missile->GetTransform().Position();
    MissileDeployPoint* point = ship ? ship->GetDeployPoint(location) : nullptr;
    // Both ends are fixed here, so the glide does not follow a ship that moves on. Without a ship
    // or launch point the missile waits out the glide in place.
    Vector3 to = point ? point->GetTransform().Position() : from;
    helper.tween.Start(from, to, GlideTime, Easing::CubicInOut);
    missile->GetTransform().SetPosition(helper.tween.StartValue());
    SetBehaviour(*missile, false);
    deploys.push_back(std::move(helper));
}

void MissileDeployer::Update() {
    // Dropping lost missiles first keeps front() on one that still exists.
    std::erase_if(deploys, [](const DeployHelper& d) { return !d.missile; });
    if (deploys.empty()) {
        SetEnabled(false);
        return;
    }
    // Later missiles are cut short: deployed at 0 s and 0.4 s, both are released at about 1 s, the
    // second after 0.6 s of glide.
    if (deploys.front().tween.Elapsed() >= GlideTime) {
        ActivateMissiles();
        return;
    }
    float dt = Time::DeltaTime();
    for (DeployHelper& d : deploys) {
        GameObject* missile = d.missile.Get();
        if (!missile || d.tween.Elapsed() >= GlideTime) continue;
        d.tween.Advance(dt);
        missile->GetTransform().SetPosition(d.tween.Value());
    }
}

void MissileDeployer::ActivateMissiles() {
    for (DeployHelper& d : deploys) {
        GameObject* missile = d.missile.Get();
        if (!missile) continue;
        if (Bullet* bullet = missile->GetComponent<Bullet>()) {
            // Spawn gets the transform as the glide left it, before the bullet's own updates
            // resume.
            bullet->Spawn(missile->GetTransform());
            bullet->SetEnabled(true);
        }
    }
    deploys.clear();
}

}  // namespace deckstar
