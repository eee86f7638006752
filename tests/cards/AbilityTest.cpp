/*
 * Plays cards in a small scene built by each test and checks what their abilities and effects do
 * to ships, guns, projectiles and panels over time. A test makes a card, gives it the objects it
 * needs, calls Card::Activate, whose false result is a refusal, and then steps the clock to see
 * the effect appear and wear off. Other tests apply an effect directly to a gun or bullet, without
 * a card. ShipAbilityTest supplies the player ship, often only after a first activation has been
 * refused for want of one. Objects usually need a Step after creation before the card is played.
 */
#include "CardsFixture.h"
#include "cards/AbilityEffect.h"
#include "cards/AbilityEffectsManager.h"
#include "cards/ActiveEffectPanel.h"
#include "cards/ActiveEffectsPanel.h"
#include "cards/Card.h"
#include "cards/DurationAbility.h"
#include "cards/FireRateEffect.h"
#include "cards/IncreaseFireRate.h"
#include "cards/Missile.h"
#include "cards/RestoreShield.h"
#include "cards/TeleportLocation.h"
#include "cards/TeleportShip.h"
#include "combat/SimplePlayerMovement.h"
#include "cards/TurretAbility.h"
#include "combat/PlayerShip.h"
#include "combat/Shield.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "weapons/MissileDeployer.h"
#include "weapons/SimpleGun.h"

