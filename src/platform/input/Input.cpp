#include "platform/input/Input.h"

#include <array>
#include <cstddef>

namespace deckstar {

namespace {

constexpr std::size_t KeyCount = static_cast<std::size_t>(Key::Count);

struct InputState {
    // Queued since the last frame.
    std::vector<PointerEvent> PendingPointer;
    std::vector<KeyEvent> PendingKeys;
    std::string PendingText;

    // Visible during the current frame.
    std::vector<PointerEvent> FramePointer;
    std::vector<KeyEvent> FrameKeys;
    std::string FrameText;
    bool PointerDown = false;
    bool PointerUp = false;
    bool PointerHeld = false;
    bool OverUi = false;
    Vector2 Position;
    std::array<bool, KeyCount> Held{};
    std::array<bool, KeyCount> Down{};
    std::array<bool, KeyCount> Up{};
};

InputState& State() {
    static InputState state;
    return state;
}

std::size_t Index(Key key) {
    auto i = static_cast<std::size_t>(key);
    return i < KeyCount ? i : 0;
}

}  // namespace

bool Input::PointerDown() { return State().PointerDown; }
bool Input::PointerUp() { return State().PointerUp; }
bool Input::PointerHeld() { return State().PointerHeld; }
Vector2 Input::PointerPosition() { return State().Position; }
bool Input::PointerOverUi() { return State().OverUi; }
void Input::SetPointerOverUi(bool over) { State().OverUi = over; }

bool Input::KeyDown(Key key) { return State().Down[Index(key)]; }
bool Input::KeyUp(Key key) { return State().Up[Index(key)]; }
bool Input::KeyHeld(Key key) { return State().Held[Index(key)]; }

const std::string& Input::TextEntered() { return State().FrameText; }
const std::vector<PointerEvent>& Input::PointerEvents() { return State().FramePointer; }
const std::vector<KeyEvent>& Input::KeyEvents() { return State().FrameKeys; }

void Input::InjectPointer(PointerAction action, Vector2 position) {
    State().PendingPointer.push_back({action, position});
}

void Input::InjectKey(Key key, bool pressed, bool repeat) {
    State().PendingKeys.push_back({key, pressed, repeat});
}

void Input::InjectText(const std::string& utf8) { State().PendingText += utf8; }

void Input::NewFrame() {
    InputState& s = State();
    s.FramePointer.swap(s.PendingPointer);
    s.PendingPointer.clear();
    s.FrameKeys.swap(s.PendingKeys);
    s.PendingKeys.clear();
    s.FrameText.swap(s.PendingText);
    s.PendingText.clear();

    s.PointerDown = s.PointerUp = false;
    for (const PointerEvent& e : s.FramePointer) {
        s.Position = e.Position;
        if (e.Action == PointerAction::Press) {
            s.PointerDown = true;
            s.PointerHeld = true;
        } else if (e.Action == PointerAction::Release) {
            s.PointerUp = true;
            s.PointerHeld = false;
        }
    }

    s.Down.fill(false);
    s.Up.fill(false);
    for (const KeyEvent& e : s.FrameKeys) {
        std::size_t i = Index(e.KeyCode);
        if (i == 0) continue;
        if (e.Pressed) {
            if (!e.Repeat && !s.Held[i]) s.Down[i] = true;
            s.Held[i] = true;
        } else {
            if (s.Held[i]) s.Up[i] = true;
            s.Held[i] = false;
        }
    }
}

void Input::Reset() { State() = InputState{}; }

}  // namespace deckstar
