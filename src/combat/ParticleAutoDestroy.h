#pragma once

#include "platform/core/Component.h"

namespace deckstar {

// On a particle-effect template: removes its object once the particle system on the same
// object has run its main duration.
class ParticleAutoDestroy : public Component {
    DECKSTAR_COMPONENT(ParticleAutoDestroy, Component)

    void Start() override;
};

}  // namespace deckstar
