#pragma once

#include <string>
#include <vector>

#include "combat/SpaceShip.h"
#include "platform/core/Ref.h"
#include "platform/render/MaterialParameters.h"
#include "weapons/MissileDeployer.h"

namespace deckstar {

class MissileDeployPoint;
class SimpleHull;
class Shield;
class Weapon;

// The player's ship. Its hull and shield are found on it or below it, inactive ones included;
// its Id is the name of its object (for a template, the key of the ship catalogue and the
// inventory).
class PlayerShip : public SpaceShip {
    DECKSTAR_COMPONENT(PlayerShip, SpaceShip)
public:
    // Shown by the hangar; filled in from the ship catalogue "ShipData".
    std::string Title;
    std::string Description;
    // The hangar display's look of the ship; no entries for none.
    MaterialParameters SimpleMaterial;
    // The guns that weapon-boosting abilities change (the template lists them).
    std::vector<Ref<Weapon>> DefaultWeapons;

    deckstar::SimpleHull* Hull() const;
    deckstar::Shield* Shield() const;
    const std::string& Id() const;

    // The first active launch point on the ship or below it with this location, or nullptr.
    MissileDeployPoint* GetDeployPoint(MissileDeployer::DeployLocation location) const;
};

}  // namespace deckstar
