/*
 * Registers a collider with the current physics world while it is enabled and answers ray casts
 * against its volume alone. Removal runs on disable, on destroy and in the destructor; the first
 * of them clears world_, so the later ones do nothing.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/core/TypeInfo.h"
#include "platform/physics/PhysicsWorld.h"

namespace deckstar {

DECKSTAR_REGISTER(Collider, DECKSTAR_FIELD(IsTrigger))

Collider::~Collider() { Unregister(); }

int Collider::Layer() const {
    // The layer is kept with the transform, which the volume reads too.
    return GetGameObject() ? GetTransform().ObjectLayer() : 0;
}

bool Collider::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance) const {
    Vector3 d = direction.Normalized();
    // Written as a negated >= so that a NaN distance is refused too; a zero direction gives no
    // ray.
    if (d == Vector3::Zero() || !(maxDistance >= 0.0f)) return false;
    float distance;
    Vector3 normal;
    if (!WorldShape().Raycast(origin, d, maxDistance, distance, normal)) return false;
    hit.Distance = distance;
    hit.Point = origin + d * distance;
    hit.Normal = normal;
    hit.HitCollider = const_cast<Collider*>(this);
    hit.Object = GetGameObject();
    return true;
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->Add(this);
}

void Collider::OnDisable() { Unregister(); }

void Collider::OnDestroy() { Unregister(); }

void Collider::Unregister() {
    if (world_) world_->Remove(this);
}

}  // namespace deckstar
