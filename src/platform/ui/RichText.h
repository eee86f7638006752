#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/ui/TextRun.h"

namespace deckstar {

// Markup for interface text, nestable: <color=#RRGGBBAA>...</color> (also #RRGGBB and a few
// colour names), <b>...</b> for bold and <size=N>...</size> for a size in canvas units (a
// whole or decimal number, 1 to 400). Markup that does not pair up, an unknown tag or a bad
// value is kept as literal text, so a typo in a catalogue shows up on screen instead of failing.
class RichText {
public:
    // Splits text into runs of one colour and style; adjacent runs that look the same are
    // merged and empty runs dropped. Colours multiply the base colour's alpha.
    static std::vector<TextRun> Parse(std::string_view text, Color baseColor, TextStyle baseStyle = {});
    // The text as it reads on screen, without the markup that took effect.
    static std::string StripTags(std::string_view text);
    // "#RRGGBBAA", "#RRGGBB" or a name (red, green, blue, white, black, yellow, ...).
    static std::optional<Color> ParseColor(std::string_view value);
};

}  // namespace deckstar
