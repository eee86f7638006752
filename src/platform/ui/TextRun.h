#pragma once

#include <string>

#include "platform/math/Color.h"

namespace deckstar {

// How a stretch of text is set. Size 0 means the text element's own size; otherwise it is in
// the same units as the element's FontSize (canvas units) until the element converts it to
// pixels for drawing.
struct TextStyle {
    bool Bold = false;
    float Size = 0.0f;

    bool operator==(const TextStyle&) const = default;
};

// A stretch of text drawn in one colour and style.
struct TextRun {
    std::string Text;
    Color RunColor;
    TextStyle Style;

    bool operator==(const TextRun&) const = default;
};

}  // namespace deckstar
