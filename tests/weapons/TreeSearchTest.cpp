#include <string>
#include <vector>

#include "WeaponFixture.h"
#include "platform/core/TypeInfo.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/ShapeRenderer.h"
#include "weapons/LaserGun.h"
#include "weapons/MachineGun.h"
#include "weapons/PlayerTargeter.h"
#include "weapons/SimpleGun.h"
#include "weapons/TreeSearch.h"

namespace deckstar::test {
namespace {

class TreeSearchTest : public WeaponTest {};

// The search trusts the registered types: every registered type must be a weapon by its
// registration exactly when its class is one.
TEST_F(TreeSearchTest, RegisteredTypesAreWeaponsExactlyWhenTheirClassesAre) {
    int weapons = 0;
    for (const TypeInfo* type : TypeRegistry::All()) {
        if (!type->CanCreate()) continue;
        std::unique_ptr<Component> made = type->Create();
        ASSERT_TRUE(made) << type->Name();
        EXPECT_EQ(&made->GetType(), type) << type->Name() << " answers with another type";
        const bool isWeapon = dynamic_cast<Weapon*>(made.get()) != nullptr;
        EXPECT_EQ(made->GetType().IsA(Weapon::StaticType()), isWeapon) << type->Name();
        weapons += isWeapon;
    }
    EXPECT_GT(weapons, 3);
}

// The first weapon of a tree, inactive parts included, in the order GetComponentInChildren
// visits it: the object first, its components in order, then each child's tree in turn.
TEST_F(TreeSearchTest, FindsTheWeaponGetComponentInChildrenFinds) {
    GameObject* turret = GameObject::Create("Turret");
    turret->AddComponent<PlayerTargeter>();
    turret->AddComponent<ShapeRenderer>();
    GameObject* mount = GameObject::Create("Mount", &turret->GetTransform());
    GameObject* hidden = GameObject::Create("Hidden", &mount->GetTransform());
    hidden->AddComponent<ShapeRenderer>();
    hidden->AddComponent<LaserGun>();
    hidden->SetActive(false);
    GameObject* gun = GameObject::Create("Gun", &turret->GetTransform());
    gun->AddComponent<ShapeRenderer>();
    gun->AddComponent<MachineGun>();
    gun->AddComponent<SimpleGun>();
    GameObject* empty = GameObject::Create("Empty", &gun->GetTransform());
    Step();
    for (GameObject* root : {turret, mount, hidden, gun, empty}) {
        SCOPED_TRACE(root->Name());
        EXPECT_EQ(TreeSearch::FirstInChildren<Weapon>(*root), root->GetComponentInChildren<Weapon>(true));
    }
    EXPECT_NE(dynamic_cast<LaserGun*>(TreeSearch::FirstInChildren<Weapon>(*turret)), nullptr)
        << "the inactive mount's gun comes before the later child's";
    EXPECT_NE(dynamic_cast<MachineGun*>(TreeSearch::FirstInChildren<Weapon>(*gun)), nullptr);
    EXPECT_EQ(TreeSearch::FirstInChildren<Weapon>(*empty), nullptr);
    EXPECT_EQ(TreeSearch::FirstInChildren<SimpleGun>(*gun), gun->GetComponentInChildren<SimpleGun>(true))
        << "a derived gun is a simple gun too";
}

}  // namespace
}  // namespace deckstar::test
