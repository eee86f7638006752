#include "EngineFixture.h"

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

    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(child.LossyScale(), {2, 2, 2});
    ExpectNear(parent.InverseTransformPoint(child.Position()), {0, 0, 1});
    child.SetPosition({10, 0, -4});
    ExpectNear(child.LocalPosition(), {2, 0, 0});
    child.Translate({0, 0, 1});  // along its own forward, which is world +x
    ExpectNear(child.Position(), {11, 0, -4});
}

TEST_F(EngineTest, SetParentKeepsTheWorldPoseOrTheLocalOne) {
    Transform& a = GameObject::Create("A")->GetTransform();
    a.SetPosition({5, 0, 0});
    Transform& b = GameObject::Create("B")->GetTransform();
    b.SetPosition({1, 2, 3});
    b.SetParent(&a);
    ExpectNear(b.Position(), {1, 2, 3});
    ExpectNear(b.LocalPosition(), {-4, 2, 3});
    b.SetParent(nullptr, false);
    ExpectNear(b.Position(), {-4, 2, 3});
    EXPECT_EQ(b.SiblingIndex(), 1);
    b.SetSiblingIndex(0);
    EXPECT_EQ(engine->Scenes().Active().RootObjects().front(), b.GetGameObject());
}

TEST_F(EngineTest, SetParentRefusesACycle) {
    Transform& a = GameObject::Create("A")->GetTransform();
    Transform& b = GameObject::Create("B", &a)->GetTransform();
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
