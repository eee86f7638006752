#pragma once

#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/ImageFill.h"

namespace deckstar {

enum class ImageType { Simple, Filled };

// A rectangle of solid colour or a sprite (a texture by name), tinted by Color, optionally
// with rounded corners and an outline. A Filled image draws only FillAmount of itself, as a
// bar (its rounded ends kept) or a clock face.
class Image : public Graphic {
public:
    DECKSTAR_COMPONENT(Image, Graphic)

    std::string Sprite;  // empty: solid colour
    ImageType Type = ImageType::Simple;
    ::deckstar::FillMethod FillMethod = ::deckstar::FillMethod::Horizontal;
    int FillOrigin = 0;
    bool FillClockwise = true;
    float FillAmount = 1.0f;
    float CornerRadius = 0.0f;  // canvas units
    float OutlineWidth = 0.0f;  // canvas units; 0 = none
    ::deckstar::Color OutlineColor = ::deckstar::Color::White();

    // Stored within 0..1, so a health fraction below zero shows as empty.
    void SetFillAmount(float amount);

    void Draw(UiDrawContext& context, const Rect& rect, float scale, float groupAlpha) override;

private:
    void DrawFan(UiDrawContext& context, const Rect& rect, const std::vector<Vector2>& fan, ::deckstar::Color color);
};

}  // namespace deckstar
