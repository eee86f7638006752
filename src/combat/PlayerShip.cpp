/*
 * Looks up the ship's parts in its object tree on every call and caches nothing, so a part
 * replaced during play is found, and callers must be ready for nullptr.
 */
#include "combat/PlayerShip.h"

#include "combat/Shield.h"
#include "combat/SimpleHull.h"
#include "platform/core/TypeInfo.h"
#include "weapons/MissileDeployPoint.h"
#include "weapons/Weapon.h"

namespace deckstar {

DECKSTAR_REGISTER(PlayerShip, DECKSTAR_FIELD(Title), DECKSTAR_FIELD(Description), DECKSTAR_FIELD(SimpleMaterial),
                  DECKSTAR_FIELD(DefaultWeapons))

SimpleHull* PlayerShip::Hull() const { return GetComponentInChildren<SimpleHull>(true); }
// The type needs its namespace here because the method of the same name hides it.
Shield* PlayerShip::Shield() const { return GetComponentInChildren<deckstar::Shield>(true); }
const std::string& PlayerShip::Id() const { return GetGameObject()->Name(); }

// When several points share a location, the first one in search order is used.
MissileDeployPoint* PlayerShip::GetDeployPoint(MissileDeployer::DeployLocation location) const {
    for (MissileDeployPoint* point : GetComponentsInChildren<MissileDeployPoint>())
        if (point->Enabled() && point->Location == location) return point;
    return nullptr;
}

}  // namespace deckstar
