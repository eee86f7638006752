/*
 * Draws a text element as textured quads and, for input fields, a caret, selection and underline
 * as well. Draw converts canvas units to whole pixels, has TextLayout place the styled runs using
 * font measurements, then fetches a texture for each placed piece. The layout is kept beside the
 * inputs it was made from and rebuilt only when one of them differs. Draw also records where the
 * line landed, which OffsetAt reads to turn a point back into a byte offset.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/core/EnumNames.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/TextTextureCache.h"

namespace deckstar {

DECKSTAR_ENUM(Alignment, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
              LowerCenter, LowerRight)
DECKSTAR_REGISTER(Text, DECKSTAR_FIELD(Value), DECKSTAR_FIELD(FontSize), DECKSTAR_FIELD(Bold), DECKSTAR_FIELD(Alignment),
                  DECKSTAR_FIELD(Wrap), DECKSTAR_FIELD(RichText), DECKSTAR_FIELD(LineSpacing))

namespace {

int PixelSize(const TextStyle& style) { return static_cast<int>(style.Size); }

// Adapts FontLibrary to the layout. Only the width depends on the weight; line height and ascent
// take the pixel size alone.
TextMetrics FontMetrics() {
    return {[](std::string_view s, const TextStyle& style) { return FontLibrary::Measure(s, PixelSize(style), style.Bold); },
            [](const TextStyle& style) { return FontLibrary::LineHeight(PixelSize(style)); },
            [](const TextStyle& style) { return FontLibrary::Ascent(PixelSize(style)); }};
}

}  // namespace

void Text::Draw(UiDrawContext& context, const Rect& rect, float scale, float groupAlpha) {
    // An empty value still goes on while the caret is active, so an empty field shows its caret.
    if (!context.TextCache || (Value.empty() && !caret_.Active)) return;
    ::deckstar::Color color = DrawColor(groupAlpha);
    if (color.a <= 0.0f) return;
    // Rasterize at the size it appears on screen, so text stays sharp at any window size.
    float toPixels = scale * context.CanvasScale;
    auto pixelsOf = [&](float size) { return static_cast<float>(std::lround(size * toPixels)); };
    TextStyle base{Bold, static_cast<float>(FontSize)};
    int pixels = static_cast<int>(pixelsOf(base.Size));
    if (pixels < 1) return;
    Rect box = context.ToScreen(rect);
    // The caret and OffsetAt measure prefixes of Value along a single line, which wrapping would
    // break.
    bool wrap = Wrap && !caret_.Active;
    // Laid out opaque: a fade changes only the alpha drawn, not the layout.
    ::deckstar::Color opaque = color;
    opaque.a = 1.0f;
    // Holds the box's size but not its position: pieces are placed relative to the box, so text
    // that only moves keeps its layout.
    LayoutKey key{Value, opaque, toPixels, box.Width, box.Height, FontSize, Bold, wrap, RichText, LineSpacing, Alignment};
    if (!layoutKey_ || !(*layoutKey_ == key)) {
        std::vector<TextRun> runs = RichText ? ::deckstar::RichText::Parse(Value, opaque, base)
                                             : std::vector<TextRun>{{Value, opaque, base}};
        // Rounding before measuring makes the measured size the rasterized one: size 24 at 1.5
        // pixels per unit becomes 36.
        for (TextRun& run : runs) run.Style.Size = pixelsOf(run.Style.Size > 0 ? run.Style.Size : base.Size);
        TextLayoutOptions options;
        options.BoxWidth = box.Width;
        options.BoxHeight = box.Height;
        options.LineSpacing = LineSpacing;
        options.Wrap = wrap;
        options.Align = Alignment;
        options.BaseStyle = {Bold, static_cast<float>(pixels)};
        layout_ = TextLayout::Layout(runs, FontMetrics(), options);
        layoutKey_ = std::move(key);
    }
    const TextLayoutResult& layout = layout_;

    float shift = 0.0f;
    bool clip = caret_.Active && !context.List->HasClipRect();
    // Without pieces, this is where Layout would start a line of zero width, so an empty field's
    // caret follows the alignment.
    float lineX = layout.Pieces.empty() ? box.Width * HorizontalFraction(Alignment) : layout.Pieces.front().X;
    drawn_ = {rect.X, context.CanvasScale, lineX, pixels};
    if (!caret_.Active) scroll_ = 0.0f;
    if (caret_.Active) {
        float lineY = (box.Height - layout.Height) * VerticalFractionFromTop(Alignment);
        // Keep the caret inside the box, moving the text no more than needed.
        float caretX = lineX + FontLibrary::Measure(std::string_view(Value).substr(0, std::min(caret_.Position, Value.size())), pixels, Bold);
        // Leaves two pixels at the right edge for the caret, which is at least that wide.
        float room = std::max(box.Width - 2.0f, 0.0f);
        if (layout.Width <= room) {
            scroll_ = 0.0f;
        } else {
            // With room 100 and scroll 0, a caret at 130 scrolls to 30; moving it back to 20 then
            // scrolls to 20.
            scroll_ = std::clamp(scroll_, caretX - room, caretX);
            // Stops at the end of the text, so deleting characters leaves no gap on the right.
            scroll_ = std::clamp(scroll_, 0.0f, std::max(lineX + layout.Width - room, 0.0f));
        }
        shift = -scroll_;
        // A clip rectangle already set stays in force; only one set here is cleared at the end.
        if (clip) {
            context.List->SetClipRect(static_cast<int>(std::floor(box.X)), static_cast<int>(std::floor(box.Y)),
                                      static_cast<int>(std::ceil(box.Width)), static_cast<int>(std::ceil(box.Height)));
        }
        Rect shifted{box.X + shift, box.Y, box.Width, box.Height};
        DrawCaret(context, shifted, lineX, lineY, pixels, color.a);
    }
    for (const TextPiece& piece : layout.Pieces) {
        const TextTextureCache::Entry* glyphs = context.TextCache->Get(piece.Text, PixelSize(piece.Style), piece.Style.Bold);
        if (!glyphs) continue;
        ::deckstar::Color tint = piece.PieceColor;
        // The layout is opaque, so the element's alpha enters here and multiplies any from markup:
        // 0.5 and 0.5 give 0.25.
        tint.a *= color.a;
        context.List->AddRect(std::round(box.X + shift + piece.X), std::round(box.Y + piece.Y),
                              static_cast<float>(glyphs->Width), static_cast<float>(glyphs->Height), tint,
                              glyphs->Texture);
    }
    if (clip) context.List->ClearClipRect();
}

std::optional<std::size_t> Text::OffsetAt(Vector2 canvasPoint) const {
    if (drawn_.Pixels <= 0) return std::nullopt;
    // Undoes the drawing: with RectX 100, scale 2, scroll 10 and line start 0, a point at 130
    // becomes 70.
    float x = (canvasPoint.x - drawn_.RectX) * drawn_.CanvasScale + scroll_ - drawn_.LineX;
    std::size_t best = 0;
    float bestDistance = std::fabs(x);
    // Tries the end of each character; a tie keeps the earlier offset.
    for (std::size_t i = 0; i < Value.size();) {
        i += TextLayout::CodePointLength(Value, i);
        float distance = std::fabs(FontLibrary::Measure(std::string_view(Value).substr(0, i), drawn_.Pixels, Bold) - x);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void Text::DrawCaret(UiDrawContext& context, const Rect& box, float lineX, float lineY, int pixels, float alpha) {
    auto xAt = [&](std::size_t offset) {
        return box.X + lineX + FontLibrary::Measure(std::string_view(Value).substr(0, std::min(offset, Value.size())), pixels, Bold);
    };
    float top = std::round(box.Y + lineY);
    float height = FontLibrary::LineHeight(pixels);
    auto faded = [alpha](::deckstar::Color c) {
        c.a *= alpha;
        return c;
    };
    // An empty or reversed range draws nothing, so the lower offset must come first.
    if (caret_.SelectionEnd > caret_.SelectionBegin) {
        float x0 = xAt(caret_.SelectionBegin);
        context.List->AddRect(std::round(x0), top, std::round(xAt(caret_.SelectionEnd) - x0), height,
                              faded(caret_.SelectionColor));
    }
    // Grows with the text: 14 pixels give 1, 28 give 2, 42 give 3.
    float thickness = std::max(1.0f, std::round(static_cast<float>(pixels) / 14.0f));
    if (caret_.UnderlineEnd > caret_.UnderlineBegin) {
        float x0 = xAt(caret_.UnderlineBegin);
        context.List->AddRect(std::round(x0), top + height - thickness, std::round(xAt(caret_.UnderlineEnd) - x0), thickness,
                              faded(caret_.CaretColor));
    }
    if (caret_.CaretVisible) {
        context.List->AddRect(std::round(xAt(caret_.Position)), top, std::max(thickness, 2.0f), height, faded(caret_.CaretColor));
    }
}

}  // namespace deckstar
