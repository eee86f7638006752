#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "PhysicsFixture.h"
#include "platform/physics/Physics.h"
#include "platform/util/Random.h"

using namespace deckstar;
using namespace deckstar::test;

namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

}  // namespace

TEST_F(PhysicsTest, ContactBeginsOnceAndAgainAfterSeparating) {
    GameObject* a = Sphere("A", {0, 0, 0}, 1);
    GameObject* b = Sphere("B", {1.5f, 0, 0}, 1);
    Step();
    ASSERT_EQ(Contacts(a).size(), 1u);
    ASSERT_EQ(Contacts(b).size(), 1u);
    EXPECT_EQ(Contacts(a)[0].Other, "B");
    EXPECT_EQ(Contacts(b)[0].Other, "A");
    // Each side's normal points from the other towards itself; both share the point.
    ExpectNear(Contacts(a)[0].Contact.Normal, {-1, 0, 0});
    ExpectNear(Contacts(b)[0].Contact.Normal, {1, 0, 0});
    ExpectNear(Contacts(a)[0].Contact.Point, {0.75f, 0, 0});
    ExpectNear(Contacts(b)[0].Contact.Point, {0.75f, 0, 0});

    b->GetTransform().SetPosition({1.2f, 0, 0});  // still overlapping
    Step();
    Step();
    EXPECT_EQ(Contacts(a).size(), 1u);

    b->GetTransform().SetPosition({5, 0, 0});
    Step();
    b->GetTransform().SetPosition({0, 0, 1.9f});
    Step();
    ASSERT_EQ(Contacts(a).size(), 2u);
    ExpectNear(Contacts(a)[1].Contact.Normal, {0, 0, -1});
    EXPECT_EQ(Contacts(b).size(), 2u);
}

TEST_F(PhysicsTest, VolumesFollowRotationAndScale) {
    // A box scaled 2x (4 wide) turned 90 degrees: its long side now runs along z.
    GameObject* box = Box("Box", {0, 0, 0}, {2, 1, 1}, 90);
    box->GetTransform().SetLocalScale({2, 2, 2});
    GameObject* sphere = Sphere("Ball", {0, 0, 4.2f}, 0.5f);
    Collider* c = box->GetComponent<BoxCollider>();
    ExpectNear(c->ClosestPoint({0, 0, 10}), {0, 0, 2});
    ExpectNear(c->ClosestPoint({5, 0, 0}), {1, 0, 0});
    EXPECT_EQ(c->ClosestPoint({0.5f, 0.2f, 1.9f}), (Vector3{0.5f, 0.2f, 1.9f}));
    ExpectNear(c->Bounds().Extents, {1, 1, 2});
    Step();
    EXPECT_TRUE(Contacts(box).empty());

    // The sphere's radius scales with the largest axis of its object.
    sphere->GetTransform().SetLocalScale({1, 1, 1.5f});  // radius 0.75 now reaches z = 3.45
    sphere->GetTransform().SetPosition({0, 0, 2.7f});
    Step();
    ASSERT_EQ(Contacts(box).size(), 1u);
    ExpectNear(Contacts(box)[0].Contact.Normal, {0, 0, -1});
    ExpectNear(Contacts(sphere)[0].Contact.Normal, {0, 0, 1});
    ExpectNear(Contacts(sphere)[0].Contact.Point, {0, 0, (2.0f + 1.95f) / 2});
}

TEST_F(PhysicsTest, LayerMatrixDecidesWhichPairsReport) {
    const int friendly = 8, enemy = 9;
    Physics::SetLayerCollision(friendly, friendly, false);
    EXPECT_FALSE(Physics::GetLayerCollision(friendly, friendly));
    EXPECT_TRUE(Physics::GetLayerCollision(friendly, enemy));
    Physics::SetLayerCollision(enemy, friendly, false);
    EXPECT_FALSE(Physics::GetLayerCollision(friendly, enemy));  // symmetric

    GameObject* f1 = Sphere("F1", {0, 0, 0}, 1, friendly);
    GameObject* f2 = Sphere("F2", {0.5f, 0, 0}, 1, friendly);
    GameObject* e1 = Sphere("E1", {0, 0, 0.5f}, 1, enemy);
    GameObject* d = Sphere("D", {0, 0, -0.5f}, 1, 0);
    Step();
    EXPECT_EQ(Contacts(f1).size(), 1u);  // only with D
    EXPECT_EQ(Contacts(f2).size(), 1u);
    EXPECT_EQ(Contacts(e1).size(), 1u);
    EXPECT_EQ(Contacts(d).size(), 3u);

    // Allowing a pair again makes its ongoing overlap begin now.
    Physics::SetLayerCollision(friendly, enemy, true);
    Step();
    EXPECT_EQ(Contacts(e1).size(), 3u);
    EXPECT_EQ(Contacts(f1).size(), 2u);

    EXPECT_FALSE(Physics::GetLayerCollision(-1, 3));
    Physics::SetLayerCollision(40, 3, false);  // out of range: ignored
}

