#pragma once

#include "platform/math/Vector2.h"

namespace deckstar {

enum class ScreenMatchMode {
    MatchWidthOrHeight,  // blend between fitting the width (0) and the height (1)
    Expand,              // the whole reference area stays visible
    Shrink               // the reference area covers the screen
};

// Maps a canvas laid out for a reference resolution onto a window of any size. The canvas
// keeps the window's aspect: its size is the window size divided by the scale factor.
class CanvasScaling {
public:
    static float ScaleFactor(Vector2 screen, Vector2 reference, ScreenMatchMode mode, float match);
    static Vector2 CanvasSize(Vector2 screen, float scale);
    // Window pixels (origin top-left, y down) to canvas units (origin bottom-left, y up), and back.
    static Vector2 ScreenToCanvas(Vector2 screenPoint, Vector2 screen, float scale);
    static Vector2 CanvasToScreen(Vector2 canvasPoint, Vector2 screen, float scale);
};

}  // namespace deckstar
