/*
 * Checks how transforms combine along a parent chain, when they count as the identity, and what
 * reparenting does to pose, sibling order and active state. Each test builds its own small
 * hierarchy through GameObject::Create in the engine that EngineTest supplies. Expected poses are
 * worked out by hand and compared with a small tolerance, while the identity checks are exact.
 */
#include <cmath>
#include <limits>

#include "EngineFixture.h"
#include "platform/core/IdentityFrame.h"

namespace deckstar::test {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST_F(EngineTest, WorldValuesFollowTheParentChain) {
    Transform& parent = GameObject::Create("P")->GetTransform();
    parent.SetPosition({10, 0, 0});
    parent.SetRotation(Quaternion::Euler(0, 90, 0));
    parent.SetLocalScale({2, 2, 2});
    Transform& child = GameObject::Create("C", &parent)->GetTransform();
    child.SetLocalPosition({0, 0, 1});

    // The parent's yaw of 90 turns local +z into world +x and its scale doubles the length, so x
    // is 10 + 2 * 1 = 12.
    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(child.LossyScale(), {2, 2, 2});
    ExpectNear(parent.InverseTransformPoint(child.Position()), {0, 0, 1});
    // The world offset from the parent is (0, 0, -4). The parent's local +x points along world -z,
    // so undoing the rotation gives x = 4, and undoing the scale gives 2.
    child.SetPosition({10, 0, -4});
    ExpectNear(child.LocalPosition(), {2, 0, 0});
    // The step is one world unit: the parent's scale of 2 does not stretch it, so x goes from 10
    // to 11.
    child.Translate({0, 0, 1});  // along its own forward, which is world +x
    ExpectNear(child.Position(), {11, 0, -4});
}

// Each of the ten local values in turn takes each probe value, the rest staying the identity's:
// the transform is the identity exactly when the probe equals that value's identity value.
TEST_F(EngineTest, LocalIdentityIsDecidedByValueWhateverTheBits) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // These values sit where a bitwise or a tolerant comparison would go wrong: -0 equals 0 with
    // different bits, 1e-40 is tiny but not zero, nextafter gives the direct neighbours of 1, and
    // NaN equals nothing.
    const float probes[] = {0.0f, -0.0f, 1.0f, -1.0f, 1e-40f, -1e-40f, std::nextafter(1.0f, 2.0f),
                            std::nextafter(1.0f, 0.0f), nan, -nan, inf, -inf, 2.0f};
    Transform& t = GameObject::Create("T")->GetTransform();
    EXPECT_TRUE(t.LocalIsIdentity());
    for (int slot = 0; slot < 10; ++slot) {
        for (float probe : probes) {
            // Three position values, four rotation values with the 1 last, then three scale
            // values. It is rebuilt for each probe so that one slot differs at a time.
            float v[10] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 1};
            const float identity = v[slot];
            v[slot] = probe;
            t.SetLocalPosition({v[0], v[1], v[2]});
            t.SetLocalRotation({v[3], v[4], v[5], v[6]});
            t.SetLocalScale({v[7], v[8], v[9]});
            SCOPED_TRACE(testing::Message() << "slot " << slot << " value " << probe);
            EXPECT_EQ(t.LocalIsIdentity(), probe == identity);
        }
    }
    // A chain holds the identity while every transform in it does, -0 and all.
    Transform& a = GameObject::Create("A")->GetTransform();
    Transform& b = GameObject::Create("B", &a)->GetTransform();
    Transform& c = GameObject::Create("C", &b)->GetTransform();
    b.SetLocalPosition({-0.0f, 0, -0.0f});
    b.SetLocalRotation({0, -0.0f, 0, 1});
    EXPECT_TRUE(IdentityFrame::Holds(&c));
    // Changing the topmost transform must show in both descendants, although their own local
    // values are untouched.
    a.SetLocalScale({1, 1, -1});
    EXPECT_FALSE(IdentityFrame::Holds(&c));
    EXPECT_FALSE(IdentityFrame::Holds(&b));
    EXPECT_TRUE(IdentityFrame::Holds(nullptr));
}

TEST_F(EngineTest, SetParentKeepsTheWorldPoseOrTheLocalOne) {
    Transform& a = GameObject::Create("A")->GetTransform();
    a.SetPosition({5, 0, 0});
    Transform& b = GameObject::Create("B")->GetTransform();
    b.SetPosition({1, 2, 3});
    // By default the world pose is kept, so the local x becomes 1 - 5 = -4.
    b.SetParent(&a);
    ExpectNear(b.Position(), {1, 2, 3});
    ExpectNear(b.LocalPosition(), {-4, 2, 3});
    // With false the local values are kept instead, and without a parent they become the world
    // values.
    b.SetParent(nullptr, false);
    ExpectNear(b.Position(), {-4, 2, 3});
    EXPECT_EQ(b.SiblingIndex(), 1);
    b.SetSiblingIndex(0);
    EXPECT_EQ(engine->Scenes().Active().RootObjects().front(), b.GetGameObject());
}

TEST_F(EngineTest, SetParentRefusesACycle) {
    Transform& a = GameObject::Create("A")->GetTransform();
    Transform& b = GameObject::Create("B", &a)->GetTransform();
    // Here b is already a child of a, so this would close a loop. The call is dropped and both
    // links stay as they were.
    a.SetParent(&b);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(b.Parent(), &a);
    a.SetParent(&a);
    EXPECT_EQ(a.Parent(), nullptr);
}

TEST_F(EngineTest, ReparentingUnderAnInactiveObjectDeactivates) {
    GameObject* off = GameObject::Create("Off");
    off->SetActive(false);
    GameObject* child = GameObject::Create("Child");
    child->GetTransform().SetParent(&off->GetTransform());
    EXPECT_FALSE(child->ActiveInHierarchy());
    child->GetTransform().SetParent(nullptr);
    EXPECT_TRUE(child->ActiveInHierarchy());
}

}  // namespace
}  // namespace deckstar::test
