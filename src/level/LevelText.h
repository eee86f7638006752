#pragma once

#include <string>

#include "platform/math/Color.h"

namespace deckstar {

// Number and colour texts of the level's log lines and interface.
class LevelText {
public:
    // A float in its default decimal form: up to 7 significant digits, no trailing zeros.
    static std::string Number(float value);
    // The colour as eight upper-case hexadecimal digits RRGGBBAA.
    static std::string Hex(const Color& color);
};

}  // namespace deckstar
