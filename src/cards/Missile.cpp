/*
 * Creates a missile under the card's transform and hands it to the deployer to launch. Template
 * and deployer are both checked before anything is created, so a false result means no missile was
 * made.
 */
#include "cards/Missile.h"

#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"
#include "weapons/MissileDeployer.h"

namespace deckstar {

DECKSTAR_REGISTER(Missile, DECKSTAR_FIELD(BulletType))

bool Missile::Activate() {
    const GameObject* original = BulletType.Get();
    MissileDeployer* deployer = GetComponent<MissileDeployer>();
    if (!original || !deployer) return false;  // a card without its missile or deployer does nothing
    GameObject* missile = Instantiate(*original, &GetTransform());
    deployer->Deploy(missile, MissileDeployer::DeployLocation::Front);
    return true;
}

}  // namespace deckstar
