/*
 * Creates three missiles in turn and links each with a shared HomingCluster in both directions
 * before deploying it, so the missile knows its group by the time it is handed over.
 */
#include "cards/HomingTripleShot.h"

#include "combat/Enemy.h"
#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"
#include "weapons/HomingBullet.h"
#include "weapons/HomingCluster.h"
#include "weapons/MissileDeployer.h"

namespace deckstar {

DECKSTAR_REGISTER(HomingTripleShot, DECKSTAR_FIELD(BulletType))

bool HomingTripleShot::Activate() {
    const GameObject* original = BulletType.Get();
    MissileDeployer* deployer = GetComponent<MissileDeployer>();
    if (!original || !deployer) return false;
    // Added after the checks above, so a failed activation leaves no cluster behind; each
    // successful one adds its own.
    auto* cluster = GetGameObject()->AddComponent<HomingCluster>();
    using Location = MissileDeployer::DeployLocation;
    for (Location location : {Location::Left, Location::Right, Location::Front}) {
        GameObject* missile = Instantiate(*original, &GetTransform());
        // A missile without a HomingBullet is deployed but stays outside the cluster.
        if (HomingBullet* homing = missile->GetComponent<HomingBullet>()) {
            homing->SetCluster(cluster);
            cluster->Bullets.emplace_back(homing);
        }
        deployer->Deploy(missile, location);
    }
    return true;
}

}  // namespace deckstar