TEST_F(PhysicsTest, DisabledCollidersAndInactiveObjectsTakeNoPart) {
    GameObject* a = Sphere("A", {0, 0, 0}, 1);
    GameObject* b = Sphere("B", {1, 0, 0}, 1);
    GameObject* c = Sphere("C", {-1, 0, 0}, 1);
    b->GetComponent<SphereCollider>()->SetEnabled(false);
    c->SetActive(false);
    Step();
    EXPECT_TRUE(Contacts(a).empty());
    EXPECT_EQ(World().ColliderCount(), 1u);

    b->GetComponent<SphereCollider>()->SetEnabled(true);
    Step();
    ASSERT_EQ(Contacts(a).size(), 1u);
    // Switching a collider off and on while overlapping begins the contact again.
    b->GetComponent<SphereCollider>()->SetEnabled(false);
    Step();
    b->GetComponent<SphereCollider>()->SetEnabled(true);
    c->SetActive(true);
    Step();
    EXPECT_EQ(Contacts(a).size(), 3u);

    // A sphere registered by hand while its object is off waits until the object is on; then
    // it leaves the world the usual way.
    GameObject* d = Sphere("D", {0, 0, 20}, 1);
    GameObject* e = Sphere("E", {1, 0, 20}, 1);
    e->SetActive(false);
    auto* late = e->GetComponent<SphereCollider>();
    World().Add(late);
    Step();
    EXPECT_TRUE(Contacts(d).empty());
    e->SetActive(true);
    Step();
    ASSERT_EQ(Contacts(d).size(), 1u);
    EXPECT_EQ(Contacts(d)[0].Other, "E");
    e->SetActive(false);
    EXPECT_FALSE(World().Contains(late));
}

// A box of a type of its own: the world takes its volume through WorldShape.
class OwnBox : public BoxCollider {};

