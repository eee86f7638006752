#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/BroadphaseGrid.h"
#include "platform/physics/Collision.h"
#include "platform/physics/CollisionShape.h"
#include "platform/physics/ContactPoint.h"
#include "platform/physics/PairSet.h"
#include "platform/physics/RaycastHit.h"
#include "platform/util/LargePageAllocator.h"

namespace deckstar {

class Collider;
class Component;
class Transform;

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

    // The most recently created world while it lives (the engine's), or nullptr.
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
    // Plain colliders (of exactly these types, registered while active and enabled) have their
    // volumes taken by the rebuild itself, from their fields; others through WorldShape.
    enum class Plain : uint8_t { No, Sphere, Box };
    // A registered collider. Removal leaves a dead slot until a rebuild closes them up (once a
    // quarter of the slots are dead), so the broadphase's item numbers stay valid for ray casts
    // in between.
    struct Proxy {
        Collider* Owner = nullptr;
        Transform* Frame = nullptr;    // the owner's object's (a component stays with its object)
        uint32_t Serial = 0;           // unique per registration: pairs never outlive it
        Plain Kind = Plain::No;
    };
    // One collider's state for this frame's broadphase. Its box is in tight_, its last movement
    // in moved_; a sphere's volume is its box's inscribed sphere. A plain box's volume is its
    // box's centre with its pose in poses_, another box's volume is in shapes_.
    struct Item {
        static constexpr uint32_t Sphere = 0xFFFFFFFFu;
        static constexpr uint32_t Shaped = 0x80000000u;  // the rest of Box indexes shapes_
        uint32_t ProxyIndex;
        uint32_t Serial;
        uint32_t Box;  // index into poses_, Shaped plus an index into shapes_, or Sphere
    };
    // A plain box's turn (normalised) and half size: the box is rebuilt from these and its
    // centre for the few pairs that need it, so the rebuild writes half a line for it instead of
    // a whole shape.
    struct alignas(32) BoxPose {
        Quaternion Rotation;
        Vector3 HalfExtents;
    };
    struct PendingContact {
        Ref<Component> A, B;  // the two colliders
        uint32_t SerialA, SerialB;
        ContactPoint ForA;
        // Where the colliders and their objects were when found: the delivery asks for their
        // memory a few reports ahead, never reads it through these.
        const void* HintA;
        const void* HintB;
        const void* ObjectA;
        const void* ObjectB;
    };
    // A pair whose volumes overlap and that did not touch last frame.
    struct FreshPair {
        uint32_t I, J;
        uint64_t Key;
    };

    // Groups the layers present this frame into the grid's classes: layers that meet the same
    // present layers share a class, and layers meeting none of them share one that meets nothing.
    void ClassifyLayers(uint64_t present);
    void Compact();
    void Rebuild();
    CollisionShape ShapeOf(uint32_t item) const;
    Bounds PaddedBox(uint32_t item) const { return {tight_[item].Center, tight_[item].Extents + moved_[item]}; }
    void Deliver();
    void Report(Collider& self, Collider& other, const ContactPoint& contact);
    bool Cast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
              std::vector<RaycastHit>* all, RaycastHit* nearest);

    LargeArray<Proxy> proxies_;
    // Each proxy's volume centre at the last rebuild (NaN before its first one, or while its
    // collider was off), apart from the proxies: the rebuild writes only these, so the proxies'
    // lines stay clean and are never written back to memory.
    LargeArray<Vector3> lastCenters_;
    std::size_t liveCount_ = 0;
    uint32_t nextSerial_ = 1;
    std::array<uint32_t, MaxLayers> layerMatrix_;

    BroadphaseGrid grid_;
    LargeArray<Item> items_;
    LargeArray<BoxPose> poses_;
    std::vector<CollisionShape> shapes_;
    LargeArray<Bounds> tight_;
    LargeArray<Vector3> moved_;    // the padding of each item's cell box
    LargeArray<uint8_t> classes_;  // of each item
    // Layer keys: the layers, then one for all out-of-range layers.
    static constexpr int LayerKeys = MaxLayers + 1;
    std::array<uint8_t, LayerKeys> layerClass_{};
    std::vector<uint64_t> classMeets_;
    std::size_t indexedProxies_ = 0;  // proxies below this index are in the grid
    bool renumbered_ = false;         // items moved down since the last rebuild
    bool built_ = false;

    std::vector<std::pair<uint32_t, uint32_t>> candidates_;  // this frame's pairs of overlapping boxes
    PairSet touching_;
    PairSet touchingNext_;
    std::vector<FreshPair> fresh_;
    std::vector<PendingContact> pending_;
    bool delivering_ = false;
    // Reused by every report (reports never nest): what handlers receive, and the listeners.
    Collision collision_;
    std::vector<Ref<Component>> listeners_;

    LargeArray<uint32_t> castStamps_;
    uint32_t castStamp_ = 0;
    Stats stats_;
};

}  // namespace deckstar
