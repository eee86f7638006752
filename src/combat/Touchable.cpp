/*
 * Registers the touch area and gives it an empty Draw.
 */
#include "combat/Touchable.h"

#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(Touchable)

void Touchable::Draw(UiDrawContext&, const Rect&, float, float) {}

}  // namespace deckstar
