#pragma once

#include <optional>

#include "platform/physics/CollisionShape.h"
#include "weapons/BulletArea.h"
#include "weapons/VolumeTest.h"

namespace deckstar {

// The level's visible area for a search that tests many positions while nothing moves: the
// area's volume is taken once, when the search starts, not derived from its transforms at every
// test. Contains answers as the area's InVisualBounds would at that time.
class VisibleArea {
public:
    explicit VisibleArea(const BulletArea& area);
    bool Contains(const Vector3& position) const {
        if (!byShape_) return area_->InVisualBounds(position);
        return !volume_ || volume_->Inside(position);
    }

private:
    const BulletArea* area_;
    bool byShape_ = false;
    std::optional<VolumeTest> volume_;  // none: no volume, everything is inside
};

}  // namespace deckstar
