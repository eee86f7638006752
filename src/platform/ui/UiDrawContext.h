#pragma once

#include "platform/math/Vector2.h"
#include "platform/render/DrawList.h"
#include "platform/ui/Rect.h"

namespace deckstar {

class RenderBackend;
class TextTextureCache;

// What a widget needs to draw itself: the frame's list, the backend for textures, and the
// mapping from canvas units (y up) to window pixels (y down).
struct UiDrawContext {
    DrawList* List = nullptr;
    RenderBackend* Backend = nullptr;
    TextTextureCache* TextCache = nullptr;
    Vector2 ScreenSize;
    float CanvasScale = 1.0f;

    // The rectangle in window pixels; X, Y its top-left corner.
    Rect ToScreen(const Rect& canvasRect) const {
        return {canvasRect.X * CanvasScale, ScreenSize.y - (canvasRect.Y + canvasRect.Height) * CanvasScale,
                canvasRect.Width * CanvasScale, canvasRect.Height * CanvasScale};
    }
};

}  // namespace deckstar
