#include "combat/Shield.h"

#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(Shield, DECKSTAR_FIELD(MaxPower))
DECKSTAR_ENUM(Shield::ImpactStatus, Up, Failed, Down)

void Shield::Start() { power_ = MaxPower; }

}  // namespace deckstar
