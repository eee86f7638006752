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

// Modifier keys held with a key (Control also stands for the Command key of some keyboards).
struct KeyModifiers {
    bool Shift = false;
    bool Control = false;
    bool Alt = false;
};

// One key change or one piece of typed text, in the order they happened. Repeat marks the
// auto-repeat of a held key (text fields honour it, shortcuts do not). Typed text (UTF-8,
// from the keyboard or a finished IME composition) has KeyCode Unknown and Text set.
struct KeyEvent {
    Key KeyCode = Key::Unknown;
    bool Pressed = true;
    bool Repeat = false;
    KeyModifiers Modifiers;
    std::string Text;

    bool IsText() const { return !Text.empty(); }
};

}  // namespace deckstar
