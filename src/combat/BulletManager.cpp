#include "combat/BulletManager.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"
#include "platform/physics/Collider.h"
#include "platform/core/IdentityFrame.h"
#include "weapons/SceneLookup.h"
#include "weapons/VolumeTest.h"

namespace deckstar {

DECKSTAR_REGISTER(BulletManager, DECKSTAR_FIELD(SceneBounds), DECKSTAR_FIELD(VisualBounds), DECKSTAR_FIELD(PlayerBounds))

BulletManager* BulletManager::Find() { return FindLevelObject<BulletManager>(); }

bool BulletManager::Inside(const Ref<Collider>& volume, const Vector3& position) {
    const Collider* collider = volume.Get();
    return !collider || InsideShape(collider->WorldShape(), position);
}

bool BulletManager::VisualShape(std::optional<CollisionShape>& shape) const {
    const Collider* collider = VisualBounds.Get();
    shape = collider ? std::optional<CollisionShape>(collider->WorldShape()) : std::nullopt;
    return true;
}

void BulletManager::Update() {
    const Collider* bounds = SceneBounds.Get();
    if (!bounds) return;
    // The volume does not move while the children are checked: its world shape is taken once,
    // not derived from the transforms per child.
    const VolumeTest inside(bounds->WorldShape());
    outside_.clear();
    auto collect = [&](auto position) {
        // Projectiles made at different times lie apart: each one's transform is asked for some
        // children ahead, far enough for a read from main memory when there are very many.
        constexpr size_t Ahead = 24;
        const std::vector<Transform*>& children = GetTransform().Children();
        const size_t n = children.size();
        for (size_t i = 0; i < n; ++i) {
            if (i + Ahead < n) __builtin_prefetch(children[i + Ahead]);
            Transform* child = children[i];
            if (!inside.Inside(position(*child))) outside_.push_back(child->GetGameObject());
        }
    };
    // Under an identity chain local positions are world positions: no walk through this
    // transform per child.
    if (IdentityFrame::Holds(&GetTransform()))
        collect([](const Transform& t) { return t.LocalPosition(); });
    else
        collect([](const Transform& t) { return t.Position(); });
    for (GameObject* object : outside_) Destroy(object);
}

}  // namespace deckstar
