#pragma once

#include "platform/core/Component.h"

namespace deckstar {

// Keeps its object unrotated in world space whatever its parents do (after they turned).
class ObjectLeveller : public Component {
    DECKSTAR_COMPONENT(ObjectLeveller, Component)

    void LateUpdate() override;
};

}  // namespace deckstar
