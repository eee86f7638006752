#pragma once

#include <vector>

#include "platform/math/Vector3.h"
#include "platform/render/Renderer.h"

namespace deckstar {

// A polyline through Positions (world space, or the object's local space), drawn top-down.
class LineRenderer : public Renderer {
    DECKSTAR_COMPONENT(LineRenderer, Renderer)
public:
    std::vector<Vector3> Positions;
    float StartWidth = 1;  // world units
    Color StartColor = Color::White();
    bool UseWorldSpace = true;

    int PositionCount() const { return static_cast<int>(Positions.size()); }
    // Out-of-range indices read as zero and are ignored when written.
    Vector3 GetPosition(int index) const;
    void SetPosition(int index, Vector3 position);
    void SetPositions(std::vector<Vector3> positions) { Positions = std::move(positions); }

    void Draw(RenderContext& ctx) override;
};

}  // namespace deckstar
