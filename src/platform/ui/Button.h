#pragma once

#include "platform/ui/Selectable.h"
#include "platform/util/Event.h"

namespace deckstar {

// A tap target: a press and a release on it, while it is interactable, is a click.
class Button : public Selectable {
public:
    DECKSTAR_COMPONENT(Button, Selectable)

    Event<> OnClick;

    // Clicks it from code, as a tap would (nothing happens when it is not interactable).
    void Press();
    void OnPointerClick() override { Press(); }
};

}  // namespace deckstar
