#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeInfo.h"

namespace deckstar {

// Fades, locks or lets the pointer through a whole subtree of the interface. Nested groups
// multiply their alpha and both flags must allow.
class CanvasGroup : public Component {
public:
    DECKSTAR_COMPONENT(CanvasGroup, Component)

    float Alpha = 1.0f;
    bool Interactable = true;
    bool BlocksRaycasts = true;
};

}  // namespace deckstar
