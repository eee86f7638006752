/*
 * Multiplies a graphic's colour by its state tint and the group's alpha; the base Draw paints
 * nothing.
 */
#include "platform/ui/Graphic.h"

namespace deckstar {

DECKSTAR_REGISTER(Graphic, DECKSTAR_FIELD(Color), DECKSTAR_FIELD(RaycastTarget))

::deckstar::Color Graphic::DrawColor(float groupAlpha) const {
    ::deckstar::Color c = Color * stateTint_;
    c.a *= groupAlpha;
    return c;
}

void Graphic::Draw(UiDrawContext&, const Rect&, float, float) {}

}  // namespace deckstar