namespace deckstar::test {
namespace {

// Adds nothing to CardsFixture; it groups the tests that need no player ship.
class AbilityTest : public CardsFixture {};

TEST_F(AbilityTest, DurationAbilityLastsItsDurationAndRefusesASecondActivation) {
    Card* card = MakeCard<DurationAbility>("Lasting");
    auto* ability = card->GetComponent<DurationAbility>();
    int ended = 0;
    float endedAt = -1.0f;
    card->OnDeactivated.Add([&](Card* c) {
        EXPECT_EQ(c, card);
        endedAt = Time::Now();
        ++ended;
    });
    // Starts well away from time zero: an ability that measured its 5 seconds from 0 instead of
    // from ActivationTime would be over at once.
    StepUntil([] { return Time::Now() >= 20.0f; }, 60 * 30);
    const float start = Time::Now();
    ASSERT_TRUE(card->Activate());
    EXPECT_TRUE(ability->Activated());
    EXPECT_FLOAT_EQ(ability->ActivationTime, start);

    StepSeconds(2.0);
    // A refused activation must leave ActivationTime alone, or pressing the card again would
    // stretch the running ability.
    EXPECT_FALSE(card->Activate());
    EXPECT_FLOAT_EQ(ability->ActivationTime, start);

    StepSeconds(2.9);  // 4.9 seconds in
    EXPECT_TRUE(ability->Activated());
    EXPECT_EQ(ended, 0);
    ASSERT_TRUE(StepUntil([&] { return !ability->Activated(); }, 60));
    EXPECT_EQ(ended, 1);
    // The first frame at or after the end of the duration.
    EXPECT_GE(endedAt - start, 5.0f - 1e-3f);
    // The two bounds form a window one frame wide, moved down by a thousandth so that a frame
    // which rounding puts just under 5 still counts. At 60 frames a second it runs from 4.999 to
    // about 5.016.
    EXPECT_LT(endedAt - start, 5.0f + 1.0f / FramesPerSecond - 1e-3f);
    EXPECT_TRUE(card->Activate());  // free again
}

TEST_F(AbilityTest, EffectsManagerListsRepeatsAndRemovesTheFirstListing) {
    // The effects are never handed to the manager here; Activate alone puts them on its list.
    auto* manager = GameObject::Create("AbilityEffectsManager")->AddComponent<AbilityEffectsManager>();
    auto* a = GameObject::Create("A")->AddComponent<AbilityEffect>();
    auto* turret = GameObject::Create("T")->AddComponent<TurretAbility>();
    a->Activate();
    turret->Activate();
    a->Activate();
    ASSERT_EQ(manager->ActiveEffects.size(), 3u);
    // The query filters by type: the list holds a, turret, a, and asking for TurretAbility leaves
    // one.
    EXPECT_EQ(manager->GetActiveEffects<TurretAbility>(), std::vector<TurretAbility*>{turret});
    // Takes out the first a, so the order changes from a, turret, a to turret, a. Removing the
    // last listing instead would leave a in front.
    a->Deactivate();
    ASSERT_EQ(manager->ActiveEffects.size(), 2u);
    EXPECT_EQ(manager->ActiveEffects[0].Get(), turret);
    EXPECT_EQ(manager->ActiveEffects[1].Get(), a);
    a->Deactivate();
    a->Deactivate();  // not listed any more: nothing
    // Asking for the base type also returns the derived turret, the one entry left.
    EXPECT_EQ(manager->GetActiveEffects<AbilityEffect>(), std::vector<AbilityEffect*>{turret});
}

TEST_F(AbilityTest, ActiveEffectPanelsStackInPlayOrderAndCloseUpWhenOneEnds) {
    GameObject* column = GameObject::Create("ActiveEffects");
    column->AddComponent<RectTransform>()->SizeDelta = Vector2{80.0f, 400.0f};
    auto* panel = column->AddComponent<ActiveEffectsPanel>();
    GameObject* prefab = GameObject::Create("PanelPrefab");
    prefab->AddComponent<RectTransform>();
    prefab->AddComponent<Image>();
    ActiveEffectPanel* prefabPanel = prefab->AddComponent<ActiveEffectPanel>();
    // Made a child of the prefab so that it belongs to the template the panels are built from.
    prefabPanel->CooldownOverlay = GameObject::Create("Overlay", &prefab->GetTransform())->AddComponent<Image>();
    panel->PanelPrefab = TemplateRef("test/Panel", prefab);

    Card* first = MakeCard<DurationAbility>("First");
    Card* second = MakeCard<DurationAbility>("Second");
    // Shorter than the second card's duration, so the first ends while the second still runs.
    first->GetComponent<DurationAbility>()->Duration = 2.0f;
    first->Icon = "IconFirst";
    Step();
    ASSERT_TRUE(first->Activate());
    // The test tells the panel itself; activating the card and showing its panel are separate
    // steps here.
    panel->OnCardActivated(first);
    StepSeconds(0.5);
    ASSERT_TRUE(second->Activate());
    panel->OnCardActivated(second);
    ASSERT_EQ(panel->ActivePanels().size(), 2u);
    // Looks the panel up on every call, because index 0 means a different panel once the first
    // ability has ended.
    auto rectOf = [&](size_t i) { return panel->ActivePanels()[i]->GetComponent<RectTransform>(); };
    EXPECT_EQ(rectOf(0)->AnchoredPosition.y, 0.0f);
    EXPECT_FLOAT_EQ(rectOf(1)->AnchoredPosition.y, 84.0f);
    // The prefab's RectTransform was given no size, so the 80 comes from the column's width.
    EXPECT_FLOAT_EQ(rectOf(1)->SizeDelta.x, 80.0f);
    EXPECT_EQ(panel->ActivePanels()[0]->GetComponent<Image>()->Sprite, "IconFirst");
    Step();
    // The first overlay has emptied by a quarter of its 2 seconds.
    EXPECT_NEAR(panel->ActivePanels()[0]->CooldownOverlay->FillAmount, 0.75f, 0.02f);

    // 0.5 and 1.6 make 2.1 seconds for the first card, just past its 2. The second is only 1.6
    // seconds in, so its panel stays and drops from 84 to 0.
    StepSeconds(1.6);  // the first ability ends
    ASSERT_EQ(panel->ActivePanels().size(), 1u);
    EXPECT_EQ(panel->ActivePanels()[0]->Card(), second);
    EXPECT_EQ(rectOf(0)->AnchoredPosition.y, 0.0f);
}

class ShipAbilityTest : public CardsFixture {
protected:
    // The shield sits on a child object of the ship, and ShipShield keeps a pointer to it for the
    // tests. A second call in one test would point ShipShield at the newer ship's shield.
    PlayerShip* MakeShip() {
        GameObject* ship = GameObject::Create("PlayerShip");
        PlayerShip* player = ship->AddComponent<PlayerShip>();
        ShipShield = GameObject::Create("Shield", &ship->GetTransform())->AddComponent<Shield>();
        return player;
    }
    // Null until MakeShip has run.
    Shield* ShipShield = nullptr;
};

TEST_F(ShipAbilityTest, RestoreShieldRaisesADownShieldAndRefusesOtherwise) {
    Card* card = MakeCard<RestoreShield>("RestoreShield");
    EXPECT_FALSE(card->Activate());  // no ship
    MakeShip();
    Step();
    EXPECT_FALSE(card->Activate());  // shield up
    // Lowers the shield and empties it separately, so that the card has to restore both the state
    // and the power.
    ShipShield->SetIsUp(false);
    ShipShield->SetPower(0);
    EXPECT_TRUE(card->Activate());
    EXPECT_TRUE(ShipShield->IsUp());
    EXPECT_EQ(ShipShield->Power(), ShipShield->MaxPower);
}

TEST_F(ShipAbilityTest, TeleportGoesToTheFarthestPointAfterOneFadeAndEndsAfterTwo) {
    Card* card = MakeCard<TeleportShip>("TeleportShip");
    PlayerShip* ship = MakeShip();
    auto* movement = ship->GetGameObject()->AddComponent<SimplePlayerMovement>();
    Step();
    EXPECT_FALSE(card->Activate());  // no teleport point: refused
    // A refused jump must not have switched the controls off on its way out.
    EXPECT_TRUE(movement->Enabled());
    // A speed other than zero, so that finding 0 after activation shows the jump stopped the ship.
    movement->SetSpeed(50.0f);
    // The farthest point is neither first nor last in creation order, so taking either end of the
    // list would fail.
    for (float z : {10.0f, 40.0f, 25.0f})
        GameObject::Create("Point")->AddComponent<TeleportLocation>()->GetTransform().SetPosition(Vector3(0, 0, z));
    auto* teleport = card->GetComponent<TeleportShip>();
    ASSERT_TRUE(card->Activate());
    EXPECT_EQ(teleport->State, TeleportShip::ActiveState::FadingOut);
    EXPECT_FALSE(movement->Enabled()) << "the ship stands still during the jump";
    EXPECT_EQ(movement->Speed(), 0.0f);
    // The ship moves between 0.2 and 0.3 seconds, when the fade out is complete; until then it
    // must stay at its old place.
    StepSeconds(0.2);
    EXPECT_EQ(ship->GetTransform().Position().z, 0.0f);
    StepSeconds(0.1);
    EXPECT_FLOAT_EQ(ship->GetTransform().Position().z, 40.0f);
    EXPECT_EQ(teleport->State, TeleportShip::ActiveState::FadingIn);
    EXPECT_FALSE(movement->Enabled());
    // 0.55 seconds in total, enough for the fade out and the fade in.
    StepSeconds(0.25);
    EXPECT_EQ(teleport->State, TeleportShip::ActiveState::Off);
    EXPECT_TRUE(movement->Enabled()) << "control is given back once the ship is visible again";
}

TEST_F(ShipAbilityTest, IncreaseFireRateSpeedsUpTheShipsGunsForItsDurationAndRefusesWithoutAShip) {
    Card* card = MakeCard<IncreaseFireRate>("IncreaseFireRate");
    auto* ability = card->GetComponent<IncreaseFireRate>();
    Step();
    EXPECT_FALSE(card->Activate());  // no ship: refused, and not left running
    EXPECT_FALSE(ability->Activated());
    PlayerShip* ship = MakeShip();
    // Placed under the ship, since the ability is to act on the ship's guns.
    auto* gun = GameObject::Create("Gun", &ship->GetTransform())->AddComponent<SimpleGun>();
    gun->SetEnabled(false);  // only its cooldown matters here
    gun->FireCooldown = 1.0f;
    Step();
    ASSERT_TRUE(card->Activate());
    // A rate 3.5 times higher divides the cooldown: 1 / 3.5 is about 0.286 seconds.
    EXPECT_NEAR(gun->FireCooldown, 1.0f / 3.5f, 1e-6f);
    StepSeconds(2.0);
    EXPECT_FALSE(card->Activate());
    // Had the refused activation added the effect again, the cooldown would be 1 / 12.25, about
    // 0.082.
    EXPECT_NEAR(gun->FireCooldown, 1.0f / 3.5f, 1e-6f);
    // Brings the total to 5.1 seconds, past the duration.
    StepSeconds(3.1);
    EXPECT_FALSE(ability->Activated());
    EXPECT_NEAR(gun->FireCooldown, 1.0f, 1e-6f);
}

TEST_F(ShipAbilityTest, FireRateEffectsOfDifferentAbilitiesMultiply) {
    auto* gun = GameObject::Create("Gun")->AddComponent<SimpleGun>();
    gun->SetEnabled(false);
    gun->FireCooldown = 1.0f;
    auto* fast = GameObject::Create("A")->AddComponent<FireRateEffect>();
    auto* faster = GameObject::Create("B")->AddComponent<FireRateEffect>();
    faster->RateIncrease = 2.0f;
    gun->AddWeaponEffect(fast);
    gun->AddWeaponEffect(faster);
    // The first effect keeps its default of 3.5 and the second has 2, so the rate rises 7 times.
    // Adding the increases would give 5.5 instead.
    EXPECT_NEAR(gun->FireCooldown, 1.0f / 7.0f, 1e-6f);
    gun->RemoveWeaponEffect(fast);
    gun->RemoveWeaponEffect(faster);
    // Compared with a tolerance because multiplying and dividing floats need not return exactly 1.
    EXPECT_NEAR(gun->FireCooldown, 1.0f, 1e-6f);
}

TEST_F(ShipAbilityTest, MissileIsMadeUnderTheCardAndHandedToItsDeployer) {
    GameObject* prefab = GameObject::Create("StraightMissile");
    GameObject* object = GameObject::Create("Missile");
    auto* deployer = object->AddComponent<MissileDeployer>();
    auto* missile = object->AddComponent<Missile>();
    Card* card = object->AddComponent<Card>();
    EXPECT_FALSE(card->Activate());  // no missile template
    // The template is what the first attempt lacked along with a ship; the next activation has
    // both.
    missile->BulletType = TemplateRef("test/StraightMissile", prefab);
    MakeShip();
    Step();
    ASSERT_TRUE(card->Activate());
    // Stops the test if nothing was deployed, before entry 0 is read.
    ASSERT_EQ(deployer->deploys.size(), 1u);
    GameObject* made = deployer->deploys[0].missile.Get();
    ASSERT_NE(made, nullptr);
    // The deployer must receive a new object, not the template, which later shots still need.
    EXPECT_NE(made, prefab);
    EXPECT_EQ(deployer->deploys[0].location, MissileDeployer::DeployLocation::Front);
}

}  // namespace
}  // namespace deckstar::test

