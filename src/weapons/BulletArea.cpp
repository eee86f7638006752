#include "weapons/BulletArea.h"

#include "platform/core/Object.h"
#include "weapons/DamageResolvers.h"

namespace deckstar {

BulletArea* BulletArea::Find() { return FindObjectOfType<BulletArea>(); }
UnitHitResolver* UnitHitResolver::Find() { return FindObjectOfType<UnitHitResolver>(); }
BulletHitResolver* BulletHitResolver::Find() { return FindObjectOfType<BulletHitResolver>(); }

}  // namespace deckstar
