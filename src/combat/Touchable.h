#pragma once

#include "platform/ui/Graphic.h"

namespace deckstar {

// An interface element that draws nothing but catches touches like any visible element
// (an invisible hit area for a widget above it).
class Touchable : public Graphic {
    DECKSTAR_COMPONENT(Touchable, Graphic)

    void Draw(UiDrawContext& context, const Rect& rect, float scale, float groupAlpha) override;
};

}  // namespace deckstar
