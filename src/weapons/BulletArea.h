#pragma once

#include "platform/math/Vector3.h"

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

    // The level's one area, or nullptr.
    static BulletArea* Find();
};

}  // namespace deckstar
