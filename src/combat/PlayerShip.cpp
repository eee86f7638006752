#include "combat/PlayerShip.h"

#include "combat/Shield.h"
#include "combat/SimpleHull.h"
#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(PlayerShip, DECKSTAR_FIELD(Title), DECKSTAR_FIELD(Description))

SimpleHull* PlayerShip::Hull() const { return GetComponentInChildren<SimpleHull>(true); }
Shield* PlayerShip::Shield() const { return GetComponentInChildren<deckstar::Shield>(true); }
const std::string& PlayerShip::Id() const { return GetGameObject()->Name(); }

}  // namespace deckstar
