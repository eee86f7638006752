#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeInfo.h"
#include "platform/input/Key.h"

namespace deckstar {

// A desktop key for the Button on its object: pressing Key presses the button as a tap would,
// while the object is active and the button interactable. Set up in content, e.g.
// {"type": "KeyShortcut", "Key": "Escape"} on a pause button. Return also answers to the
// keypad's Enter.
class KeyShortcut : public Component {
public:
    DECKSTAR_COMPONENT(KeyShortcut, Component)

    ::deckstar::Key Key = ::deckstar::Key::Unknown;

    void Update() override;
};

}  // namespace deckstar
