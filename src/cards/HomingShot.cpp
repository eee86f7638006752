/*
 * Chooses the target first, then creates the missile under the card, deploys it and finally gives
 * it the target. With no template or deployer, Activate returns false before creating anything.
 */
#include "cards/HomingShot.h"

#include "combat/Enemy.h"
#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"
#include "weapons/HomingBullet.h"
#include "weapons/MissileDeployer.h"

namespace deckstar {

DECKSTAR_REGISTER(HomingShot, DECKSTAR_FIELD(BulletType))

bool HomingShot::Activate() {
    const GameObject* original = BulletType.Get();
    MissileDeployer* deployer = GetComponent<MissileDeployer>();
    if (!original || !deployer) return false;
    Enemy* target = HomingBullet::SelectTarget();
    GameObject* missile = Instantiate(*original, &GetTransform());
    deployer->Deploy(missile, MissileDeployer::DeployLocation::Front);
    // A missile without a HomingBullet is still deployed, just without a target.
    if (HomingBullet* homing = missile->GetComponent<HomingBullet>()) homing->SetTarget(target);
    return true;
}

}  // namespace deckstar
