/*
 * Polls Input on each Update for the configured key and calls Press() on the Button directly,
 * without going through pointer routing or focus.
 */
#include "platform/ui/KeyShortcut.h"

#include "platform/core/EnumNames.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"

namespace deckstar {

DECKSTAR_ENUM(Key, Unknown, Escape, Return, KeypadEnter, Backspace, Delete, Tab, Space, Left, Right, Up, Down, Home,
              End, Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9, A, B, C, D, E, F,
              G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10,
              F11, F12)
DECKSTAR_REGISTER(KeyShortcut, DECKSTAR_FIELD(Key))

void KeyShortcut::Update() {
    // Inside the class the name Key means the field, so the enum has to be written with its full
    // ::deckstar::Key path.
    if (Key == ::deckstar::Key::Unknown) return;
    bool down = Input::KeyDown(Key) || (Key == ::deckstar::Key::Return && Input::KeyDown(::deckstar::Key::KeypadEnter));
    if (!down) return;
    Button* button = GetComponent<Button>();
    if (button && button->IsInteractable()) button->Press();
}

}  // namespace deckstar
