#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/util/ValueTween.h"

namespace deckstar {

class Image;

// Flashes an image NumFlashes times, each a fade from opaque to transparent over FlashDuration.
class FlashImageEffect : public Component {
    DECKSTAR_COMPONENT(FlashImageEffect, Component)
public:
    FloatTween FlashTween;
    int32_t NumFlashes = 2;
    float FlashDuration = 0.4f;
    Ref<::deckstar::Image> Image;

    // Restarts the flash on target with the full count.
    void Activate(::deckstar::Image* target);
    int32_t FlashCount() const { return flashCount; }

    void Update() override;

private:
    int32_t flashCount = 2;
};

}  // namespace deckstar
