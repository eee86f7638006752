#include "cards/RestoreShield.h"

#include "combat/PlayerShip.h"
#include "combat/Shield.h"
#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(RestoreShield)

bool RestoreShield::Activate() {
    PlayerShip* ship = FindObjectOfType<PlayerShip>();
    Shield* shield = ship ? ship->Shield() : nullptr;
    if (!shield || shield->IsUp()) return false;
    // Raising the shield: up again with its full power, as it starts.
    shield->SetPower(shield->MaxPower);
    shield->SetIsUp(true);
    return true;
}

}  // namespace deckstar
