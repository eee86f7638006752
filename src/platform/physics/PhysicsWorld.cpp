#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/IdentityFrame.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SphereCollider.h"

namespace deckstar {

namespace {

PhysicsWorld* currentWorld = nullptr;

// A proxy's last centre before its first rebuild.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
const Vector3 NoCenter{NaN, NaN, NaN};

bool ValidLayer(int layer) { return layer >= 0 && layer < PhysicsWorld::MaxLayers; }

// The layer's key: the layer itself, or one after the layers for all out-of-range layers.
int LayerKey(int layer) { return ValidLayer(layer) ? layer : PhysicsWorld::MaxLayers; }

// Colliders of one object, or of an object and its descendants, form one body: they never
// report contacts with each other (a ship and its shield, say).
bool SameBody(const Transform* a, const Transform* b) {
    if (a == b) return true;
    for (const Transform* t = a->Parent(); t; t = t->Parent())
        if (t == b) return true;
    for (const Transform* t = b->Parent(); t; t = t->Parent())
        if (t == a) return true;
    return false;
}

constexpr std::size_t ColliderSize = std::max(sizeof(SphereCollider), sizeof(BoxCollider));

// Whether the ray (unit direction) meets the box within [0, length].
bool RayReachesBox(const Vector3& origin, const Vector3& direction, float length, const Bounds& box) {
    float t0 = 0.0f, t1 = length;
    for (int k = 0; k < 3; ++k) {
        const float o = origin[k] - box.Center[k], e = box.Extents[k], d = direction[k];
        if (std::fabs(d) < 1e-12f) {
            if (std::fabs(o) > e) return false;
            continue;
        }
        const float inv = 1.0f / d;
        float a = (-e - o) * inv, b = (e - o) * inv;
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    return true;
}

// Asks for the cache lines of [p, p + size) without waiting for them.
void Prefetch(const void* p, std::size_t size) {
    const char* c = static_cast<const char*>(p);
    for (std::size_t at = 0; at < size; at += 64) __builtin_prefetch(c + at);
    __builtin_prefetch(c + size - 1);
}

}  // namespace

PhysicsWorld::PhysicsWorld() {
    layerMatrix_.fill(AllLayers);
    currentWorld = this;
}

PhysicsWorld::~PhysicsWorld() {
    // Colliders that outlive the world must not call back into it.
    for (Proxy& p : proxies_)
        if (p.Owner) p.Owner->world_ = nullptr;
    if (currentWorld == this) currentWorld = nullptr;
}

PhysicsWorld* PhysicsWorld::Current() { return currentWorld; }

void PhysicsWorld::Add(Collider* collider) {
    if (!collider || collider->world_ == this) return;
    if (collider->world_) collider->world_->Remove(collider);
    collider->world_ = this;
    collider->proxy_ = static_cast<uint32_t>(proxies_.size());
    // Plain spheres and boxes (nearly all colliders) get their volume straight from their fields
    // in the rebuild; other kinds, subclasses included, through WorldShape. A collider
    // registered while active and enabled stays so while it is registered (it leaves in
    // OnDisable), so the rebuild need not read a plain one's flags; one added by hand while off
    // is checked every time.
    Plain kind = Plain::No;
    if (collider->IsActiveAndEnabled()) {
        if (typeid(*collider) == typeid(SphereCollider)) kind = Plain::Sphere;
        else if (typeid(*collider) == typeid(BoxCollider)) kind = Plain::Box;
    }
    proxies_.push_back({collider, &collider->GetTransform(), nextSerial_++, kind});
    lastCenters_.push_back(NoCenter);
    if (nextSerial_ == 0) nextSerial_ = 1;
    castStamps_.push_back(0);
    ++liveCount_;
}

void PhysicsWorld::Remove(Collider* collider) {
    if (!collider || collider->world_ != this) return;
    // The items after it move down by one in the next rebuild.
    if (collider->proxy_ < indexedProxies_) renumbered_ = true;
    proxies_[collider->proxy_].Owner = nullptr;
    collider->world_ = nullptr;
    --liveCount_;
}

bool PhysicsWorld::Contains(const Collider* collider) const { return collider && collider->world_ == this; }

std::size_t PhysicsWorld::ColliderCount() const { return liveCount_; }

const PhysicsWorld::Stats& PhysicsWorld::LastStats() const { return stats_; }

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (!ValidLayer(a) || !ValidLayer(b)) return;
    if (collide) {
        layerMatrix_[a] |= 1u << b;
        layerMatrix_[b] |= 1u << a;
    } else {
        layerMatrix_[a] &= ~(1u << b);
        layerMatrix_[b] &= ~(1u << a);
    }
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (layerMatrix_[a] >> b) & 1u;
}

void PhysicsWorld::ResetLayerCollisions() { layerMatrix_.fill(AllLayers); }

void PhysicsWorld::ClassifyLayers(uint64_t present) {
    constexpr uint64_t OutOfRange = uint64_t{1} << MaxLayers;
    // What each present layer meets among the present ones; out-of-range layers meet all.
    std::array<uint64_t, LayerKeys> rows{};
    for (int l = 0; l < LayerKeys; ++l) {
        if (!((present >> l) & 1u)) continue;
        rows[l] = l < MaxLayers ? (layerMatrix_[l] | OutOfRange) & present : present;
    }
    // Layers with equal rows pair alike with every layer (the matrix is symmetric), so they can
    // share a class; the rows of a class's layers are the same, so the first one stands for it.
    std::array<int, LayerKeys> first{};
    int classCount = 0;
    layerClass_.fill(0);
    for (int l = 0; l < LayerKeys; ++l) {
        if (!((present >> l) & 1u)) continue;
        int k = 0;
        while (k < classCount && rows[first[k]] != rows[l]) ++k;
        if (k == classCount) first[classCount++] = l;
        layerClass_[l] = static_cast<uint8_t>(k);
    }
    classMeets_.assign(std::max(classCount, 1), 0);
    for (int a = 0; a < classCount; ++a)
        for (int b = 0; b < classCount; ++b)
            if ((rows[first[a]] >> first[b]) & 1u) classMeets_[a] |= uint64_t{1} << b;
}

void PhysicsWorld::Compact() {
    // Closing up renumbers every collider after the first hole (a write into each of them), so
    // it waits until a quarter of the slots are dead; the rebuild steps over dead slots.
    const std::size_t dead = proxies_.size() - liveCount_;
    if (dead == 0 || dead * 4 < proxies_.size()) return;
    std::size_t out = 0;
    for (std::size_t i = 0; i < proxies_.size(); ++i) {
        if (!proxies_[i].Owner) continue;
        proxies_[out] = proxies_[i];
        lastCenters_[out] = lastCenters_[i];
        proxies_[out].Owner->proxy_ = static_cast<uint32_t>(out);
        ++out;
    }
    proxies_.resize(out);
    lastCenters_.resize(out);
    renumbered_ = true;
    castStamps_.assign(out, 0);
    castStamp_ = 0;
}

void PhysicsWorld::Rebuild() {
    Compact();
    const std::size_t count = proxies_.size();
    items_.resize(count);
    poses_.clear();
    shapes_.clear();
    tight_.resize(count);
    moved_.resize(count);
    classes_.resize(count);
    std::size_t n = 0;
    uint64_t present = 0;
    // The colliders and their transforms lie all over memory: ask for them some colliders ahead
    // (the proxy knows both addresses). A transform is one line: parent, local values, layer.
    // A sphere's fields lie on one line of the collider, the flags it is not asked for on another.
    // (Boxes are asked for whole: one more branch here costs the many spheres more than it saves.)
    auto prefetch = [](const Proxy& p) {
        if (!p.Owner) return;
        if (p.Kind == Plain::Sphere) {
            const auto* sphere = static_cast<const SphereCollider*>(p.Owner);
            __builtin_prefetch(&sphere->Center);
            __builtin_prefetch(&sphere->Radius);
        } else {
            Prefetch(p.Owner, ColliderSize);
        }
        __builtin_prefetch(p.Frame);
    };
    constexpr std::size_t Ahead = 16;
    for (std::size_t i = 0; i < std::min(count, Ahead); ++i) prefetch(proxies_[i]);
    // Most plain colliders share their parent (the projectile area): whether its chain leaves
    // local values as world values is asked once per run of colliders under it. Nothing moves
    // during the rebuild, so the answer holds for the whole pass.
    const Transform* askedParent = nullptr;
    bool asked = false, identityParents = true;
    auto identity = [&](const Transform& t) {
        if (!asked || t.Parent() != askedParent) {
            askedParent = t.Parent();
            identityParents = IdentityFrame::Holds(askedParent);
            asked = true;
        }
        return identityParents;
    };
    for (std::size_t i = 0; i < count; ++i) {
        if (i + Ahead < count) prefetch(proxies_[i + Ahead]);
        const Proxy& p = proxies_[i];
        Collider* c = p.Owner;
        if (!c) continue;  // removed since the last closing up
        if (p.Kind == Plain::No && !c->IsActiveAndEnabled()) {
            lastCenters_[i] = NoCenter;
            continue;
        }
        const Transform& t = *p.Frame;
        // Centre and half size in locals, not a Bounds in memory: written in parts and read back
        // whole, it would wait for the parts to be stored.
        Vector3 center, extents;
        // Spheres keep no volume of their own: it follows from the box.
        uint32_t box = Item::Sphere;
        if (p.Kind == Plain::Sphere) {
            const SphereCollider::WorldVolume v = static_cast<const SphereCollider*>(c)->WorldSphere(t, identity(t));
            const float r = std::fabs(v.Radius);
            center = v.Center;
            extents = {r, r, r};
        } else if (p.Kind == Plain::Box) {
            const BoxCollider::WorldPose pose = static_cast<const BoxCollider*>(c)->WorldBox(t, identity(t));
            const Quaternion unit = pose.Rotation.Normalized();
            const Bounds b = CollisionShape::UnitBox(pose.Center, unit, pose.HalfExtents).GetBounds();
            center = b.Center;
            extents = b.Extents;
            box = static_cast<uint32_t>(poses_.size());
            poses_.push_back({unit, pose.HalfExtents});
        } else {
            const CollisionShape shape = c->WorldShape();
            const Bounds b = shape.GetBounds();
            center = b.Center;
            extents = b.Extents;
            if (shape.Type == CollisionShape::Kind::Box) {
                box = Item::Shaped | static_cast<uint32_t>(shapes_.size());
                shapes_.push_back(shape);
            }
        }
        // Ray casts between rebuilds see current volumes; padding each cell box by the last
        // movement keeps steadily moving colliders inside the cells they are listed in. No last
        // centre (NaN), or no finite movement, pads nothing.
        const Vector3 d = center - lastCenters_[i];
        Vector3 moved{std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)};
        if (!std::isfinite(moved.x + moved.y + moved.z)) moved = {};
        lastCenters_[i] = center;
        const int layer = t.ObjectLayer();
        present |= uint64_t{1} << LayerKey(layer);
        items_[n] = {static_cast<uint32_t>(i), p.Serial, box};
        classes_[n] = static_cast<uint8_t>(LayerKey(layer));  // the class once known
        tight_[n] = {center, extents};
        moved_[n] = moved;
        ++n;
    }
    items_.resize(n);
    tight_.resize(n);
    moved_.resize(n);
    classes_.resize(n);
    // The grid looks for pairs only between classes of layers that meet.
    ClassifyLayers(present);
    for (uint8_t& k : classes_) k = layerClass_[k];
    if (renumbered_) grid_.Renumbered();
    renumbered_ = false;
    grid_.BuildPadded(tight_, moved_, BroadphaseGrid::SuggestCellSize(tight_, moved_), classes_, classMeets_);
    indexedProxies_ = proxies_.size();
    built_ = true;
}

