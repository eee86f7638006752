#pragma once

#include <cmath>

#include "platform/math/Vector3.h"
#include "platform/physics/CollisionShape.h"
#include "weapons/BulletArea.h"

namespace deckstar {

// The inside test of one volume (BulletArea::InsideShape) for many positions in a row. The
// level's bounds are boxes along the world axes; for those the box frame's coordinates of a
// position are its offsets from the centre, so a position whose offsets are within the half
// extents is inside with no rotation into the box frame. Every other position and shape takes
// the shape's own test: the answers are the same.
class VolumeTest {
public:
    explicit VolumeTest(const CollisionShape& shape);

    bool Inside(const Vector3& position) const {
        if (alongAxes_) {
            const Vector3 d = position - shape_.Center;
            if (Within(d.x, shape_.HalfExtents.x) && Within(d.y, shape_.HalfExtents.y) &&
                Within(d.z, shape_.HalfExtents.z))
                return true;
        }
        return BulletArea::InsideShape(shape_, position);
    }

private:
    static bool Within(float offset, float half) { return std::fabs(offset) <= half; }

    CollisionShape shape_;
    bool alongAxes_ = false;
};

}  // namespace deckstar
