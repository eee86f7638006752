#include "platform/sdl/SdlInput.h"

#include "platform/input/Input.h"

namespace deckstar {

Key SdlInput::TranslateKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (key - SDLK_0));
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
            if (key == Key::Unknown) return false;
            Input::InjectKey(key, event.type == SDL_KEYDOWN, event.key.repeat != 0);
            return true;
        }
        case SDL_TEXTINPUT:
            Input::InjectText(event.text.text);
            return true;
        default:
            return false;
    }
}

}  // namespace deckstar
