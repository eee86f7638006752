/*
 * Passes SDL events on to Input and connects SDL's clipboard and text input to the program.
 * HandleEvent stores the pixel scale, makes sure Install has run, then turns the event into an
 * injection by its type. In the other direction Input calls OnTextInputArea when the edited area
 * changes, and that starts or stops SDL's text input. The listener receives no scale of its own,
 * so it reads the last one from the shared state.
 */
#include "platform/sdl/SdlInput.h"

#include <cmath>
#include <optional>
#include <string>

#include "platform/input/Clipboard.h"
#include "platform/input/Input.h"
#include "platform/ui/TextLayout.h"

namespace deckstar {

namespace {

struct SdlInputState {
    bool Installed = false;
    Vector2 PixelScale{1.0f, 1.0f};
};

// The function-local static is built on first use, so it does not depend on the order in which
// other globals are initialised.
SdlInputState& State() {
    static SdlInputState state;
    return state;
}

void OnTextInputArea(std::optional<Rect> area) {
    if (!area) {
        SDL_StopTextInput();
        return;
    }
    // SDL wants window coordinates; the area is in drawable pixels.
    Vector2 scale = State().PixelScale;
    // At a scale of 2, an area starting at pixel 200 is passed on as 100. HandleEvent stores only
    // positive scales, so the division holds.
    SDL_Rect r{static_cast<int>(std::lround(area->X / scale.x)), static_cast<int>(std::lround(area->Y / scale.y)),
               static_cast<int>(std::lround(area->Width / scale.x)), static_cast<int>(std::lround(area->Height / scale.y))};
    // The rectangle is set before text input starts, so an IME that opens has its position
    // already.
    SDL_SetTextInputRect(&r);
    SDL_StartTextInput();
}

}  // namespace

void SdlInput::Install() {
    SdlInputState& s = State();
    if (s.Installed) return;
    s.Installed = true;
    Clipboard::SetProvider(
        [] {
            char* text = SDL_GetClipboardText();
            // The text is copied before SDL's buffer is freed; a null result becomes an empty
            // string.
            std::string copy = text ? text : "";
            SDL_free(text);
            return copy;
        },
        [](const std::string& text) { SDL_SetClipboardText(text.c_str()); });
    Input::SetTextInputListener(&OnTextInputArea);
    // Applies the present state at once, because a field may have gained the focus before the
    // listener was connected. With no field focused this stops text input.
    OnTextInputArea(Input::TextInputArea());
}

KeyModifiers SdlInput::TranslateModifiers(Uint16 mod) {
    // The GUI key counts as Ctrl, so Command shortcuts on a Mac act like Ctrl shortcuts elsewhere.
    return {(mod & KMOD_SHIFT) != 0, (mod & (KMOD_CTRL | KMOD_GUI)) != 0, (mod & KMOD_ALT) != 0};
}

Key SdlInput::TranslateKey(SDL_Keycode key) {
    // These range mappings need the Key enumerators to be consecutive and in SDL's order. SDL
    // reports letters by their lower-case code even with Shift held.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (key - SDLK_0));
    // SDL places keypad 0 after keypad 9, so 0 cannot be part of this range and has its own case
    // below. Keypad digits become the same keys as the main row.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return static_cast<Key>(static_cast<int>(Key::Alpha1) + (key - SDLK_KP_1));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_RETURN: return Key::Return;
        case SDLK_KP_ENTER: return Key::KeypadEnter;
        case SDLK_KP_0: return Key::Alpha0;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_TAB: return Key::Tab;
        case SDLK_SPACE: return Key::Space;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        default: return Key::Unknown;
    }
}

bool SdlInput::HandleEvent(const SDL_Event& event, Vector2 scale) {
    // Must come before Install, whose call to OnTextInputArea already divides by this scale.
    State().PixelScale = {scale.x > 0 ? scale.x : 1.0f, scale.y > 0 ? scale.y : 1.0f};
    Install();
    auto at = [&](int x, int y) { return Vector2(static_cast<float>(x) * scale.x, static_cast<float>(y) * scale.y); };
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT) return false;
            Input::InjectPointer(event.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Press : PointerAction::Release,
                                 at(event.button.x, event.button.y));
            return true;
        case SDL_MOUSEMOTION:
            Input::InjectPointer(PointerAction::Move, at(event.motion.x, event.motion.y));
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key key = TranslateKey(event.key.keysym.sym);
            // Keys without a mapping are reported as not taken, so the caller can still use them.
            if (key == Key::Unknown) return false;
            Input::InjectKey(key, event.type == SDL_KEYDOWN, event.key.repeat != 0, TranslateModifiers(event.key.keysym.mod));
            return true;
        }
        case SDL_TEXTINPUT:
            // A key that types a character also sends its own key event, so Input receives both
            // the key and the text.
            Input::InjectText(event.text.text);
            return true;
        case SDL_TEXTEDITING: {
            // The cursor comes in characters; Input keeps bytes.
            std::string text = event.edit.text;
            std::size_t at = 0;
            // For "éa" with the cursor after one character this gives 2, as é takes two bytes in
            // UTF-8. The size test ends the walk if SDL's position lies beyond the text.
            for (int n = 0; n < event.edit.start && at < text.size(); ++n) at += TextLayout::CodePointLength(text, at);
            Input::InjectComposition(text, static_cast<int>(at));
            return true;
        }
        default:
            return false;
    }
}

}  // namespace deckstar