// The world takes sphere and box volumes straight from their transforms and asks once per run
// of colliders under one parent whether the parent chain is the identity; other collider types
// give their volumes themselves. Colliders of every kind under every kind of parent chain,
// registered in turns and in runs, must report exactly the contacts their volumes give: a probe
// placed just inside each touches, one just outside does not, also after the parents changed
// from identity to not and back.
TEST_F(PhysicsTest, VolumesUnderEveryParentChain) {
    struct Pose {
        Vector3 Position, Euler, Scale{1, 1, 1};
    };
    struct Case {
        const char* Name;
        std::vector<Pose> Chain;  // root first
        Vector3 LocalScale{1, 1, 1};
        Vector3 Center{};
        float Radius = 1.0f;  // of a sphere, half the size along x of a box
    };
    const Case cases[] = {
        {"root", {}},
        {"identity parent", {{}}},
        {"identity chain", {{}, {}}},
        {"moved parent", {{{3, 0, 1}, {}}}},
        {"turned parent", {{{}, {0, 40, 0}}}},
        {"scaled parent", {{{}, {}, {1.5f, 1, 1}}}},
        {"identity under a moved root", {{{0, 0, 4}, {}}, {}}},
        {"offset centre, scaled, negative radius", {{}}, {2, 1, 1}, {0.5f, 0, 0}, -0.75f},
    };
    enum Kind { SphereKind, BoxKind, OwnBoxKind, Kinds };
    const char* kindNames[] = {"sphere", "box", "own box"};
    const int subject = 2, probe = 3;
    World().SetLayerCollision(subject, subject, false);
    World().SetLayerCollision(probe, probe, false);

    std::vector<GameObject*> parents;  // the innermost parent of each case, or nullptr
    std::vector<GameObject*> subjects;
    for (size_t k = 0; k < std::size(cases); ++k) {
        Transform* at = nullptr;
        for (const Pose& pose : cases[k].Chain) {
            GameObject* go = GameObject::Create("P" + std::to_string(k), at);
            go->GetTransform().SetLocalPosition(pose.Position);
            go->GetTransform().SetLocalRotation(Quaternion::Euler(pose.Euler));
            go->GetTransform().SetLocalScale(pose.Scale);
            at = &go->GetTransform();
        }
        parents.push_back(at ? at->GetGameObject() : nullptr);
    }
    auto addSubject = [&](size_t k, int n, int kind) {
        const Case& c = cases[k];
        GameObject* parent = parents[k];
        GameObject* go = GameObject::Create(std::string(c.Name) + " " + kindNames[kind] + " " + std::to_string(n),
                                            parent ? &parent->GetTransform() : nullptr);
        go->SetLayer(subject);
        go->GetTransform().SetLocalPosition(
            {20.0f * static_cast<float>(k), 0, 20.0f * static_cast<float>(n) + 6.0f * static_cast<float>(kind)});
        go->GetTransform().SetLocalRotation(Quaternion::Euler(0, 25, 0));
        go->GetTransform().SetLocalScale(c.LocalScale);
        if (kind == SphereKind) {
            auto* sphere = go->AddComponent<SphereCollider>();
            sphere->Center = c.Center;
            sphere->Radius = c.Radius;
        } else {
            BoxCollider* box = kind == BoxKind ? go->AddComponent<BoxCollider>() : go->AddComponent<OwnBox>();
            box->Center = c.Center;
            box->Size = {2 * c.Radius, 1, 1.2f};
        }
        subjects.push_back(go);
    };
    for (size_t k = 0; k < std::size(cases); ++k)
        for (int kind = 0; kind < Kinds; ++kind) addSubject(k, 0, kind);  // in turns
    for (size_t k = 0; k < std::size(cases); ++k)
        for (int n = 1; n <= 2; ++n)
            for (int kind = 0; kind < Kinds; ++kind) addSubject(k, n, kind);  // in runs under one parent

    auto probeAll = [&](const char* round) {
        SCOPED_TRACE(round);
        const float probeRadius = 0.5f, margin = 0.05f;
        std::vector<GameObject*> inside, outside;
        for (GameObject* s : subjects) {
            // Out along world x from a sphere, along its own x from a box (to the middle of a face).
            const CollisionShape shape = s->GetComponent<Collider>()->WorldShape();
            const bool box = shape.Type == CollisionShape::Kind::Box;
            const Vector3 out = box ? shape.Axes[0] : Vector3{1, 0, 0};
            const float reach = (box ? shape.HalfExtents.x : shape.Radius) + probeRadius;
            inside.push_back(Sphere("in", shape.Center + out * (reach - margin), probeRadius, probe));
            outside.push_back(Sphere("out", shape.Center - out * (reach + margin), probeRadius, probe));
        }
        Step();
        for (size_t i = 0; i < subjects.size(); ++i) {
            SCOPED_TRACE(subjects[i]->Name());
            ASSERT_EQ(Contacts(inside[i]).size(), 1u);
            EXPECT_EQ(Contacts(inside[i])[0].Other, subjects[i]->Name());
            EXPECT_TRUE(Contacts(outside[i]).empty());
        }
        for (GameObject* go : inside) Destroy(go);
        for (GameObject* go : outside) Destroy(go);
        Step();
    };
    probeAll("as made");
    // The identity parents move off the origin and the moved one comes back to it.
    parents[1]->GetTransform().SetLocalPosition({0, 0, -5});
    parents[2]->GetTransform().SetLocalScale({1, 1, 2});
    parents[3]->GetTransform().SetLocalPosition({});
    probeAll("parents changed");
    parents[1]->GetTransform().SetLocalPosition({});
    parents[3]->GetTransform().SetLocalPosition({-2, 0, 0});
    probeAll("and back");
}

