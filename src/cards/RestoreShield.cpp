#include "cards/RestoreShield.h"

#include "combat/PlayerShip.h"
#include "combat/Shield.h"
#include "combat/SimpleShield.h"
#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(RestoreShield)

bool RestoreShield::Activate() {
    PlayerShip* ship = FindObjectOfType<PlayerShip>();
    Shield* shield = ship ? ship->Shield() : nullptr;
    if (!shield || shield->IsUp()) return false;
    // The shield raises itself (full power, its look switched on, its sound); a plain shield
    // has no activation of its own and is set up at full power.
    if (auto* simple = dynamic_cast<SimpleShield*>(shield)) {
        simple->Activate();
        return true;
    }
    shield->SetPower(shield->MaxPower);
    shield->SetIsUp(true);
    return true;
}

}  // namespace deckstar
