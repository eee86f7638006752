#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/ui/Alignment.h"
#include "platform/ui/TextRun.h"

namespace deckstar {

// One piece of a laid-out line: text of one colour and style whose top-left corner is at a
// position relative to the box's top-left corner (y down), in the same units as the metrics.
// Pieces of one line share a baseline.
struct TextPiece {
    std::string Text;
    Color PieceColor;
    TextStyle Style;
    float X = 0.0f;
    float Y = 0.0f;
    float Width = 0.0f;
    int Line = 0;
};

struct TextLayoutResult {
    std::vector<TextPiece> Pieces;
    int LineCount = 0;
    float Width = 0.0f;   // widest line
    float Height = 0.0f;  // sum of the lines' advances
};

// What the layout knows of a font, for a style whose Size is already in layout units.
struct TextMetrics {
    std::function<float(std::string_view text, const TextStyle& style)> Width;
    std::function<float(const TextStyle& style)> LineHeight;  // baseline to baseline
    std::function<float(const TextStyle& style)> Ascent;      // top of the line to the baseline
};

struct TextLayoutOptions {
    float BoxWidth = 0.0f;
    float BoxHeight = 0.0f;
    float LineSpacing = 1.0f;  // multiplies each line's height
    bool Wrap = true;
    Alignment Align = Alignment::UpperLeft;
    TextStyle BaseStyle;       // sets the height of lines with no text
};

// Breaks styled runs into lines (at spaces and newlines; a word wider than the box is split
// between characters) and places them by alignment. A line is as tall as its largest text.
// Metrics are functions so the layout runs with a real font or with a fixed-width stand-in.
class TextLayout {
public:
    static TextLayoutResult Layout(const std::vector<TextRun>& runs, const TextMetrics& metrics,
                                   const TextLayoutOptions& options);
    // Byte length of the UTF-8 sequence starting at s[i] (1 for a stray byte).
    static std::size_t CodePointLength(std::string_view s, std::size_t i);
};

}  // namespace deckstar