TEST_F(PhysicsTest, EveryEnabledComponentOfBothObjectsHears) {
    GameObject* a = Sphere("A", {0, 0, 0}, 1);
    auto* second = a->AddComponent<ContactLog>();
    auto* off = a->AddComponent<ContactLog>();
    off->SetEnabled(false);
    Sphere("B", {1, 0, 0}, 1);
    Step();
    EXPECT_EQ(Contacts(a).size(), 1u);
    EXPECT_EQ(second->Entries.size(), 1u);
    EXPECT_TRUE(off->Entries.empty());
}

TEST_F(PhysicsTest, CollidersOfOneBodyIgnoreEachOther) {
    GameObject* ship = Sphere("Ship", {0, 0, 0}, 1);
    GameObject* shield = Sphere("Shield", {0, 0, 0}, 1.5f);
    shield->GetTransform().SetParent(&ship->GetTransform());
    ship->AddComponent<BoxCollider>();  // a second volume on the same object
    GameObject* bullet = Sphere("Bullet", {0.95f, 0, 0}, 0.1f);
    Step();
    ASSERT_EQ(Contacts(ship).size(), 1u);
    EXPECT_EQ(Contacts(ship)[0].Other, "Bullet");
    ASSERT_EQ(Contacts(shield).size(), 1u);
    EXPECT_EQ(Contacts(shield)[0].Other, "Bullet");
    EXPECT_EQ(Contacts(bullet).size(), 2u);
}

TEST_F(PhysicsTest, HandlersMayDestroyAndSwitchOffDuringReports) {
    // A bullet overlapping three targets: its first report destroys one target, switches
    // another's collider off and spawns a sphere; the third target destroys the bullet.
    GameObject* bullet = Sphere("Bullet", {0, 0, 0}, 1);
    GameObject* t1 = Sphere("T1", {0.5f, 0, 0}, 0.5f);
    GameObject* t2 = Sphere("T2", {-0.5f, 0, 0}, 0.5f);
    GameObject* t3 = Sphere("T3", {0, 0, 0.5f}, 0.5f);
    Ref<GameObject> bulletRef(bullet), t1Ref(t1);
    // The bullet's own log goes with it at the end of the frame: keep what it heard here.
    std::multiset<std::string> heard;
    bool fired = false;
    bullet->GetComponent<ContactLog>()->React = [&](const Collision& c) {
        heard.insert(c.Other->Name());
        if (fired) return;
        fired = true;
        Destroy(t1);
        t2->GetComponent<SphereCollider>()->SetEnabled(false);
        Sphere("Spawned", {0, 0, 0}, 1);  // added while reporting: begins next frame
    };
    t3->GetComponent<ContactLog>()->React = [&](const Collision&) {
        if (GameObject* b = bulletRef.Get()) Destroy(b);
    };
    Step();
    // T1 was only pending destruction, so it still counted; T2's collider was off, so that
    // contact was dropped. Both destroyed objects are gone once the frame ends.
    EXPECT_EQ(heard.count("T1"), 1u);
    EXPECT_EQ(heard.count("T2"), 0u);
    EXPECT_EQ(heard.count("T3"), 1u);
    EXPECT_TRUE(Contacts(t2).empty());
    EXPECT_FALSE(bulletRef);
    EXPECT_FALSE(t1Ref);

    Step();  // the spawned sphere touches T3 (T2 is off)
    EXPECT_EQ(World().ColliderCount(), 2u);
    ASSERT_FALSE(Contacts(t3).empty());
    EXPECT_EQ(Contacts(t3).back().Other, "Spawned");
}

