#pragma once

#include "platform/core/Component.h"

namespace deckstar {

// The wave counter: writes "Waves: current/total" into the text on its own object.
class WavesLabel : public Component {
    DECKSTAR_COMPONENT(WavesLabel, Component)

    void Update() override;
};

}  // namespace deckstar
