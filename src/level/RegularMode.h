#pragma once

#include "platform/core/Component.h"

namespace deckstar {

// Chooses the regular (On) or the development wave templates. One per process.
class RegularMode : public Component {
    DECKSTAR_COMPONENT(RegularMode, Component)

    bool On = true;

    // Created on demand with On false: without a scene that places one, levels use the
    // development templates.
    static RegularMode* Instance();

    void Start() override;
    void OnDestroy() override;
};

}  // namespace deckstar
