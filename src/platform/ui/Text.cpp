#include "platform/ui/Text.h"

#include <cmath>

#include "platform/core/EnumNames.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/TextTextureCache.h"

namespace deckstar {

DECKSTAR_ENUM(Alignment, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
              LowerCenter, LowerRight)
DECKSTAR_REGISTER(Text, DECKSTAR_FIELD(Value), DECKSTAR_FIELD(FontSize), DECKSTAR_FIELD(Alignment),
                  DECKSTAR_FIELD(Wrap), DECKSTAR_FIELD(RichText), DECKSTAR_FIELD(LineSpacing))

void Text::Draw(UiDrawContext& context, const Rect& rect, float scale, float groupAlpha) {
    if (Value.empty() || !context.TextCache) return;
    ::deckstar::Color color = DrawColor(groupAlpha);
    if (color.a <= 0.0f) return;
    // Rasterize at the size it appears on screen, so text stays sharp at any window size.
    int pixels = static_cast<int>(std::lround(static_cast<float>(FontSize) * scale * context.CanvasScale));
    if (pixels < 1) return;
    std::vector<TextRun> runs = RichText ? ::deckstar::RichText::Parse(Value, color) : std::vector<TextRun>{{Value, color}};
    Rect box = context.ToScreen(rect);
    TextLayoutOptions options;
    options.BoxWidth = box.Width;
    options.BoxHeight = box.Height;
    options.LineHeight = FontLibrary::LineHeight(pixels) * LineSpacing;
    options.Wrap = Wrap;
    options.Align = Alignment;
    TextLayoutResult layout = TextLayout::Layout(
        runs, [pixels](std::string_view s) { return FontLibrary::Measure(s, pixels); }, options);
    for (const TextPiece& piece : layout.Pieces) {
        const TextTextureCache::Entry* glyphs = context.TextCache->Get(piece.Text, pixels);
        if (!glyphs) continue;
        context.List->AddRect(std::round(box.X + piece.X), std::round(box.Y + piece.Y), static_cast<float>(glyphs->Width),
                              static_cast<float>(glyphs->Height), piece.PieceColor, glyphs->Texture);
    }
}

}  // namespace deckstar
