/*
 * Queues injected pointer, key and text events and presents them frame by frame, so that code sees
 * steady input within a frame. NewFrame swaps the queues in and derives the down, up and held
 * flags from them. EnsureInstalled, reached from the inject functions and many of the queries,
 * hooks BeginEngineFrame into the current engine's input phase. The state is static and has no
 * locking, so calls belong on one thread.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace deckstar {

namespace {

constexpr std::size_t KeyCount = static_cast<std::size_t>(Key::Count);

struct InputState {
    // Queued since the last frame.
    std::vector<PointerEvent> PendingPointer;
    std::vector<KeyEvent> PendingKeys;
    std::string PendingText;
    std::string PendingComposition;
    int PendingCompositionCursor = 0;
    // Tells a composition cleared to empty from one that did not change; an unchanged one carries
    // over from frame to frame.
    bool CompositionChanged = false;

    // Visible during the current frame.
    std::vector<PointerEvent> FramePointer;
    std::vector<KeyEvent> FrameKeys;
    std::string FrameText;
    std::string Composition;
    int CompositionCursor = 0;
    std::optional<Rect> TextArea;
    bool PointerDown = false;
    bool PointerUp = false;
    bool PointerHeld = false;
    bool OverUi = false;
    Vector2 Position;
    std::array<bool, KeyCount> Held{};
    std::array<bool, KeyCount> Down{};
    std::array<bool, KeyCount> Up{};
};

// Which engine carries our hook: the token dies with the hook, so an engine built later at
// the same address is not mistaken for the old one.
struct HookState {
    Engine* HookEngine = nullptr;
    std::weak_ptr<int> Token;
    uint64_t LastFrame = std::numeric_limits<uint64_t>::max();
    std::function<void()> Listener;
    std::function<void(std::optional<Rect>)> TextAreaListener;
};

HookState& Hook() {
    static HookState hook;
    return hook;
}

InputState& State() {
    static InputState state;
    return state;
}

// Keys outside the table share slot 0, which NewFrame never sets, so a query for one answers
// false.
std::size_t Index(Key key) {
    auto i = static_cast<std::size_t>(key);
    return i < KeyCount ? i : 0;
}

}  // namespace

bool Input::PointerDown() {
    EnsureInstalled();
    return State().PointerDown; }
bool Input::PointerUp() {
    EnsureInstalled();
    return State().PointerUp; }
bool Input::PointerHeld() {
    EnsureInstalled();
    return State().PointerHeld; }
Vector2 Input::PointerPosition() {
    EnsureInstalled();
    return State().Position;
}
bool Input::PointerOverUi() {
    EnsureInstalled();
    return State().OverUi; }
void Input::SetPointerOverUi(bool over) { State().OverUi = over; }

bool Input::KeyDown(Key key) {
    EnsureInstalled();
    return State().Down[Index(key)]; }
bool Input::KeyUp(Key key) {
    EnsureInstalled();
    return State().Up[Index(key)]; }
bool Input::KeyHeld(Key key) {
    EnsureInstalled();
    return State().Held[Index(key)]; }

const std::string& Input::TextEntered() {
    EnsureInstalled();
    return State().FrameText;
}
const std::string& Input::Composition() {
    EnsureInstalled();
    return State().Composition;
}
// This and the two readers below do not install the hook, so they depend on an earlier call that
// does.
int Input::CompositionCursor() { return State().CompositionCursor; }
const std::vector<PointerEvent>& Input::PointerEvents() { return State().FramePointer; }
const std::vector<KeyEvent>& Input::KeyEvents() { return State().FrameKeys; }

void Input::InjectPointer(PointerAction action, Vector2 position) {
    EnsureInstalled();
    State().PendingPointer.push_back({action, position});
}

void Input::InjectKey(Key key, bool pressed, bool repeat, KeyModifiers modifiers) {
    EnsureInstalled();
    State().PendingKeys.push_back({key, pressed, repeat, modifiers, {}});
}

void Input::InjectText(const std::string& utf8) {
    if (utf8.empty()) return;
    EnsureInstalled();
    InputState& s = State();
    s.PendingText += utf8;
    // The text also joins the key queue as an unnamed press, which keeps its order among the keys:
    // "a", a Backspace press and "b" give three entries in that order.
    s.PendingKeys.push_back({Key::Unknown, true, false, {}, utf8});
    // Committed text ends the composition it came from.
    s.PendingComposition.clear();
    s.PendingCompositionCursor = 0;
    s.CompositionChanged = true;
}

void Input::InjectComposition(const std::string& utf8, int cursor) {
    EnsureInstalled();
    InputState& s = State();
    s.PendingComposition = utf8;
    // The cursor is a byte offset into the UTF-8 text, from 0 to its length.
    s.PendingCompositionCursor = std::clamp(cursor, 0, static_cast<int>(utf8.size()));
    s.CompositionChanged = true;
}

void Input::SetTextInputArea(std::optional<Rect> area) {
    InputState& s = State();
    if (s.TextArea == area) return;
    // Text input starting or ending drops a composition in progress; a field that only moves
    // keeps it.
    if (!s.TextArea || !area) {
        s.Composition.clear();
        s.PendingComposition.clear();
        s.CompositionCursor = s.PendingCompositionCursor = 0;
    }
    // Stored before the listener runs, so that TextInputArea() already gives the new area there.
    s.TextArea = area;
    if (Hook().TextAreaListener) Hook().TextAreaListener(area);
}

std::optional<Rect> Input::TextInputArea() { return State().TextArea; }

void Input::SetTextInputListener(std::function<void(std::optional<Rect>)> listener) {
    Hook().TextAreaListener = std::move(listener);
}

void Input::NewFrame() {
    InputState& s = State();
    // Swapping and then clearing hands over the queue and lets the vectors reuse their storage.
    // Events injected later wait for the next frame.
    s.FramePointer.swap(s.PendingPointer);
    s.PendingPointer.clear();
    s.FrameKeys.swap(s.PendingKeys);
    s.PendingKeys.clear();
    s.FrameText.swap(s.PendingText);
    s.PendingText.clear();
    if (s.CompositionChanged) {
        s.Composition = s.PendingComposition;
        s.CompositionCursor = s.PendingCompositionCursor;
        s.CompositionChanged = false;
    }

    s.PointerDown = s.PointerUp = false;
    // The events are replayed in order, so a press and release within one frame set both
    // PointerDown and PointerUp and leave PointerHeld false.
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
        if (i == 0) continue;  // typed text and keys we do not name
        if (e.Pressed) {
            // Down marks only the change from released to held. A repeat whose first press was not
            // seen makes the key held without a Down.
            if (!e.Repeat && !s.Held[i]) s.Down[i] = true;
            s.Held[i] = true;
        } else {
            // A release of a key that was not held gives no Up.
            if (s.Held[i]) s.Up[i] = true;
            s.Held[i] = false;
        }
    }
}

void Input::BeginEngineFrame() {
    HookState& hook = Hook();
    uint64_t frame = Time::FrameCount();
    // A second call in the same frame would swap in the queues again and lose the input already
    // shown.
    if (frame == hook.LastFrame) return;
    hook.LastFrame = frame;
    NewFrame();
    if (hook.Listener) hook.Listener();
}

void Input::EnsureInstalled() {
    Engine* engine = Engine::Current();
    HookState& hook = Hook();
    // Without an engine nothing is installed, and injected events stay queued.
    if (!engine || (engine == hook.HookEngine && !hook.Token.expired())) return;
    auto token = std::make_shared<int>(0);
    hook.HookEngine = engine;
    hook.Token = token;
    // Another engine counts its own frames, so a number left from the previous one could match and
    // make BeginEngineFrame skip a frame.
    hook.LastFrame = std::numeric_limits<uint64_t>::max();
    // The lambda's copy of the token is what keeps it alive after this function returns.
    engine->AddFrameHook(FramePhase::Input, [token] { Input::BeginEngineFrame(); });
    // First use in the middle of a frame: this frame's input is due now.
    if (engine->InFrame()) BeginEngineFrame();
}

// The listener runs right after a frame's input has become visible, so it can already query it; an
// empty function removes it.
void Input::SetFrameListener(std::function<void()> listener) { Hook().Listener = std::move(listener); }

// The text-area listener is the window's wiring and stays.
void Input::Reset() { State() = InputState{}; }

}  // namespace deckstar
