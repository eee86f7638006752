/*
 * Holds one process-wide output size, starting at the defaults; SetSize drops the whole pair if
 * either side is zero or negative.
 */
#include "platform/render/Screen.h"

namespace deckstar {

namespace {
int screenWidth = Screen::DefaultWidth;
int screenHeight = Screen::DefaultHeight;
}  // namespace

int Screen::Width() { return screenWidth; }
int Screen::Height() { return screenHeight; }

void Screen::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    screenWidth = width;
    screenHeight = height;
}

void Screen::Reset() {
    screenWidth = DefaultWidth;
    screenHeight = DefaultHeight;
}

}  // namespace deckstar