TEST_F(PhysicsTest, HandlersMayChangeTheirOwnObjectDuringReports) {
    // A's first listener adds many components (the list grows and moves), removes the second
    // listener, switches the third off and removes A's collider. Pending removals still hear
    // this contact; switched-off and newly added listeners do not.
    GameObject* a = Sphere("A", {0, 0, 0}, 1);
    auto* removed = a->AddComponent<ContactLog>();
    auto* off = a->AddComponent<ContactLog>();
    int removedHeard = 0;
    removed->React = [&](const Collision&) { ++removedHeard; };
    a->GetComponent<ContactLog>()->React = [&](const Collision&) {
        for (int i = 0; i < 32; ++i) a->AddComponent<ContactLog>();
        a->RemoveComponent(removed);
        off->SetEnabled(false);
        a->RemoveComponent(a->GetComponent<SphereCollider>());
    };
    GameObject* b = Sphere("B", {1, 0, 0}, 1);
    // C deactivates its own object in its first listener: its second listener and the other
    // side of that contact (reported after C's) hear nothing more.
    GameObject* c = Sphere("C", {0, 0, 20}, 1);
    auto* silenced = c->AddComponent<ContactLog>();
    c->GetComponent<ContactLog>()->React = [&](const Collision&) { c->SetActive(false); };
    GameObject* d = Sphere("D", {1, 0, 20}, 1);
    Step();

    EXPECT_EQ(Contacts(a).size(), 1u);
    EXPECT_EQ(removedHeard, 1);
    EXPECT_TRUE(off->Entries.empty());
    std::vector<ContactLog*> logs = a->GetComponents<ContactLog>();
    ASSERT_EQ(logs.size(), 34u);  // the removed one is gone
    for (size_t i = 2; i < logs.size(); ++i) EXPECT_TRUE(logs[i]->Entries.empty()) << i;
    EXPECT_EQ(Contacts(b).size(), 1u);  // B's report came after A's: A's collider was still there
    EXPECT_EQ(World().ColliderCount(), 2u);  // B and D: A's was removed, C is inactive

    EXPECT_EQ(Contacts(c).size(), 1u);
    EXPECT_TRUE(silenced->Entries.empty());
    EXPECT_TRUE(Contacts(d).empty());

    Step();  // nothing left to begin, nothing reported twice
    EXPECT_EQ(Contacts(b).size(), 1u);
    EXPECT_TRUE(Contacts(d).empty());
}

TEST_F(PhysicsTest, ObjectsDestroyedAfterContactLeaveNoTrace) {
    GameObject* a = Sphere("A", {0, 0, 0}, 1);
    GameObject* b = Sphere("B", {1, 0, 0}, 1);
    Step();
    Destroy(b);
    Step();
    EXPECT_EQ(World().ColliderCount(), 1u);
    // A new object in the same place is a new contact.
    Sphere("B2", {1, 0, 0}, 1);
    Step();
    ASSERT_EQ(Contacts(a).size(), 2u);
    EXPECT_EQ(Contacts(a)[1].Other, "B2");
}

TEST_F(PhysicsTest, RaycastsNearestAllAndMask) {
    const int enemy = 9;
    Sphere("Near", {0, 0, 5}, 1, enemy);
    Box("Far", {0, 0, 10}, {2, 2, 2}, 0, enemy);
    Sphere("Friend", {0, 0, 7}, 0.5f, 8);
    GameObject* off = Sphere("Off", {0, 0, 3}, 0.5f, enemy);
    off->GetComponent<SphereCollider>()->SetEnabled(false);
    Sphere("Aside", {3, 0, 5}, 1, enemy);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit));  // direction need not be unit length
    EXPECT_EQ(hit.Object->Name(), "Near");
    EXPECT_NEAR(hit.Distance, 4, 1e-4f);
    ExpectNear(hit.Point, {0, 0, 4});
    ExpectNear(hit.Normal, {0, 0, -1});
    EXPECT_EQ(hit.HitCollider, hit.Object->GetComponent<Collider>());

    const uint32_t enemyMask = 1u << enemy;
    std::vector<RaycastHit> all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, PhysicsWorld::Infinity, enemyMask);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].Object->Name(), "Near");
    EXPECT_EQ(all[1].Object->Name(), "Far");
    EXPECT_NEAR(all[1].Distance, 9, 1e-4f);

    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}).size(), 3u);
    ASSERT_TRUE(Physics::Raycast({0, 0, 6.8f}, {0, 0, 1}, hit, 100, 1u << 8));
    EXPECT_EQ(hit.Object->Name(), "Friend");
    EXPECT_EQ(hit.Distance, 0.0f);  // starts inside
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 3.9f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit));
}

TEST_F(PhysicsTest, RaycastsSeeMovedAndNewColliders) {
    GameObject* target = Sphere("Target", {0, 0, 5}, 1);
    Step();
    target->GetTransform().SetPosition({0, 0, 8});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.Distance, 7, 1e-4f);
    Sphere("Newcomer", {0, 0, 3}, 1);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.Object->Name(), "Newcomer");
    Destroy(target);
    Step();
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}).size(), 1u);
}