#include "cards/BulletPowerEffect.h"
#include "cards/BulletSizeEffect.h"
#include "cards/IncreaseBulletSize.h"
#include "platform/render/LineRenderer.h"
#include "weapons/Bullet.h"

namespace deckstar::test {
namespace {

TEST_F(AbilityTest, PowerIsMultipliedAndRoundedDownThenRestored) {
    struct Case {
        float Increase;
        int32_t Power, Expected;
    };
    // The products 4.5 and 7.5 show rounding down: 1.5 x 3 gives 4 and 2.5 x 3 gives 7.
    for (const Case& c : {Case{5.0f, 1, 5}, Case{1.5f, 3, 4}, Case{2.5f, 3, 7}}) {
        auto* effect = GameObject::Create("Power")->AddComponent<BulletPowerEffect>();
        effect->PowerIncrease = c.Increase;
        auto* bullet = GameObject::Create("Bullet")->AddComponent<Bullet>();
        bullet->Power = c.Power;
        effect->Activate(*bullet);
        EXPECT_EQ(bullet->Power, c.Expected) << c.Increase << " x " << c.Power;
        effect->Deactivate(*bullet);
        // The old power cannot be had by dividing back: 4 / 1.5 is about 2.67 and would round down
        // to 2, not 3. The effect has to restore the exact value.
        EXPECT_EQ(bullet->Power, c.Power);
    }
}

TEST_F(AbilityTest, SizeEffectScalesTheProjectileAndItsLinesAndRestoresThem) {
    auto* effect = GameObject::Create("Size")->AddComponent<BulletSizeEffect>();
    auto* bullet = GameObject::Create("Bullet")->AddComponent<Bullet>();
    auto* line = GameObject::Create("Trail", &bullet->GetTransform())->AddComponent<LineRenderer>();
    // A width other than 1 tells scaling from plain setting: 0.5 becomes 1.5, not 3.
    line->StartWidth = 0.5f;
    effect->Activate(*bullet);
    EXPECT_FLOAT_EQ(bullet->GetTransform().LocalScale().y, 3.0f);
    // The line's own scale grows along x alone and stays 1 along y, even though the projectile
    // above it has been scaled too.
    EXPECT_FLOAT_EQ(line->GetTransform().LocalScale().x, 3.0f);
    EXPECT_FLOAT_EQ(line->GetTransform().LocalScale().y, 1.0f);
    EXPECT_FLOAT_EQ(line->StartWidth, 1.5f);
    effect->Deactivate(*bullet);
    EXPECT_FLOAT_EQ(bullet->GetTransform().LocalScale().z, 1.0f);
    EXPECT_FLOAT_EQ(line->GetTransform().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(line->StartWidth, 0.5f);
}

TEST_F(ShipAbilityTest, IncreaseBulletSizePutsItsThreeEffectsOnTheGunsWhileItLasts) {
    Card* card = MakeCard<IncreaseBulletSize>("IncreaseBulletSize");
    PlayerShip* ship = MakeShip();
    auto* gun = GameObject::Create("Gun", &ship->GetTransform())->AddComponent<SimpleGun>();
    gun->SetEnabled(false);
    Step();
    EXPECT_TRUE(card->HasEffect());
    ASSERT_TRUE(card->Activate());
    // The order is part of the check: size first, then power. The size check matters before the
    // entries are indexed.
    ASSERT_EQ(gun->BulletEffects.size(), 3u);
    // The gun stores its effects under a common base type, so dynamic_cast is used to find the
    // real one; it gives null for a different type.
    EXPECT_NE(dynamic_cast<BulletSizeEffect*>(gun->BulletEffects[0].Get()), nullptr);
    EXPECT_NE(dynamic_cast<BulletPowerEffect*>(gun->BulletEffects[1].Get()), nullptr);
    auto* size = dynamic_cast<BulletSizeEffect*>(gun->BulletEffects[0].Get());
    // An effect with its default settings scaled by 3 in the size test above, so 3.5 shows that
    // the ability sets a bonus of its own.
    EXPECT_FLOAT_EQ(size->SizeBonus, 3.5f);
    // Just over the 5-second duration; by then the ability must have taken its effects off the gun
    // again.
    StepSeconds(5.1);
    EXPECT_TRUE(gun->BulletEffects.empty());
}

}  // namespace
}  // namespace deckstar::test

#include "cards/SpawnTurret.h"

namespace deckstar::test {
namespace {

TEST_F(ShipAbilityTest, TurretStandsAheadOfTheShipAndItsEarlyLossEndsTheAbility) {
    Card* card = MakeCard<SpawnTurret>("SpawnTurret");
    auto* ability = card->GetComponent<SpawnTurret>();
    GameObject* prefab = GameObject::Create("Turret");
    // The template stays inactive so that it does not act as a turret in the scene itself.
    prefab->SetActive(false);
    ability->Turret = TemplateRef("test/Turret", prefab);
    Step();
    EXPECT_TRUE(card->HasEffect());
    EXPECT_FALSE(card->Activate());  // no ship
    // A refusal must not leave the ability marked as running, or the later activation would be
    // turned down.
    EXPECT_FALSE(ability->Activated());
    PlayerShip* ship = MakeShip();
    ship->GetTransform().SetPosition(Vector3(5, 0, -20));
    Step();
    int ended = 0;
    card->OnDeactivated.Add([&](Card*) { ++ended; });
    ASSERT_TRUE(card->Activate());
    GameObject* turret = ability->Instance.Get();
    ASSERT_NE(turret, nullptr);
    // 100 units ahead along z of the ship at -20, with the ship's x kept.
    EXPECT_EQ(turret->GetTransform().Position(), Vector3(5, 0, 80));
    StepSeconds(1.0);
    EXPECT_TRUE(ability->Activated());
    // The turret is lost after one second of the ability's run. The two frames that follow let the
    // destruction take effect and the ability notice it.
    Destroy(turret);
    Step(2);
    EXPECT_FALSE(ability->Activated());
    EXPECT_EQ(ended, 1);

    // The early end must leave the card ready to be played again.
    ASSERT_TRUE(card->Activate());
    // Keeps its own reference because the ability clears Instance when it ends. The reference
    // reads as null once the object is destroyed, which takes one more Step.
    Ref<GameObject> second = ability->Instance;
    StepSeconds(5.1);  // the full duration: the turret goes with the ability
    EXPECT_FALSE(ability->Activated());
    EXPECT_EQ(ability->Instance.Get(), nullptr);
    Step();
    EXPECT_EQ(second.Get(), nullptr);
    // One notice for the early loss and one for running the full time; neither end may report
    // twice.
    EXPECT_EQ(ended, 2);
}

}  // namespace
}  // namespace deckstar::test

#include "cards/HomingTripleShot.h"
#include "combat/Enemy.h"
#include "weapons/HomingBullet.h"
#include "weapons/HomingCluster.h"

namespace deckstar::test {
namespace {

TEST_F(ShipAbilityTest, TripleShotSendsThreeMissilesOfOneClusterToLeftRightAndFront) {
    GameObject* prefab = GameObject::Create("HomingMissile");
    prefab->AddComponent<HomingBullet>();
    // Inactive for the same reason as the turret template: only the copies should fly.
    prefab->SetActive(false);
    GameObject* object = GameObject::Create("HomingTripleShot");
    auto* deployer = object->AddComponent<MissileDeployer>();
    object->AddComponent<HomingTripleShot>()->BulletType = TemplateRef("test/HomingMissile", prefab);
    Card* card = object->AddComponent<Card>();
    MakeShip();
    Step();
    ASSERT_TRUE(card->Activate());
    // The test adds no HomingCluster; it is on the card's object by the time Activate returns.
    auto* cluster = object->GetComponent<HomingCluster>();
    ASSERT_NE(cluster, nullptr);
    ASSERT_EQ(cluster->Bullets.size(), 3u);
    ASSERT_EQ(deployer->deploys.size(), 3u);
    using Location = MissileDeployer::DeployLocation;
    const Location order[] = {Location::Left, Location::Right, Location::Front};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(deployer->deploys[i].location, order[i]);
        // Both lists must run in step: entry i of the deployer is the missile at entry i of the
        // cluster.
        EXPECT_EQ(deployer->deploys[i].missile.Get(), cluster->Bullets[i]->GetGameObject());
        // The link goes both ways, so each missile knows the cluster that lists it.
        EXPECT_EQ(cluster->Bullets[i]->Cluster(), cluster);
    }
}

}  // namespace
}  // namespace deckstar::test

