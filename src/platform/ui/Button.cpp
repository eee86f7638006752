/*
 * Raises OnClick for taps and code alike, through one interactable check.
 */
#include "platform/ui/Button.h"

namespace deckstar {

DECKSTAR_REGISTER(Button)

void Button::Press() {
    if (IsInteractable()) OnClick.Invoke();
}

}  // namespace deckstar
