#pragma once

#include <SDL.h>

#include "platform/input/InputEvent.h"
#include "platform/input/Key.h"
#include "platform/math/Vector2.h"

namespace deckstar {

// Turns window events into Input injections: the first mouse button is the touch pointer
// (SDL also reports touches as that button), keys map to Key with their modifiers, typed text
// and the IME's composition go to the focused text field. The window's event pump calls
// HandleEvent for every event; the first call also connects the system clipboard and the
// IME (text input on while a field has the focus, candidates placed at the field).
class SdlInput {
public:
    // pixelScale converts event coordinates to drawable pixels (high-density windows).
    // Returns true when the event was an input event and has been taken.
    static bool HandleEvent(const SDL_Event& event, Vector2 pixelScale = {1.0f, 1.0f});
    static Key TranslateKey(SDL_Keycode key);
    static KeyModifiers TranslateModifiers(Uint16 mod);
    // Connects the clipboard and the text-input area to SDL (done by the first HandleEvent).
    static void Install();
};

}  // namespace deckstar
