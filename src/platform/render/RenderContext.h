#pragma once

#include "platform/render/DrawList.h"
#include "platform/render/ShapePainter.h"
#include "platform/render/ViewTransform.h"

namespace deckstar {

class Camera;

// What a renderer draws with during one camera's part of the world pass.
struct RenderContext {
    const Camera* ViewCamera = nullptr;
    ViewTransform View;
    DrawList* List = nullptr;
    PaintContext Paint;
};

}  // namespace deckstar
