#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"

namespace deckstar {

// Static access to the current engine's physics world. Without a world, casts hit nothing and
// every layer pair collides.
class Physics {
public:
    static constexpr uint32_t AllLayers = PhysicsWorld::AllLayers;
    static constexpr float Infinity = PhysicsWorld::Infinity;

    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, uint32_t layerMask = AllLayers);
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = Infinity, uint32_t layerMask = AllLayers);
    static void SetLayerCollision(int a, int b, bool collide);
    static bool GetLayerCollision(int a, int b);
};

}  // namespace deckstar
