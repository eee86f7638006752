#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/ui/Alignment.h"
#include "platform/ui/TextRun.h"

namespace deckstar {

// One piece of a laid-out line: text of one colour at a position relative to the box's
// top-left corner (y down), in the same units as the measurer.
struct TextPiece {
    std::string Text;
    Color PieceColor;
    float X = 0.0f;
    float Y = 0.0f;
    float Width = 0.0f;
    int Line = 0;
};

struct TextLayoutResult {
    std::vector<TextPiece> Pieces;
    int LineCount = 0;
    float Width = 0.0f;   // widest line
    float Height = 0.0f;  // LineCount x line height
};

struct TextLayoutOptions {
    float BoxWidth = 0.0f;
    float BoxHeight = 0.0f;
    float LineHeight = 16.0f;
    bool Wrap = true;
    Alignment Align = Alignment::UpperLeft;
};

// Breaks coloured runs into lines (at spaces and newlines; a word wider than the box is split
// between characters) and places them by alignment. Measurement is a function so the layout
// runs with a real font or with a fixed-width stand-in.
class TextLayout {
public:
    using Measure = std::function<float(std::string_view)>;
    static TextLayoutResult Layout(const std::vector<TextRun>& runs, const Measure& measure,
                                   const TextLayoutOptions& options);
    // Byte length of the UTF-8 sequence starting at s[i] (1 for a stray byte).
    static std::size_t CodePointLength(std::string_view s, std::size_t i);
};

}  // namespace deckstar
