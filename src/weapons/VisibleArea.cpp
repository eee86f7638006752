/*
 * Takes the shape once; later changes to the area do not reach volume_.
 */
#include "weapons/VisibleArea.h"

namespace deckstar {

VisibleArea::VisibleArea(const BulletArea& area) : area_(&area) {
    std::optional<CollisionShape> shape;
    byShape_ = area.VisualShape(shape);
    if (shape) volume_.emplace(*shape);
}

}  // namespace deckstar
