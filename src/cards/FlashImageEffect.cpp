/*
 * Repeats an alpha fade from 1 to 0: Activate starts the first one, and Update starts the others
 * until flashCount is used up, then disables the component.
 */
#include "cards/FlashImageEffect.h"

#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/ui/Image.h"

namespace deckstar {

DECKSTAR_REGISTER(FlashImageEffect, DECKSTAR_FIELD(NumFlashes), DECKSTAR_FIELD(FlashDuration), DECKSTAR_FIELD(Image))

void FlashImageEffect::Activate(::deckstar::Image* target) {
    Image = target;
    // The first fade starts right here, so NumFlashes 2 leaves one repeat.
    flashCount = NumFlashes - 1;
    FlashTween.Start(1.0f, 0.0f, FlashDuration, Easing::CubicOut);
    SetEnabled(true);
}

void FlashImageEffect::Update() {
    if (!FlashTween.IsRunning()) {
        if (flashCount <= 0) {
            SetEnabled(false);
        } else {
            FlashTween.Start(1.0f, 0.0f, FlashDuration, Easing::CubicOut);
            --flashCount;
        }
        // A frame that restarts the fade doesn't advance it; the image changes from the next frame
        // on.
        return;
    }
    FlashTween.Advance(Time::DeltaTime());
    if (::deckstar::Image* image = Image.Get()) image->Color.a = FlashTween.Value();
}

}  // namespace deckstar
