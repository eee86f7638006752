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
                  DECKSTAR_FIELD(FillOrigin), DECKSTAR_FIELD(FillClockwise), DECKSTAR_FIELD(FillAmount))

void Image::SetFillAmount(float amount) { FillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

void Image::Draw(UiDrawContext& context, const Rect& rect, float, float groupAlpha) {
    ::deckstar::Color color = DrawColor(groupAlpha);
    if (color.a <= 0.0f || rect.Width <= 0 || rect.Height <= 0) return;
    TextureId texture = Sprite.empty() ? 0 : SpriteCache::Get(context.Backend, Sprite);

    std::vector<Vector2> fan = Type == ImageType::Filled
                                   ? ImageFill::Fan(rect, FillMethod, FillOrigin, FillAmount, FillClockwise)
                                   : std::vector<Vector2>{{rect.X, rect.Y}, {rect.X + rect.Width, rect.Y},
                                                          {rect.X + rect.Width, rect.Y + rect.Height},
                                                          {rect.X, rect.Y + rect.Height}};
    if (fan.size() < 3) return;
    std::vector<Vertex> vertices;
    vertices.reserve(fan.size());
    for (Vector2 p : fan) {
        Rect point = context.ToScreen({p.x, p.y, 0, 0});
        // Texture rows run top to bottom, canvas y runs up.
        float u = (p.x - rect.X) / rect.Width;
        float v = 1.0f - (p.y - rect.Y) / rect.Height;
        vertices.push_back({point.X, point.Y, color, u, v});
    }
    std::vector<int> indices;
    for (int i = 1; i + 1 < static_cast<int>(fan.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
    context.List->AddTriangles(texture, BlendMode::Alpha, vertices.data(), static_cast<int>(vertices.size()),
                               indices.data(), static_cast<int>(indices.size()));
}

}  // namespace deckstar
