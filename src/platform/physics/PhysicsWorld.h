#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"

namespace deckstar {

class Collider;
class PhysicsWorldImpl;

// The engine's collision volumes. Colliders register themselves while active and enabled.
// Once per frame, after the updates, DetectContacts finds the pairs that started to overlap
// and reports them (OnCollisionEnter on every enabled component of both objects), only for
// layer pairs the layer matrix allows. Contacts are gathered first and reported afterwards, so
// handlers may destroy objects or switch colliders off.
//
// Ray casts test the colliders' current volumes; candidates come from the broadphase of the
// last DetectContacts (rebuilt first when colliders were added since), padded by each
// collider's last movement.
class PhysicsWorld {
public:
    static constexpr int MaxLayers = 32;
    static constexpr uint32_t AllLayers = 0xFFFFFFFFu;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The most recently created world still alive (the engine's), or nullptr.
    static PhysicsWorld* Current();

    // Called by colliders from OnEnable / OnDisable / OnDestroy; adding twice or removing an
    // absent collider does nothing.
    void Add(Collider* collider);
    void Remove(Collider* collider);
    bool Contains(const Collider* collider) const;
    std::size_t ColliderCount() const;

    // Finds the pairs that began to overlap since the last call and reports them.
    void DetectContacts();
    // Rebuilds the ray-cast broadphase from the current volumes (DetectContacts does this too).
    void SyncTransforms();

    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                 float maxDistance = Infinity, uint32_t layerMask = AllLayers);
    // Every hit, nearest first.
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                       float maxDistance = Infinity, uint32_t layerMask = AllLayers);

    // Whether colliders on layers a and b report contacts (symmetric; all pairs by default).
    void SetLayerCollision(int a, int b, bool collide);
    bool GetLayerCollision(int a, int b) const;
    // Every layer collides with every layer again.
    void ResetLayerCollisions();

    // Figures of the last DetectContacts, for benchmarks and diagnostics.
    struct Stats {
        std::size_t Colliders = 0;
        std::size_t CandidatePairs = 0;
        std::size_t OverlappingPairs = 0;
        std::size_t ReportedContacts = 0;
        float CellSize = 0.0f;
    };
    const Stats& LastStats() const;

private:
    std::unique_ptr<PhysicsWorldImpl> impl_;
    PhysicsWorld* previous_ = nullptr;
};

}  // namespace deckstar
