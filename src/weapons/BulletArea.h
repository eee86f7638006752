#pragma once

#include <optional>

#include "platform/math/Vector3.h"
#include "platform/physics/CollisionShape.h"

namespace deckstar {

class Transform;

// What guns and projectiles need of the level's projectile manager: the parent of every
// projectile (it removes those that leave the scene) and the visible area (only guns inside it
// start shots; only objects inside it count as targets). The level's manager implements it.
class BulletArea {
public:
    virtual ~BulletArea() = default;
    virtual Transform* BulletParent() = 0;
    // Inside when the visible volume's closest point to the position is the position itself.
    virtual bool InVisualBounds(const Vector3& position) const = 0;
    // For many InVisualBounds tests in a row (see VisibleArea): true when the visible volume is a
    // shape, given in shape as it stands now (none when no volume is set: all is inside); false
    // when the area answers otherwise, position by position.
    virtual bool VisualShape(std::optional<CollisionShape>& shape) const {
        (void)shape;
        return false;
    }
    // The inside test of a volume's shape: its closest point to the position is the position.
    static bool InsideShape(const CollisionShape& shape, const Vector3& position) {
        return (shape.ClosestPoint(position) - position).SqrMagnitude() <= 1e-6f;
    }

    // The level's one area, or nullptr.
    static BulletArea* Find();
};

}  // namespace deckstar