CollisionShape PhysicsWorld::ShapeOf(uint32_t item) const {
    const Item& it = items_[item];
    if (it.Box == Item::Sphere) return CollisionShape::Sphere(tight_[item].Center, tight_[item].Extents.x);
    if (it.Box & Item::Shaped) return shapes_[it.Box & ~Item::Shaped];
    const BoxPose& pose = poses_[it.Box];
    return CollisionShape::UnitBox(tight_[item].Center, pose.Rotation, pose.HalfExtents);
}

void PhysicsWorld::SyncTransforms() {
    // Compacting during delivery would move proxies under the reporting loop's feet.
    if (!delivering_) Rebuild();
}

void PhysicsWorld::DetectContacts() {
    if (delivering_) return;  // a handler stepping physics again is ignored
    Rebuild();
    stats_ = {};
    stats_.Colliders = items_.size();
    stats_.CellSize = grid_.CellSize();

    touchingNext_.Reset(touching_.Size() + 16);
    pending_.clear();
    // The pairs first, then their tests: the items of a pair lie anywhere in memory, so the
    // test loop asks for the items of pairs a little ahead.
    candidates_.clear();
    grid_.ForEachPair([&](uint32_t i, uint32_t j) { candidates_.push_back({i, j}); });
    stats_.CandidatePairs = candidates_.size();
    // Two stages: the items and boxes of a pair further ahead, then, once the items have
    // arrived, the turned boxes they point to and the pair's slot in the touching set. With
    // many colliders each of these lines comes from memory, so the stages reach well ahead.
    constexpr std::size_t Ahead = 16;
    const std::size_t candidateCount = candidates_.size();
    fresh_.clear();
    for (std::size_t k = 0; k < candidateCount; ++k) {
        if (k + 2 * Ahead < candidateCount) {
            const auto [ni, nj] = candidates_[k + 2 * Ahead];
            __builtin_prefetch(&items_[ni]);
            __builtin_prefetch(&items_[nj]);
            __builtin_prefetch(&tight_[ni]);
            __builtin_prefetch(&tight_[nj]);
        }
        if (k + Ahead < candidateCount) {
            const auto [ni, nj] = candidates_[k + Ahead];
            const Item& na = items_[ni];
            const Item& nb = items_[nj];
            for (const Item* n : {&na, &nb})
                if (n->Box < Item::Shaped) __builtin_prefetch(&poses_[n->Box]);
            touching_.Prefetch(PairSet::Key(na.Serial, nb.Serial));
        }
        // The grid pairs only classes that meet, so the layers of a pair collide.
        const auto [i, j] = candidates_[k];
        if (!CollisionShape::Overlaps(ShapeOf(i), ShapeOf(j))) continue;
        const uint64_t key = PairSet::Key(items_[i].Serial, items_[j].Serial);
        if (touching_.Contains(key)) {
            touchingNext_.Insert(key);
            continue;
        }
        fresh_.push_back({i, j, key});
    }
    // The pairs that began to touch: their colliders and objects lie anywhere in memory too, so
    // the proxies are asked for further ahead, then what they point to.
    const std::size_t freshCount = fresh_.size();
    for (std::size_t k = 0; k < freshCount; ++k) {
        if (k + 2 * Ahead < freshCount) {
            __builtin_prefetch(&proxies_[items_[fresh_[k + 2 * Ahead].I].ProxyIndex]);
            __builtin_prefetch(&proxies_[items_[fresh_[k + 2 * Ahead].J].ProxyIndex]);
        }
        if (k + Ahead < freshCount) {
            for (const uint32_t n : {fresh_[k + Ahead].I, fresh_[k + Ahead].J}) {
                const Proxy& p = proxies_[items_[n].ProxyIndex];
                __builtin_prefetch(p.Owner);
                __builtin_prefetch(p.Frame);
            }
        }
        const FreshPair& f = fresh_[k];
        const Proxy& pa = proxies_[items_[f.I].ProxyIndex];
        const Proxy& pb = proxies_[items_[f.J].ProxyIndex];
        if (SameBody(pa.Frame, pb.Frame)) continue;
        ContactPoint forA;
        if (!CollisionShape::Contact(ShapeOf(f.I), ShapeOf(f.J), forA)) continue;
        touchingNext_.Insert(f.Key);
        pending_.push_back({Ref<Component>(pa.Owner), Ref<Component>(pb.Owner), items_[f.I].Serial, items_[f.J].Serial,
                            forA, pa.Owner, pb.Owner, pa.Frame->GetGameObject(), pb.Frame->GetGameObject()});
    }
    touching_.Swap(touchingNext_);
    stats_.OverlappingPairs = touching_.Size();

    // Report in the order the colliders were registered, whatever the grid's order.
    std::sort(pending_.begin(), pending_.end(), [](const PendingContact& x, const PendingContact& y) {
        uint32_t x0 = std::min(x.SerialA, x.SerialB), y0 = std::min(y.SerialA, y.SerialB);
        if (x0 != y0) return x0 < y0;
        return std::max(x.SerialA, x.SerialB) < std::max(y.SerialA, y.SerialB);
    });
    Deliver();
}

