#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/InputEvent.h"
#include "platform/input/Key.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Rect.h"

namespace deckstar {

// Frame-stable pointer and keyboard state. The window (or a test) injects events at any time;
// they are queued and become visible together at the next NewFrame(), which the engine's input
// phase calls, so every component sees the same input during one frame. Main thread only.
class Input {
public:
    // Pointer: pressed or released at least once during this frame, held at its end.
    static bool PointerDown();
    static bool PointerUp();
    static bool PointerHeld();
    static Vector2 PointerPosition();

    // True when the pointer (or this frame's press) lies over an interface element that
    // blocks it; world input should then ignore the pointer.
    static bool PointerOverUi();
    static void SetPointerOverUi(bool over);

    // Keys: edges ignore auto-repeat, so a held key fires a shortcut once.
    static bool KeyDown(Key key);
    static bool KeyUp(Key key);
    static bool KeyHeld(Key key);

    // Text typed during this frame (UTF-8), for the focused text field.
    static const std::string& TextEntered();
    // The IME's unfinished composition (shown in the focused field, not yet typed) and the
    // cursor inside it in bytes; empty when none.
    static const std::string& Composition();
    static int CompositionCursor();
    // This frame's events in arrival order, for consumers that need the sequence.
    static const std::vector<PointerEvent>& PointerEvents();
    static const std::vector<KeyEvent>& KeyEvents();

    static void InjectPointer(PointerAction action, Vector2 position);
    static void InjectKey(Key key, bool pressed, bool repeat = false, KeyModifiers modifiers = {});
    static void InjectText(const std::string& utf8);
    static void InjectComposition(const std::string& utf8, int cursor);

    // Where the focused text field is (window pixels), so the platform can place the IME's
    // candidate window; nullopt when no field wants text. The listener hears every change.
    static void SetTextInputArea(std::optional<Rect> area);
    static std::optional<Rect> TextInputArea();
    static void SetTextInputListener(std::function<void(std::optional<Rect>)> listener);

    // Drops the previous frame's edges and applies everything injected since.
    static void NewFrame();
    // The engine's input phase: NewFrame once per engine frame, then the frame listener (the
    // interface's pointer routing). Installed as an Input hook of the current engine on first
    // use of this class, so injected events reach components with no setup.
    static void BeginEngineFrame();
    static void EnsureInstalled();
    static void SetFrameListener(std::function<void()> listener);
    // Forgets all state and queued events (tests, engine shutdown).
    static void Reset();
};

}  // namespace deckstar
