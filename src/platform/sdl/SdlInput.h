#pragma once

#include <SDL.h>

#include "platform/input/Key.h"
#include "platform/math/Vector2.h"

namespace deckstar {

// Turns window events into Input injections: the first mouse button is the touch pointer
// (SDL also reports touches as that button), keys map to Key, typed text goes to the focused
// text field. The window's event pump calls HandleEvent for every event.
class SdlInput {
public:
    // pixelScale converts event coordinates to drawable pixels (high-density windows).
    // Returns true when the event was an input event and has been taken.
    static bool HandleEvent(const SDL_Event& event, Vector2 pixelScale = {1.0f, 1.0f});
    static Key TranslateKey(SDL_Keycode key);
};

}  // namespace deckstar
