/*
 * Draws an element as a triangle fan, with an optional line along its edge. Draw chooses the fan's
 * points from ImageFill according to the image and fill type, and DrawFan turns them into screen
 * vertices with texture coordinates. The outline is added last, so it lies over the fill, and it
 * follows the full rectangle whatever the fill amount.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/EnumNames.h"
#include "platform/ui/SpriteCache.h"

namespace deckstar {

DECKSTAR_ENUM(ImageType, Simple, Filled)
DECKSTAR_ENUM(FillMethod, Horizontal, Vertical, Radial360)
DECKSTAR_REGISTER(Image, DECKSTAR_FIELD(Sprite), DECKSTAR_FIELD(Type), DECKSTAR_FIELD(FillMethod),
                  DECKSTAR_FIELD(FillOrigin), DECKSTAR_FIELD(FillClockwise), DECKSTAR_FIELD(FillAmount),
                  DECKSTAR_FIELD(CornerRadius), DECKSTAR_FIELD(OutlineWidth), DECKSTAR_FIELD(OutlineColor))

void Image::SetFillAmount(float amount) { FillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

void Image::Draw(UiDrawContext& context, const Rect& rect, float scale, float groupAlpha) {
    ::deckstar::Color color = DrawColor(groupAlpha);
    // DrawFan divides by the width and height, so an empty rectangle must stop here.
    if (rect.Width <= 0 || rect.Height <= 0) return;
    float radius = CornerRadius * scale;
    std::vector<Vector2> fan;
    if (Type == ImageType::Filled && FillMethod == ::deckstar::FillMethod::Radial360) {
        fan = radius > 0.0f ? ImageFill::RoundedRadialFan(rect, radius, FillOrigin, FillAmount, FillClockwise)
                            : ImageFill::Fan(rect, FillMethod, FillOrigin, FillAmount, FillClockwise);
    } else if (Type == ImageType::Filled) {
        // A bar: the filled part keeps the rounded ends.
        std::vector<Vector2> part = ImageFill::Fan(rect, FillMethod, FillOrigin, FillAmount, FillClockwise);
        // Fan returns no points for a zero amount. The bar is then skipped, but the outline below
        // is still drawn.
        if (part.size() == 4) {
            // Points 0 and 2 of a bar are its lowest and highest corners.
            Rect filled{part[0].x, part[0].y, part[2].x - part[0].x, part[2].y - part[0].y};
            // RoundedRect limits the radius to the filled part: a 10 by 20 part with radius 10
            // gets radius 5.
            fan = ImageFill::RoundedRect(filled, radius);
        }
    } else {
        fan = ImageFill::RoundedRect(rect, radius);
    }
    if (color.a > 0.0f && fan.size() >= 3) DrawFan(context, rect, fan, color);
    if (OutlineWidth > 0.0f) {
        ::deckstar::Color outline = OutlineColor * StateTint();
        outline.a *= groupAlpha;
        if (outline.a <= 0.0f) return;
        // The line runs inside the edge, so the outline never grows the element.
        float inset = OutlineWidth * scale * 0.5f;
        Rect inner{rect.X + inset, rect.Y + inset, rect.Width - 2 * inset, rect.Height - 2 * inset};
        std::vector<Vector2> ring = ImageFill::RoundedRect(inner, std::max(radius - inset, 0.0f));
        for (Vector2& p : ring) {
            Rect point = context.ToScreen({p.x, p.y, 0, 0});
            p = {point.X, point.Y};
        }
        context.List->AddLine(ring, OutlineWidth * scale * context.CanvasScale, outline, BlendMode::Alpha, true);
    }
}

void Image::DrawFan(UiDrawContext& context, const Rect& rect, const std::vector<Vector2>& fan, ::deckstar::Color color) {
    TextureId texture = Sprite.empty() ? 0 : SpriteCache::Get(context.Backend, Sprite);
    std::vector<Vertex> vertices;
    vertices.reserve(fan.size());
    for (Vector2 p : fan) {
        Rect point = context.ToScreen({p.x, p.y, 0, 0});
        // Texture rows run top to bottom, canvas y runs up.
        float u = (p.x - rect.X) / rect.Width;
        // Coordinates are relative to the whole rectangle, so a half-filled bar shows half the
        // sprite instead of squeezing all of it in.
        float v = 1.0f - (p.y - rect.Y) / rect.Height;
        vertices.push_back({point.X, point.Y, color, u, v});
    }
    std::vector<int> indices;
    // Each triangle shares point 0: four points give (0, 1, 2) and (0, 2, 3).
    for (int i = 1; i + 1 < static_cast<int>(fan.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
    context.List->AddTriangles(texture, BlendMode::Alpha, vertices.data(), static_cast<int>(vertices.size()),
                               indices.data(), static_cast<int>(indices.size()));
}

}  // namespace deckstar
