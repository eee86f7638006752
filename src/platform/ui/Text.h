#pragma once

#include <string>

#include "platform/ui/Alignment.h"
#include "platform/ui/Graphic.h"

namespace deckstar {

// A block of interface text in its rectangle: wrapped at the rectangle's width, aligned, and
// coloured by <color=#RRGGBBAA>...</color> markup when RichText is on. FontSize is in canvas
// units, so text scales with the canvas. Text does not catch the pointer unless asked.
class Text : public Graphic {
public:
    DECKSTAR_COMPONENT(Text, Graphic)

    Text() { RaycastTarget = false; }

    std::string Value;
    int FontSize = 24;
    ::deckstar::Alignment Alignment = ::deckstar::Alignment::UpperLeft;
    bool Wrap = true;
    bool RichText = true;
    float LineSpacing = 1.0f;

    const std::string& GetText() const { return Value; }
    void SetText(std::string value) { Value = std::move(value); }

    void Draw(UiDrawContext& context, const Rect& rect, float scale, float groupAlpha) override;
};

}  // namespace deckstar