// Many moving colliders over several frames: the grid reports exactly the contacts a test of
// every pair finds, and ray casts agree with testing every collider.
TEST_F(PhysicsTest, MatchesTestingEveryPair) {
    Random::Seed(3);
    World().SetLayerCollision(8, 8, false);
    std::vector<GameObject*> objects;
    std::vector<Vector3> velocity;
    for (int i = 0; i < 300; ++i) {
        Vector3 p{Random::Range(-15.0f, 15.0f), Random::Range(-0.5f, 0.5f), Random::Range(-15.0f, 15.0f)};
        int layer = i % 2 ? 8 : 9;
        GameObject* go = i % 3 ? Sphere("S" + std::to_string(i), p, Random::Range(0.2f, 0.8f), layer)
                               : Box("B" + std::to_string(i), p, {Random::Range(0.3f, 1.5f), 0.5f, 0.6f},
                                     Random::Range(0.0f, 360.0f), layer);
        objects.push_back(go);
        velocity.push_back({Random::Range(-0.3f, 0.3f), 0, Random::Range(-0.3f, 0.3f)});
    }
    objects.push_back(Box("Wall", {0, 0, 0}, {40, 1, 1}, 10, 9));  // spans many cells
    velocity.push_back({});

    std::map<std::pair<std::string, std::string>, int> expected, actual;
    std::set<std::pair<int, int>> touching;
    for (int frame = 0; frame < 12; ++frame) {
        for (size_t i = 0; i < objects.size(); ++i)
            objects[i]->GetTransform().SetPosition(objects[i]->GetTransform().Position() + velocity[i]);
        std::set<std::pair<int, int>> now;
        for (size_t i = 0; i < objects.size(); ++i)
            for (size_t j = i + 1; j < objects.size(); ++j) {
                if (objects[i]->Layer() == 8 && objects[j]->Layer() == 8) continue;
                auto* ci = objects[i]->GetComponent<Collider>();
                auto* cj = objects[j]->GetComponent<Collider>();
                if (!CollisionShape::Overlaps(ci->WorldShape(), cj->WorldShape())) continue;
                now.insert({int(i), int(j)});
                if (!touching.count({int(i), int(j)})) ++expected[{objects[i]->Name(), objects[j]->Name()}];
            }
        touching = now;
        Step();

        for (int r = 0; r < 20; ++r) {
            Vector3 o{Random::Range(-20.0f, 20.0f), 0, Random::Range(-20.0f, 20.0f)};
            Vector3 d{Random::Range(-1.0f, 1.0f), 0, Random::Range(-1.0f, 1.0f)};
            float best = PhysicsWorld::Infinity;
            for (GameObject* go : objects) {
                RaycastHit h;
                if (go->GetComponent<Collider>()->Raycast(o, d, h, 12)) best = std::min(best, h.Distance);
            }
            RaycastHit hit;
            bool found = World().Raycast(o, d, hit, 12);
            ASSERT_EQ(found, best != PhysicsWorld::Infinity);
            if (found) {
                EXPECT_NEAR(hit.Distance, best, 1e-4f);
            }
        }
    }
    for (GameObject* go : objects)
        for (const auto& e : Contacts(go)) ++actual[{go->Name(), e.Other}];
    // Each begin reaches both sides.
    std::map<std::pair<std::string, std::string>, int> both;
    for (const auto& [k, n] : expected) {
        both[k] += n;
        both[{k.second, k.first}] += n;
    }
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(actual, both);
}

