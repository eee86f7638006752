/*
 * Each frame passes the selector's threat to Track; a null threat sends the turret back to rest.
 */
#include "weapons/ThreatTargeter.h"

#include "combat/PlayerShip.h"
#include "weapons/SceneLookup.h"
#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"
#include "weapons/TargetSelector.h"

namespace deckstar {

DECKSTAR_REGISTER(ThreatTargeter, DECKSTAR_FIELD(Range))

GameObject* ThreatTargeter::GetThreat() const {
    TargetSelector* selector = GetComponent<TargetSelector>();
    return selector ? selector->GetHighestThreat() : nullptr;
}

void ThreatTargeter::Update() {
    // Without a player ship the turret holds still and its gun keeps its state.
    if (!FindLevelObject<PlayerShip>()) return;
    Track(GetThreat(), Range);
}

}  // namespace deckstar
