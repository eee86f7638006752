#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace deckstar {

// A picture described as data (content/sprites/<name>.json) and drawn into pixels when it is
// first needed: shapes painted in order over a transparent square canvas whose coordinates run
// from -50 to 50 on both axes, y up.
//
//   {"Size": 128, "Shapes": [
//       {"Polygon": [[x, y], ...], "Color": "#RRGGBBAA"},
//       {"Circle": [x, y], "Radius": r, "Color": ...},
//       {"Ring": [x, y], "Radius": r, "InnerRadius": ri, "Color": ...},
//       {"Line": [[x, y], ...], "Width": w, "Color": ...}]}
//
// Edges are smoothed by 4 x 4 samples per pixel.
class VectorSprite {
public:
    // RGBA8 pixels, rows from the top; false (and the reason in error) for text that does not
    // describe a picture.
    static bool Rasterize(const std::string& json, int& width, int& height, std::vector<uint8_t>& rgba,
                          std::string& error);
};

}  // namespace deckstar