void PhysicsWorld::Deliver() {
    delivering_ = true;
    std::vector<PendingContact> contacts;
    contacts.swap(pending_);
    // Each report reads both colliders, their objects and components, all over memory. For the
    // reports after this one: first the handles, colliders and objects, then (once those have
    // arrived) the objects' component lists, then the components.
    auto objectOf = [](const Ref<Component>& ref) -> const GameObject* {
        const Component* c = ref.Get();
        return c ? c->GetGameObject() : nullptr;
    };
    constexpr std::size_t Ahead = 12;
    for (std::size_t k = 0; k < contacts.size(); ++k) {
        if (k + Ahead < contacts.size()) {
            const PendingContact& n = contacts[k + Ahead];
            HandleTable::PrefetchCurrent(n.A.Id());
            HandleTable::PrefetchCurrent(n.B.Id());
            for (const void* p : {n.HintA, n.HintB, n.ObjectA, n.ObjectB}) Prefetch(p, 2 * 64);
        }
        if (k + Ahead / 2 < contacts.size())
            for (const Ref<Component>* ref : {&contacts[k + Ahead / 2].A, &contacts[k + Ahead / 2].B})
                if (const GameObject* go = objectOf(*ref)) __builtin_prefetch(go->Components().data());
        if (k + 1 < contacts.size())
            for (const Ref<Component>* ref : {&contacts[k + 1].A, &contacts[k + 1].B})
                if (const GameObject* go = objectOf(*ref))
                    for (const auto& component : go->Components()) __builtin_prefetch(component.get());
        const PendingContact& c = contacts[k];
        // Handlers run in between: re-check both sides before each report.
        Collider* a = static_cast<Collider*>(c.A.Get());
        Collider* b = static_cast<Collider*>(c.B.Get());
        if (!a || !b || !a->IsActiveAndEnabled() || !b->IsActiveAndEnabled()) continue;
        Report(*a, *b, c.ForA);
        ++stats_.ReportedContacts;
        a = static_cast<Collider*>(c.A.Get());
        b = static_cast<Collider*>(c.B.Get());
        if (!a || !b || !a->IsActiveAndEnabled() || !b->IsActiveAndEnabled()) continue;
        Report(*b, *a, {c.ForA.Point, -c.ForA.Normal});
    }
    contacts.clear();
    pending_.swap(contacts);  // keep the capacity for the next frame
    delivering_ = false;
}

