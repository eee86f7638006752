#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/ui/Alignment.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

namespace deckstar {

// What an input field asks its text element to show on top of the text: a caret, a
// selection and the IME's unfinished composition. Offsets are bytes into the shown text.
struct TextCaret {
    bool Active = false;
    bool CaretVisible = true;  // the blink phase
    std::size_t Position = 0;
    std::size_t SelectionBegin = 0;
    std::size_t SelectionEnd = 0;
    std::size_t UnderlineBegin = 0;
    std::size_t UnderlineEnd = 0;
    Color CaretColor = Color::White();
    Color SelectionColor{0.35f, 0.6f, 1.0f, 0.45f};
};

// A block of interface text in its rectangle: wrapped at the rectangle's width, aligned, and
// styled by <color=#RRGGBBAA>, <b> and <size=N> markup when RichText is on. FontSize is in
// canvas units, so text scales with the canvas. Text does not catch the pointer unless asked.
// Lines are rasterized once and kept in the interface's text cache between frames.
class Text : public Graphic {
public:
    DECKSTAR_COMPONENT(Text, Graphic)

    Text() { RaycastTarget = false; }

    std::string Value;
    int FontSize = 24;
    bool Bold = false;
    ::deckstar::Alignment Alignment = ::deckstar::Alignment::UpperLeft;
    bool Wrap = true;
    bool RichText = true;
    float LineSpacing = 1.0f;

    const std::string& GetText() const { return Value; }
    void SetText(std::string value) { Value = std::move(value); }

    // One-line text only (input fields): a text wider than the box scrolls to keep the caret
    // in view and is clipped to the box.
    void SetCaret(const TextCaret& caret) { caret_ = caret; }
    const TextCaret& Caret() const { return caret_; }
    // The byte offset (at a character boundary) of the one-line text nearest a canvas point,
    // as the text was last drawn; nullopt before the first drawing.
    std::optional<std::size_t> OffsetAt(Vector2 canvasPoint) const;

    void Draw(UiDrawContext& context, const Rect& rect, float scale, float groupAlpha) override;

private:
    void DrawCaret(UiDrawContext& context, const Rect& box, float lineX, float lineY, int pixels, float alpha);

    // The last layout, reused while nothing it depends on changed (measuring is the costly part).
    struct LayoutKey {
        std::string Value;
        ::deckstar::Color BaseColor;
        float ToPixels = 0.0f;
        float BoxWidth = 0.0f;
        float BoxHeight = 0.0f;
        int FontSize = 0;
        bool Bold = false;
        bool Wrap = false;
        bool RichText = false;
        float LineSpacing = 0.0f;
        ::deckstar::Alignment Align = ::deckstar::Alignment::UpperLeft;
        bool operator==(const LayoutKey&) const = default;
    };
    std::optional<LayoutKey> layoutKey_;
    TextLayoutResult layout_;

    TextCaret caret_;
    float scroll_ = 0.0f;  // pixels the one-line text is moved left to keep the caret in view
    // Where the text was last drawn, for OffsetAt.
    struct DrawnLine {
        float RectX = 0.0f;       // canvas units
        float CanvasScale = 1.0f;
        float LineX = 0.0f;       // pixels from the box's left edge
        int Pixels = 0;
    } drawn_;
};

}  // namespace deckstar
