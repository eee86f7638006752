/*
 * Fills the power at start and answers every impact with Up, leaving power and the up flag
 * unchanged.
 */
#include "combat/Shield.h"

#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(Shield, DECKSTAR_FIELD(MaxPower), DECKSTAR_FIELD(HitEffect))
DECKSTAR_ENUM(Shield::ImpactStatus, Up, Failed, Down)

void Shield::Start() { power_ = MaxPower; }

Shield::ImpactStatus Shield::TakeImpact(DamageImpact) { return ImpactStatus::Up; }

}  // namespace deckstar
