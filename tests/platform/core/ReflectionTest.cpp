/*
 * Checks the type registry and the copying built on it. Registered types expose their fields, base
 * fields included, and CopyComponent and Instantiate use that information to fill new components
 * before their Awake. Instantiate also redirects references: those pointing into the copied tree
 * lead to the matching copy, the others keep their target. Types without registration cannot be
 * copied, and unregistered fields keep their defaults.
 */
#include "EngineFixture.h"
#include "TestComponents.h"
#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"

namespace deckstar::test {
namespace {

// Deliberately has no type information, to show what lookup and copying do without it.
class Unregistered : public Component {};

TEST(TypeRegistryTest, FindsRegisteredTypesWithTheirFields) {
    const TypeInfo* fast = TypeRegistry::Find("FastMover");
    ASSERT_NE(fast, nullptr);
    // Compared by address: the registry and the static accessor must return the same TypeInfo
    // object.
    EXPECT_EQ(fast, &FastMover::StaticType());
    EXPECT_EQ(fast->Base(), &Mover::StaticType());
    EXPECT_TRUE(fast->IsA(Mover::StaticType()));
    // The relation runs one way: a derived type is its base, but the base is not the derived type.
    EXPECT_FALSE(Mover::StaticType().IsA(*fast));
    EXPECT_NE(fast->FindField("Speed"), nullptr);  // inherited
    EXPECT_NE(fast->FindField("Boost"), nullptr);
    EXPECT_EQ(fast->FindField("privateState"), nullptr);
    auto all = fast->AllFields();
    // Counts inherited and own fields together, so registering another field on FastMover or a
    // base changes this number.
    ASSERT_EQ(all.size(), 18u);
    EXPECT_EQ(all.front()->Name, "Flag");  // base fields first
    EXPECT_EQ(all.back()->Name, "Boost");
    EXPECT_EQ(TypeRegistry::Find("Unregistered"), nullptr);
    EXPECT_EQ(EnumNames<Mover::Mode>::NameOf(Mover::Mode::Fast), "Fast");
}

TEST(TypeRegistryTest, TheFieldsACopyRemapsAreTheOnesThatCanHoldReferences) {
    std::vector<std::string> names;
    for (const FieldInfo* f : FastMover::StaticType().RefFields()) names.push_back(f->Name);
    // Covers single references and a list of them. All three are inherited from Mover, so the walk
    // must include base fields.
    EXPECT_EQ(names, (std::vector<std::string>{"Target", "Buddy", "Waypoints"}));
    EXPECT_TRUE(Tag::StaticType().RefFields().empty());
}

TEST_F(EngineTest, AddComponentByTypeInfo) {
    GameObject* go = GameObject::Create("A");
    // The type is known only at run time, so the result is a plain Component pointer and the cast
    // confirms what was built.
    Component* c = go->AddComponent(*TypeRegistry::Find("FastMover"));
    ASSERT_NE(dynamic_cast<FastMover*>(c), nullptr);
    EXPECT_EQ(&c->GetType(), &FastMover::StaticType());
    // Without its own registration a component reports the type of its base.
    EXPECT_EQ(&go->AddComponent<Unregistered>()->GetType(), &Component::StaticType());
}

TEST_F(EngineTest, CopyComponentCopiesEveryRegisteredFieldIncludingInherited) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    auto* source = a->AddComponent<FastMover>();
    source->Speed = 7.5f;
    source->Boost = 3.0f;
    source->Label = "x";
    source->Values = {1, 2};
    source->Kind = Mover::Mode::Fast;
    source->Target = b;
    // Not a registered field, so the copy must show 0 here and not 42.
    source->privateState = 42;
    source->SetEnabled(false);

    auto* copy = dynamic_cast<FastMover*>(CopyComponent(*source, *b));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetGameObject(), b);
    EXPECT_EQ(copy->Speed, 7.5f);
    // Awake ran on the copy even though it is disabled, and it already saw the copied 7.5.
    EXPECT_EQ(copy->SpeedSeenInAwake, 7.5f);  // fields are in place before Awake
    EXPECT_EQ(copy->Boost, 3.0f);
    EXPECT_EQ(copy->Label, "x");
    EXPECT_EQ(copy->Values, (std::vector<float>{1, 2}));
    EXPECT_EQ(copy->Kind, Mover::Mode::Fast);
    // A single-component copy takes references over as they are; there is no copied tree to
    // redirect them into.
    EXPECT_EQ(copy->Target.Get(), b);
    EXPECT_EQ(copy->privateState, 0);
    EXPECT_FALSE(copy->Enabled());
    // A type without registration cannot be copied and yields null.
    EXPECT_EQ(CopyComponent(*a->AddComponent<Unregistered>(), *b), nullptr);
}