// The world looks for pairs only between layers that meet: for each layer table the reported
// contacts are exactly those a test of every pair finds, each object hears them in registration
// order, and ray casts still find colliders of layers that meet nothing, in a compact field and
// in one spread too wide for a cell per bucket.
TEST_F(PhysicsTest, LayerTablesMatchTestingEveryPair) {
    struct Table {
        const char* Name;
        std::vector<int> Layers;                  // collider i is on Layers[i % size]
        std::vector<std::pair<int, int>> Ignored;  // the rest of the pairs collide
    };
    const Table tables[] = {
        {"every pair", {0, 1, 2}, {}},
        {"two sides", {1, 2}, {{1, 1}, {2, 2}}},
        {"a layer meeting nothing present", {0, 1, 2, 3}, {{1, 1}, {2, 2}, {3, 0}, {3, 1}, {3, 2}, {3, 3}}},
        {"layers alike", {0, 1, 2, 4}, {{1, 1}, {2, 2}, {0, 1}, {4, 1}}},
        {"out-of-range layers meet all", {40, 1, 2}, {{1, 1}, {2, 2}, {1, 2}}},
    };
    for (const bool spread : {false, true}) {
        for (const Table& table : tables) {
            SCOPED_TRACE(table.Name);
            SCOPED_TRACE(spread ? "spread" : "compact");
            World().ResetLayerCollisions();
            for (auto [a, b] : table.Ignored) World().SetLayerCollision(a, b, false);
            auto collide = [&](int a, int b) {
                const bool valid = a >= 0 && a < PhysicsWorld::MaxLayers && b >= 0 && b < PhysicsWorld::MaxLayers;
                return !valid || World().GetLayerCollision(a, b);
            };
            Random::Seed(11);
            std::vector<GameObject*> objects;
            for (int i = 0; i < 160; ++i) {
                char name[8];
                std::snprintf(name, sizeof name, "C%03d", i);
                Vector3 p{Random::Range(-8.0f, 8.0f), 0, Random::Range(-8.0f, 8.0f)};
                if (spread && i % 4 == 0) p.x += 30000.0f;
                const int layer = table.Layers[i % table.Layers.size()];
                objects.push_back(i % 3 ? Sphere(name, p, Random::Range(0.2f, 0.8f), layer)
                                        : Box(name, p, {Random::Range(0.3f, 1.2f), 0.5f, 0.6f},
                                              Random::Range(0.0f, 360.0f), layer));
            }
            // Wide walls, one on the last layer (meeting nothing in the third table).
            objects.push_back(Box("W0", {0, 0, 1}, {30, 1, 1}, 5, table.Layers.back()));
            objects.push_back(Box("W1", {0, 0, -3}, {30, 1, 1}, -5, table.Layers[1]));
            Step();

            std::set<std::pair<std::string, std::string>> expected, actual;
            for (size_t i = 0; i < objects.size(); ++i)
                for (size_t j = 0; j < objects.size(); ++j) {
                    if (i == j || !collide(objects[i]->Layer(), objects[j]->Layer())) continue;
                    if (CollisionShape::Overlaps(objects[i]->GetComponent<Collider>()->WorldShape(),
                                                 objects[j]->GetComponent<Collider>()->WorldShape()))
                        expected.insert({objects[i]->Name(), objects[j]->Name()});
                }
            for (GameObject* go : objects) {
                std::vector<std::string> others;
                for (const auto& e : Contacts(go)) {
                    others.push_back(e.Other);
                    actual.insert({go->Name(), e.Other});
                }
                EXPECT_TRUE(std::is_sorted(others.begin(), others.end())) << go->Name();
                EXPECT_EQ(others.size(), std::set<std::string>(others.begin(), others.end()).size()) << go->Name();
            }
            EXPECT_FALSE(expected.empty());
            EXPECT_EQ(actual, expected);

            // Casts masked to the last layer find its nearest collider, whether or not it meets
            // anything (out-of-range layers pass every mask).
            const int last = table.Layers.back();
            const uint32_t mask = 1u << last;
            auto passes = [&](int layer) { return layer == last || layer >= PhysicsWorld::MaxLayers; };
            for (int r = 0; r < 30; ++r) {
                Vector3 o{Random::Range(-10.0f, 10.0f), 0, Random::Range(-10.0f, 10.0f)};
                Vector3 d{Random::Range(-1.0f, 1.0f), 0, Random::Range(-1.0f, 1.0f)};
                float best = PhysicsWorld::Infinity;
                for (GameObject* go : objects) {
                    RaycastHit h;
                    if (passes(go->Layer()) && go->GetComponent<Collider>()->Raycast(o, d, h, 15))
                        best = std::min(best, h.Distance);
                }
                RaycastHit hit;
                const bool found = World().Raycast(o, d, hit, 15, mask);
                ASSERT_EQ(found, best != PhysicsWorld::Infinity) << "ray " << r;
                if (found) {
                    EXPECT_TRUE(passes(hit.Object->Layer()));
                    EXPECT_NEAR(hit.Distance, best, 1e-4f);
                }
            }

            for (GameObject* go : objects) Destroy(go);
            Step();
            EXPECT_EQ(World().ColliderCount(), 0u);
        }
    }
}
