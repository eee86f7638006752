#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Color.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UiDrawContext.h"

namespace deckstar {

// Base of everything the interface draws. RaycastTarget makes it catch the pointer (and so
// keep taps from reaching the world and the widgets beneath it).
class Graphic : public Component {
public:
    DECKSTAR_COMPONENT(Graphic, Component)

    // The member is named as content names it, so the type is spelt qualified in this class.
    ::deckstar::Color Color = ::deckstar::Color::White();
    bool RaycastTarget = true;

    // Color with the state tint of a selectable that drives it and the canvas groups' alpha.
    ::deckstar::Color DrawColor(float groupAlpha) const;
    // Runtime multiplier set by a Button, Slider or InputField to show its state.
    void SetStateTint(::deckstar::Color tint) { stateTint_ = tint; }
    ::deckstar::Color StateTint() const { return stateTint_; }

    // rect is in canvas units after scaling; scale is the accumulated scale of the element.
    virtual void Draw(UiDrawContext& context, const Rect& rect, float scale, float groupAlpha);

private:
    ::deckstar::Color stateTint_ = ::deckstar::Color::White();
};

}  // namespace deckstar