#include "cards/DeflectBullet.h"
#include "cards/DeflectBulletEffect.h"
#include "platform/core/Layers.h"
#include "weapons/ImpactPoint.h"
#include "weapons/SimpleEnemyBullet.h"

namespace deckstar::test {
namespace {

TEST_F(ShipAbilityTest, DeflectionSendsAnEnemyShotBackAsTheShipsOwnOnceOnly) {
    auto* manager = GameObject::Create("AbilityEffectsManager")->AddComponent<AbilityEffectsManager>();
    Card* card = MakeCard<DeflectBullet>("DeflectBullet");
    PlayerShip* ship = MakeShip();
    const int friendly = Layers::NameToLayer("Friendly");
    const int enemy = Layers::NameToLayer("Enemy");
    // If both names gave the same layer, the check that the shot changed sides would pass without
    // any deflection.
    ASSERT_NE(friendly, enemy);
    ship->GetGameObject()->SetLayer(friendly);
    Step();
    EXPECT_TRUE(card->HasEffect());
    ASSERT_TRUE(card->Activate());
    auto* effect = card->GetComponent<DeflectBulletEffect>();
    EXPECT_EQ(manager->GetActiveEffects<CollisionEffect>(), std::vector<CollisionEffect*>{effect});

    auto* shot = GameObject::Create("EnemyShot")->AddComponent<SimpleEnemyBullet>();
    shot->GetGameObject()->SetLayer(enemy);
    shot->Fire(Vector3(0, 0, -1));
    // The reflection does not depend on which way the normal points.
    for (float nz : {1.0f, -1.0f}) {
        // A fresh shot for each normal, since a shot can be deflected just once.
        auto* other = GameObject::Create("EnemyShot")->AddComponent<SimpleEnemyBullet>();
        other->Fire(Vector3(0, 0, -1));
        // The normal's height must not count. A full mirror of (0, 0, -1) about (0, 0.5, 1) would
        // give (0, 0.8, 0.6), whereas the expected z of 1 is straight back. Turning the normal
        // round leaves a reflection unchanged.
        ASSERT_TRUE(effect->ApplyEffect(*other, *ship, ImpactPoint{Vector3(0, 0, 0), Vector3(0, 0.5f, nz)}));
        EXPECT_NEAR(other->GetTransform().Forward().z, 1.0f, 1e-5f);
    }
    ASSERT_TRUE(effect->ApplyEffect(*shot, *ship, ImpactPoint{Vector3(0, 0, 0), Vector3(0, 0, 1)}));
    // The shot takes over the ship's layer, which makes it count as the ship's own.
    EXPECT_EQ(shot->GetGameObject()->Layer(), friendly);
    EXPECT_FALSE(effect->ApplyEffect(*shot, *ship, ImpactPoint{Vector3(0, 0, 0), Vector3(0, 0, 1)}));  // once only

    auto* late = GameObject::Create("EnemyShot")->AddComponent<SimpleEnemyBullet>();
    // This shot has not been deflected before, so neither refusal below can come from the
    // once-only rule.
    late->Fire(Vector3(0, 0, -1));
    ShipShield->SetIsUp(false);
    EXPECT_FALSE(effect->ApplyEffect(*late, *ship, ImpactPoint{Vector3(0, 0, 0), Vector3(0, 0, 1)}));
    // Raised again so that the next refusal can only be put down to the ship's layer.
    ShipShield->SetIsUp(true);
    ship->GetGameObject()->SetLayer(enemy);  // an enemy never deflects
    EXPECT_FALSE(effect->ApplyEffect(*late, *ship, ImpactPoint{Vector3(0, 0, 0), Vector3(0, 0, 1)}));

    StepSeconds(5.1);
    EXPECT_TRUE(manager->GetActiveEffects<CollisionEffect>().empty());
}

}  // namespace
}  // namespace deckstar::test

