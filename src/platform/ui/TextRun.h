#pragma once

#include <string>

#include "platform/math/Color.h"

namespace deckstar {

// A stretch of text drawn in one colour.
struct TextRun {
    std::string Text;
    Color RunColor;

    bool operator==(const TextRun&) const = default;
};

}  // namespace deckstar
