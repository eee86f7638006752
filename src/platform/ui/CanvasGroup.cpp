/*
 * Registers CanvasGroup with its three fields; it has no logic here.
 */
#include "platform/ui/CanvasGroup.h"

namespace deckstar {

DECKSTAR_REGISTER(CanvasGroup, DECKSTAR_FIELD(Alpha), DECKSTAR_FIELD(Interactable), DECKSTAR_FIELD(BlocksRaycasts))

}  // namespace deckstar
