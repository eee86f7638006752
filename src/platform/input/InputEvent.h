#pragma once

#include <string>

#include "platform/input/Key.h"
#include "platform/math/Vector2.h"

namespace deckstar {

enum class PointerAction { Press, Release, Move };

// One pointer change in window pixels (y down). The mouse's first button is the touch.
struct PointerEvent {
    PointerAction Action = PointerAction::Move;
    Vector2 Position;
};

// One key change; Repeat marks the auto-repeat of a held key (text fields honour it,
// shortcuts do not).
struct KeyEvent {
    Key KeyCode = Key::Unknown;
    bool Pressed = true;
    bool Repeat = false;
};

}  // namespace deckstar
