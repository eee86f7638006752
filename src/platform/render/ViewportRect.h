#pragma once

namespace deckstar {

// A camera's part of the screen as fractions of its size, (0, 0) the bottom-left corner.
struct ViewportRect {
    float x = 0, y = 0, width = 1, height = 1;
    bool operator==(const ViewportRect&) const = default;
};

}  // namespace deckstar
