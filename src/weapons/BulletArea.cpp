/*
 * Looks up the level's implementation of each interface by type, so projectiles need not know the
 * concrete classes behind them.
 */
#include "weapons/BulletArea.h"

#include "weapons/SceneLookup.h"
#include "weapons/DamageResolvers.h"

namespace deckstar {

BulletArea* BulletArea::Find() { return FindLevelObject<BulletArea>(); }
UnitHitResolver* UnitHitResolver::Find() { return FindLevelObject<UnitHitResolver>(); }
BulletHitResolver* BulletHitResolver::Find() { return FindLevelObject<BulletHitResolver>(); }

}  // namespace deckstar
