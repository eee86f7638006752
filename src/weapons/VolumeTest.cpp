#include "weapons/VolumeTest.h"

#include <cmath>

namespace deckstar {

// Along the world axes the box frame's coordinate on an axis is offset * 1 plus the other two
// offsets times 0, which is the offset itself whenever the offsets are finite, and finite they
// are when they lie within finite half extents. So the quick answer "inside" is only given where
// the shape's own test would give it too.
VolumeTest::VolumeTest(const CollisionShape& shape) : shape_(shape) {
    alongAxes_ = shape.Type == CollisionShape::Kind::Box && shape.Axes[0] == Vector3::Right() &&
                 shape.Axes[1] == Vector3::Up() && shape.Axes[2] == Vector3::Forward() &&
                 std::isfinite(shape.HalfExtents.x) && std::isfinite(shape.HalfExtents.y) &&
                 std::isfinite(shape.HalfExtents.z);
}

}  // namespace deckstar