void PhysicsWorld::Report(Collider& self, Collider& other, const ContactPoint& contact) {
    // Reports run one after the other (a handler cannot start another delivery), so one
    // collision and one listener list serve them all without allocating once warmed up.
    Collision& collision = collision_;
    collision.Other = other.GetGameObject();
    collision.OtherCollider = &other;
    collision.ThisCollider = &self;
    collision.Contacts.assign(1, contact);
    GameObject* go = self.GetGameObject();
    // Handlers may add components (the vector may grow and move), remove or switch them off,
    // or deactivate the object. Take weak handles to the components present now and re-check
    // each before its call: added ones wait for the next contact, and no handler can leave
    // this loop holding a stale reference into the object.
    listeners_.clear();
    for (const auto& c : go->Components()) listeners_.emplace_back(c.get());
    for (const Ref<Component>& ref : listeners_) {
        Component* component = ref.Get();
        // An object switched off by an earlier handler hears no more of this contact.
        if (component && component->IsActiveAndEnabled()) component->OnCollisionEnter(collision);
    }
}

bool PhysicsWorld::Cast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                        std::vector<RaycastHit>* all, RaycastHit* nearest) {
    const float length = direction.Magnitude();
    if (!(length > 1e-8f) || !std::isfinite(length) || !(maxDistance >= 0.0f)) return false;
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)) return false;
    const Vector3 dir = direction / length;
    if (!built_ && !delivering_) Rebuild();

    if (++castStamp_ == 0) {
        std::fill(castStamps_.begin(), castStamps_.end(), 0);
        castStamp_ = 1;
    }
    float limit = maxDistance;
    bool found = false;
    auto test = [&](uint32_t index) {
        if (index >= proxies_.size() || castStamps_[index] == castStamp_) return;
        castStamps_[index] = castStamp_;
        Collider* c = proxies_[index].Owner;
        if (!c || !c->IsActiveAndEnabled()) return;
        const int layer = c->Layer();
        if (ValidLayer(layer) && !((layerMask >> layer) & 1u)) return;
        float distance;
        Vector3 normal;
        if (!c->WorldShape().Raycast(origin, dir, limit, distance, normal)) return;
        RaycastHit hit{origin + dir * distance, normal, distance, c, c->GetGameObject()};
        if (all) {
            all->push_back(hit);
        } else if (!found || distance < nearest->Distance) {
            *nearest = hit;
            limit = distance;
        }
        found = true;
    };
    grid_.QueryRay(origin, dir, maxDistance, [&](uint32_t item) {
        // The grid offers the colliders near the ray; a collider's volume stays inside its
        // padded box, so one the ray misses need not be asked.
        if (RayReachesBox(origin, dir, limit, PaddedBox(item))) test(items_[item].ProxyIndex);
        return limit;
    });
    // Colliders registered since the last rebuild are not in the grid yet.
    for (std::size_t i = indexedProxies_; i < proxies_.size(); ++i) test(static_cast<uint32_t>(i));
    return found;
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           uint32_t layerMask) {
    RaycastHit best;
    if (!Cast(origin, direction, maxDistance, layerMask, nullptr, &best)) return false;
    hit = best;
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 uint32_t layerMask) {
    std::vector<RaycastHit> hits;
    Cast(origin, direction, maxDistance, layerMask, &hits, nullptr);
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.Distance < b.Distance; });
    return hits;
}

}  // namespace deckstar
