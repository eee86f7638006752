#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "weapons/BulletArea.h"

namespace deckstar {

class Collider;

// The level's three bounds volumes and the parent of projectiles and effects: every frame the
// direct children that have left SceneBounds are destroyed. A position is inside a volume when
// the volume's closest point to it is the position itself; a volume that is not set contains
// everything.
class BulletManager : public Component, public BulletArea {
    DECKSTAR_COMPONENT(BulletManager, Component)

    Ref<Collider> SceneBounds;
    Ref<Collider> VisualBounds;
    Ref<Collider> PlayerBounds;

    Transform* BulletParent() override { return &GetTransform(); }
    bool InVisualBounds(const Vector3& position) const override { return Inside(VisualBounds, position); }
    bool VisualShape(std::optional<CollisionShape>& shape) const override;
    bool InSceneBounds(const Vector3& position) const { return Inside(SceneBounds, position); }
    bool InPlayerBounds(const Vector3& position) const { return Inside(PlayerBounds, position); }

    void Update() override;

    static BulletManager* Find();

private:
    static bool Inside(const Ref<Collider>& volume, const Vector3& position);

    std::vector<GameObject*> outside_;  // kept between frames: no allocation per frame
};

}  // namespace deckstar
