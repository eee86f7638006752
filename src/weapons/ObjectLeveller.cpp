/*
 * Resets its world rotation to identity in every LateUpdate, overriding inherited turns.
 */
#include "weapons/ObjectLeveller.h"

#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(ObjectLeveller)

void ObjectLeveller::LateUpdate() { GetTransform().SetRotation(Quaternion::Identity()); }

}  // namespace deckstar
