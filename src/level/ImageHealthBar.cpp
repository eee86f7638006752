/*
 * Forwards a hull's durability changes straight to an image's fill amount.
 */
#include "level/ImageHealthBar.h"

#include "combat/Hull.h"
#include "platform/core/TypeInfo.h"
#include "platform/ui/Image.h"

namespace deckstar {

DECKSTAR_REGISTER(ImageHealthBar, DECKSTAR_FIELD(HealthFill), DECKSTAR_FIELD(Hull))

void ImageHealthBar::Start() {
    // Start just subscribes, so the image keeps its fill until the hull first raises a change.
    if (deckstar::Hull* hull = Hull.Get())
        connection_ = hull->DurabilityChanged.AddScoped([this](float percentage) { OnHealthChange(percentage); });
}

void ImageHealthBar::OnHealthChange(float percentage) {
    if (Image* fill = HealthFill.Get()) fill->SetFillAmount(percentage);
}

}  // namespace deckstar