#include "cards/CounterMeasures.h"
#include "combat/BulletManager.h"
#include "combat/SimplePlayerMovement.h"

namespace deckstar::test {
namespace {

// Records where it was aimed instead of shooting.
struct AimRecorder : SimpleGun {
    std::vector<Vector3> Aims;
    // Notes the direction at the moment of firing, because the same gun is turned to a new target
    // between shots.
    void Fire() override { Aims.push_back(GetTransform().Forward()); }
};

TEST_F(ShipAbilityTest, FlareBurstsAheadAndShootsAtTheNearestEnemyProjectiles) {
    GameObject* object = GameObject::Create("CounterMeasures");
    auto* gun = object->AddComponent<AimRecorder>();
    // Disabled so that it does not fire on its own; whatever is in Aims came from the flare.
    gun->SetEnabled(false);
    auto* flare = object->AddComponent<CounterMeasures>();
    Card* card = object->AddComponent<Card>();
    Step();
    EXPECT_FALSE(card->Activate());  // no ship
    // The ship's movement finds the targets: visible (a projectile area without volumes shows
    // everything) enemy projectiles ahead of the ship.
    GameObject::Create("BulletManager")->AddComponent<BulletManager>();
    MakeShip()->GetGameObject()->AddComponent<SimplePlayerMovement>();
    const int enemy = Layers::NameToLayer("Enemy");
    // Five enemy shots ahead (distances from the burst at z = 100: 10, 50, 20, 30, 60), one behind.
    for (Vector3 at : {Vector3(10, 0, 100), Vector3(0, 0, 150), Vector3(0, 0, 80), Vector3(-30, 0, 100),
                       Vector3(0, 0, 160), Vector3(0, 0, -50)}) {
        auto* shot = GameObject::Create("EnemyShot")->AddComponent<SimpleEnemyBullet>();
        // Motionless shots keep the distances listed above true until the burst.
        shot->Speed = 0.0f;
        shot->GetGameObject()->SetLayer(enemy);
        shot->GetTransform().SetPosition(at);
    }
    Step();
    ASSERT_TRUE(card->Activate());
    EXPECT_EQ(flare->State, CounterMeasures::ActiveState::Launching);
    // Nothing may be fired in flight. The burst comes between 0.25 and 0.35 seconds after
    // activation.
    StepSeconds(0.25);
    EXPECT_TRUE(gun->Aims.empty());
    StepSeconds(0.1);
    EXPECT_EQ(flare->State, CounterMeasures::ActiveState::Done);
    // The card's own object travels to the burst point 100 ahead of the ship at the origin, and
    // the aims are measured from there.
    EXPECT_NEAR(object->GetTransform().Position().z, 100.0f, 1e-3f);
    // Three shots for five targets ahead, nearest first: distances 10, 20 and 30. Going by
    // creation order would take 10, 50 and 20, and the second aim would point along +z instead of
    // -z.
    ASSERT_EQ(gun->Aims.size(), 3u);
    // From (0, 0, 100) to (10, 0, 100) the unit direction is (1, 0, 0); the other two follow in
    // the same way.
    EXPECT_NEAR(gun->Aims[0].x, 1.0f, 1e-4f);   // (10, 0, 100)
    EXPECT_NEAR(gun->Aims[1].z, -1.0f, 1e-4f);  // (0, 0, 80)
    EXPECT_NEAR(gun->Aims[2].x, -1.0f, 1e-4f);  // (-30, 0, 100)
}

}  // namespace
}  // namespace deckstar::test
