/*
 * Starts a real level with a ship picked by template path and checks the player ship that appears
 * in it: its parts, its place, its health bars and its first movement. The path goes from the
 * selection in PlayerShipManager through RegularMode and LevelManager into the game scene, where
 * the tests look the ship up again. The selection has to come before the level load, since the
 * ship is made during it. The second test changes the ship's children and asks for deploy points
 * again.
 */
#include <cmath>
#include <string>
#include <vector>

#include "combat/PlayerShipLifeTimeManager.h"
#include "combat/Shield.h"
#include "combat/SimpleHull.h"
#include "combat/SimplePlayerMovement.h"
#include "combat/SimplePlayerShip.h"
#include "level/LevelFixture.h"
#include "level/RegularMode.h"
#include "platform/ui/Image.h"
#include "weapons/MissileDeployPoint.h"
#include "weapons/Weapon.h"

namespace deckstar::test {
namespace {

using D = LevelManager::LevelDifficulty;
using L = LevelManager::LevelLength;
using Location = MissileDeployer::DeployLocation;

class ShipLifeTimeTest : public LevelTest {
protected:
    // Chooses the ship in the hangar's catalogue, then starts an easy short level.
    void StartLevelWith(const char* shipPath) {
        PlayerShipManager* ships = PlayerShipManager::Instance();
        ships->SelectCurrentShip(TemplateRef(shipPath));
        RegularMode::Instance()->On = true;
        LevelManager::Instance()->LoadGameLevel(MakeMission(D::Easy, L::Short, 100));
        Step(2);
        // A failed ASSERT returns from this helper only; the calling test carries on, so it checks
        // for the ship itself.
        ASSERT_EQ(SceneManager::ActiveSceneName(), "GameScene") << LastError();
    }
};

TEST_F(ShipLifeTimeTest, TheChosenShipIsMadeAtTheStartMarkerWithEverythingItCarries) {
    struct Case {
        const char* Path;
        const char* Id;
        int32_t Durability;
        int32_t ShieldPower;
    } cases[] = {{"PlayerShips/BaseShip", "BaseShip", 160, 25}, {"PlayerShips/LaserShip", "LaserShip", 190, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Id);
        // A new engine for each ship keeps the previous case's level and ship out of the count
        // below.
        NewEngine(1);
        StartLevelWith(c.Path);
        const std::vector<PlayerShip*> ships = FindObjectsOfType<PlayerShip>();
        ASSERT_EQ(ships.size(), 1u) << "the scene carries no ship of its own";
        PlayerShip* ship = ships[0];
        EXPECT_NE(dynamic_cast<SimplePlayerShip*>(ship), nullptr);
        EXPECT_EQ(ship->Id(), c.Id);
        EXPECT_EQ(FindObjectOfType<PlayerShipLifeTimeManager>()->Ship(), ship);
        const Transform& marker = Find("PlayerStart")->GetTransform();
        // Measured before any further step, because the ship leaves the marker sideways later in
        // this test.
        EXPECT_LT(Vector3::Distance(ship->GetTransform().Position(), marker.Position()), 1e-3f);

        ASSERT_NE(ship->Hull(), nullptr);
        EXPECT_EQ(ship->Hull()->Durability, c.Durability);
        ASSERT_NE(ship->Shield(), nullptr);
        EXPECT_EQ(ship->Shield()->MaxPower, c.ShieldPower);
        EXPECT_NE(ship->GetComponent<SimplePlayerMovement>(), nullptr);

        const struct {
            Location At;
            const char* Name;
        } points[] = {{Location::Left, "Left"}, {Location::Right, "Right"}, {Location::Front, "Front"}};
        for (const auto& p : points) {
            MissileDeployPoint* point = ship->GetDeployPoint(p.At);
            ASSERT_NE(point, nullptr) << p.Name;
            EXPECT_EQ(point->GetGameObject()->Name(), p.Name);
            EXPECT_TRUE(point->GetTransform().IsChildOf(ship->GetTransform()));
        }
        // The default weapons point at the copy's own guns, not the template's.
        ASSERT_EQ(ship->DefaultWeapons.size(), 3u);
        for (const Ref<Weapon>& weapon : ship->DefaultWeapons) {
            ASSERT_NE(weapon.Get(), nullptr);
            EXPECT_TRUE(weapon->GetTransform().IsChildOf(ship->GetTransform()));
        }

        // The health bars find the made ship: full hull and shield.
        Step();
        EXPECT_EQ(FindComponent<Image>("HUD/HealthBar/Hull/Fill")->FillAmount, 1.0f);
        EXPECT_EQ(FindComponent<Image>("HUD/HealthBar/Shield/Fill")->FillAmount, 1.0f);
        // Both durabilities are even, so the integer half is exact: 80 of 160 and 95 of 190 each
        // give a fill of 0.5. The bar is read only after the next step.
        ship->Hull()->SetCurrentDurability(c.Durability / 2);
        Step();
        EXPECT_NEAR(FindComponent<Image>("HUD/HealthBar/Hull/Fill")->FillAmount, 0.5f, 1e-3f);

        // Once the first enemies are on screen the ship slides and banks towards them.
        EXPECT_TRUE(StepUntil([&] {
            const Transform& t = ship->GetTransform();
            // Angles above 180 are turned into negative ones, so 350 counts as a bank of 10
            // degrees the other way. Without this, a tiny bank read as 359.5 would pass the limit
            // of 1.
            const float roll = t.EulerAngles().z > 180.0f ? t.EulerAngles().z - 360.0f : t.EulerAngles().z;
            return std::fabs(t.Position().x) > 1.0f && std::fabs(roll) > 1.0f;
        }));
    }
}

TEST_F(ShipLifeTimeTest, DeployPointsMustBeActiveAndMatchTheirLocation) {
    StartLevelWith("PlayerShips/BaseShip");
    PlayerShip* ship = FindObjectOfType<PlayerShip>();
    ASSERT_NE(ship, nullptr);
    MissileDeployPoint* left = ship->GetDeployPoint(Location::Left);
    ASSERT_NE(left, nullptr);
    // No step follows, so the lookup has to notice the inactive object at once and return null
    // rather than a point of another location.
    left->GetGameObject()->SetActive(false);
    EXPECT_EQ(ship->GetDeployPoint(Location::Left), nullptr);
    // A second point for the front, placed before the first, answers instead.
    GameObject* extra = GameObject::Create("SpareFront", &ship->GetTransform());
    // The ship's own front point stays active, so two points now match and the order of the
    // children decides between them.
    extra->GetTransform().SetSiblingIndex(0);
    extra->AddComponent<MissileDeployPoint>()->Location = Location::Front;
    EXPECT_EQ(ship->GetDeployPoint(Location::Front), extra->GetComponent<MissileDeployPoint>());
}

}  // namespace
}  // namespace deckstar::test