TEST_F(EngineTest, InstantiateRemapsReferencesInsideTheCopyAndKeepsOutsideOnes) {
    GameObject* outside = GameObject::Create("Outside");
    GameObject* root = GameObject::Create("Ship");
    GameObject* gun = GameObject::Create("Gun", &root->GetTransform());
    GameObject* hidden = GameObject::Create("Hidden", &root->GetTransform());
    hidden->SetActive(false);
    gun->GetTransform().SetLocalPosition({1, 0, 2});
    gun->SetLayer(9);
    auto* mover = root->AddComponent<Mover>();
    auto* gunMover = gun->AddComponent<Mover>();
    root->AddComponent<Unregistered>();
    // The references cover each case: down to a child, up to the root, across to a component, and
    // out of the tree. The two Movers point at each other, so whichever is copied first refers to
    // one that comes later.
    mover->Target = gun;
    mover->Buddy = gunMover;
    mover->Waypoints = {Ref<GameObject>(outside), Ref<GameObject>(root)};
    gunMover->Target = outside;
    gunMover->Buddy = mover;

    GameObject* copy = Instantiate(*root, {5, 0, 0}, Quaternion::Euler(0, 90, 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, root);
    EXPECT_EQ(copy->Name(), "Ship");
    EXPECT_EQ(copy->GetScene(), root->GetScene());
    ASSERT_EQ(copy->GetTransform().ChildCount(), 2);
    GameObject* gunCopy = copy->GetTransform().Find("Gun")->GetGameObject();
    EXPECT_FALSE(copy->GetTransform().Find("Hidden")->GetGameObject()->ActiveSelf());
    EXPECT_EQ(gunCopy->Layer(), 9);
    // The gun sits at local (1, 0, 2). A yaw of 90 degrees turns that into (2, 0, -1), and adding
    // the new root position (5, 0, 0) gives (7, 0, -1).
    Vector3 p = gunCopy->GetTransform().Position();
    EXPECT_NEAR(p.x, 7, 1e-4);
    EXPECT_NEAR(p.z, -1, 1e-4);

    auto* moverCopy = copy->GetComponent<Mover>();
    auto* gunMoverCopy = gunCopy->GetComponent<Mover>();
    ASSERT_NE(moverCopy, nullptr);
    EXPECT_EQ(copy->Components().size(), 1u);  // the unregistered one is left out
    EXPECT_EQ(moverCopy->Target.Get(), gunCopy);
    EXPECT_EQ(moverCopy->Buddy.Get(), gunMoverCopy);
    EXPECT_EQ(moverCopy->Waypoints[0].Get(), outside);
    EXPECT_EQ(moverCopy->Waypoints[1].Get(), copy);
    EXPECT_EQ(gunMoverCopy->Target.Get(), outside);
    EXPECT_EQ(gunMoverCopy->Buddy.Get(), moverCopy);
    EXPECT_EQ(mover->Target.Get(), gun);  // the original is untouched
    // Speed was never set on the original, so the copy's Awake sees the default of 1.
    EXPECT_EQ(moverCopy->SpeedSeenInAwake, 1.0f);
}

TEST_F(EngineTest, InstantiateRemapsReferencesInALargeTree) {
    // Enough objects and components that the copy looks references up in sorted order.
    GameObject* outside = GameObject::Create("Outside");
    GameObject* root = GameObject::Create("Root");
    std::vector<GameObject*> nodes;
    std::vector<Mover*> movers;
    for (int i = 0; i < 40; ++i) {
        nodes.push_back(GameObject::Create("N" + std::to_string(i), &root->GetTransform()));
        movers.push_back(nodes.back()->AddComponent<Mover>());
    }
    for (int i = 0; i < 40; ++i) {
        // Targets form a ring forwards and buddies one backwards: node 39 targets node 0, and node
        // 0 has mover 39 as buddy. Every copy thus refers both to an earlier and to a later
        // sibling, or wraps around.
        movers[i]->Target = nodes[(i + 1) % 40];
        movers[i]->Buddy = movers[(i + 39) % 40];
        movers[i]->Waypoints = {Ref<GameObject>(outside), Ref<GameObject>(root)};
    }
    GameObject* copy = Instantiate(*root);
    Transform& t = copy->GetTransform();
    ASSERT_EQ(t.ChildCount(), 40);
    for (int i = 0; i < 40; ++i) {
        auto* m = t.GetChild(i)->GetGameObject()->GetComponent<Mover>();
        ASSERT_NE(m, nullptr);
        // Finding the counterpart by index relies on the copy keeping the order of the children.
        EXPECT_EQ(m->Target.Get(), t.GetChild((i + 1) % 40)->GetGameObject());
        EXPECT_EQ(m->Buddy.Get(), t.GetChild((i + 39) % 40)->GetGameObject()->GetComponent<Mover>());
        EXPECT_EQ(m->Waypoints[0].Get(), outside);
        EXPECT_EQ(m->Waypoints[1].Get(), copy);
    }
}

TEST_F(EngineTest, InstantiateUnderAParent) {
    GameObject* parent = GameObject::Create("Parent");
    parent->GetTransform().SetPosition({10, 0, 0});
    GameObject* original = GameObject::Create("Thing");
    original->GetTransform().SetLocalPosition({1, 0, 0});

    // By default the local position is kept, so the copy lands at 10 + 1 = 11 in the world.
    GameObject* local = Instantiate(*original, &parent->GetTransform());
    EXPECT_EQ(local->GetTransform().Parent(), &parent->GetTransform());
    EXPECT_NEAR(local->GetTransform().Position().x, 11, 1e-5);
    // With true the world position is kept instead: x stays 1 despite the parent at 10.
    GameObject* world = Instantiate(*original, &parent->GetTransform(), true);
    EXPECT_NEAR(world->GetTransform().Position().x, 1, 1e-5);
    EXPECT_EQ(parent->GetTransform().ChildCount(), 2);
}

}  // namespace
}  // namespace deckstar::test
