/*
 * Holds the table-driven component cast to the answers of dynamic_cast, hits and misses alike. A
 * mix of 163 dynamic types is run through several target types, then the same lookups are made
 * through a GameObject. The small class family supplies the awkward cases: plain inheritance, a
 * deeper chain, and an interface that is not a component at all.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "EngineFixture.h"
#include "platform/core/ComponentCast.h"
#include "platform/core/GameObject.h"

namespace deckstar::test {
namespace {

// A non-component interface, first in the base list, so its part lies before the component part.
struct Marker {
    // The virtual destructor makes the type polymorphic, which casting to and from it at run time
    // requires.
    virtual ~Marker() = default;
    int Mark = 7;
};
class Plain : public Component {};
class Derived : public Plain {};
class Marked : public Marker, public Plain {};
template <int N>
class Numbered : public Derived {};

// More dynamic types than the cast tables have slots, in an order that comes back to each type.
template <int... N>
std::vector<std::unique_ptr<Component>> MakeMix(std::integer_sequence<int, N...>) {
    std::vector<std::unique_ptr<Component>> out;
    out.push_back(std::make_unique<Plain>());
    out.push_back(std::make_unique<Derived>());
    out.push_back(std::make_unique<Marked>());
    (out.push_back(std::make_unique<Numbered<N>>()), ...);
    // Two types from the start return at the end, after the 160 numbered ones have passed through
    // the tables.
    out.push_back(std::make_unique<Marked>());
    out.push_back(std::make_unique<Plain>());
    return out;
}

// Later rounds ask again for types that the tables have already met, so a stale or misplaced entry
// would show up as a difference from dynamic_cast.
template <class T>
void ExpectSameAsRuntimeCast(const std::vector<std::unique_ptr<Component>>& mix) {
    for (int round = 0; round < 3; ++round)
        for (const auto& c : mix) EXPECT_EQ(ComponentCast<T>::From(c.get()), dynamic_cast<T*>(c.get())) << round;
}

TEST(ComponentCastTest, GivesTheRuntimeCastForEveryTypeAndTargetAlsoWhenTypesOutnumberTheSlots) {
    auto mix = MakeMix(std::make_integer_sequence<int, 160>());
    ExpectSameAsRuntimeCast<Component>(mix);
    ExpectSameAsRuntimeCast<Plain>(mix);
    ExpectSameAsRuntimeCast<Derived>(mix);
    ExpectSameAsRuntimeCast<Marked>(mix);
    ExpectSameAsRuntimeCast<Marker>(mix);  // a cross cast: the interface part lies elsewhere
    ExpectSameAsRuntimeCast<Numbered<3>>(mix);
    ExpectSameAsRuntimeCast<Numbered<159>>(mix);

    Component* marked = mix[2].get();
    Marker* marker = ComponentCast<Marker>::From(marked);
    ASSERT_NE(marker, nullptr);
    EXPECT_NE(static_cast<void*>(marker), static_cast<void*>(marked));
    // Reading the field proves the pointer was moved to the interface part.
    EXPECT_EQ(marker->Mark, 7);
}

TEST_F(EngineTest, GetComponentFindsInterfacesAndDerivedTypesThroughTheCastTables) {
    GameObject* go = GameObject::Create("A");
    auto* plain = go->AddComponent<Plain>();
    auto* marked = go->AddComponent<Marked>();
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(go->GetComponent<Plain>(), plain);
        EXPECT_EQ(go->GetComponent<Marker>(), static_cast<Marker*>(marked));
        EXPECT_EQ(go->GetComponent<Marked>(), marked);
        // Marked derives from Plain directly, so neither component is a Derived.
        EXPECT_EQ(go->GetComponent<Derived>(), nullptr);
        EXPECT_EQ(go->GetComponents<Plain>(), (std::vector<Plain*>{plain, marked}));
    }
}

}  // namespace
}  // namespace deckstar::test
