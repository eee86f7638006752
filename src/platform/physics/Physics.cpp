/*
 * Forwards static calls to whichever PhysicsWorld is current, looked up anew each time because a
 * world can be destroyed between calls.
 */
#include "platform/physics/Physics.h"

namespace deckstar {

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask) {
    PhysicsWorld* world = PhysicsWorld::Current();
    // On a miss or without a world, hit keeps its old contents.
    return world && world->Raycast(origin, direction, hit, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            uint32_t layerMask) {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world) return {};
    return world->RaycastAll(origin, direction, maxDistance, layerMask);
}

void Physics::SetLayerCollision(int a, int b, bool collide) {
    // Without a world the setting is dropped; a world created later starts with all layers
    // colliding.
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->SetLayerCollision(a, b, collide);
}

bool Physics::GetLayerCollision(int a, int b) {
    PhysicsWorld* world = PhysicsWorld::Current();
    // A world, by contrast, answers false for out-of-range layers.
    return world ? world->GetLayerCollision(a, b) : true;
}

}  // namespace deckstar
