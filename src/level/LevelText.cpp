/*
 * Formats floats and colours into small stack buffers and returns them as strings.
 */
#include "level/LevelText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace deckstar {

std::string LevelText::Number(float value) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
    return buffer;
}

std::string LevelText::Hex(const Color& color) {
    // Clamping comes first so that each channel fits two digits; 235/255 becomes 235 and prints as
    // EB.
    auto byte = [](float c) { return static_cast<unsigned>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
    char buffer[9];
    std::snprintf(buffer, sizeof buffer, "%02X%02X%02X%02X", byte(color.r), byte(color.g), byte(color.b),
                  byte(color.a));
    return buffer;
}

}  // namespace deckstar
