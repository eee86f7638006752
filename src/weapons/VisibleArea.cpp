#include "weapons/VisibleArea.h"

namespace deckstar {

VisibleArea::VisibleArea(const BulletArea& area) : area_(&area) { byShape_ = area.VisualShape(shape_); }

}  // namespace deckstar
