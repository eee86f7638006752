// The ten cards on the shipped level scene: the card bar deals the deck, keys play the slots,
// every card does its work there, deflection goes through the real damage rules.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "cards/AbilityEffectsManager.h"
#include "cards/Card.h"
#include "cards/CardPanel.h"
#include "cards/CardSlotManager.h"
#include "cards/CollisionEffect.h"
#include "cards/EnergyManager.h"
#include "cards/SpawnTurret.h"
#include "cards/TeleportLocation.h"
#include "combat/BulletManager.h"
#include "combat/Enemy.h"
#include "combat/Hull.h"
#include "combat/PlayerDamageResolver.h"
#include "combat/PlayerShip.h"
#include "combat/Shield.h"
#include "combat/SimpleShield.h"
#include "combat/Unit.h"
#include "level/LevelFixture.h"
#include "level/RegularMode.h"
#include "platform/core/Layers.h"
#include "platform/core/Resources.h"
#include "platform/input/Input.h"
#include "platform/physics/SphereCollider.h"
#include "weapons/Bullet.h"
#include "weapons/EnemyTargeter.h"
#include "weapons/HomingBullet.h"
#include "weapons/ImpactPoint.h"
#include "weapons/SimpleBullet.h"
#include "weapons/SimpleEnemyBullet.h"
#include "weapons/SimpleGun.h"
#include "weapons/SimpleMissile.h"
#include "weapons/SpiralVolley.h"
#include "weapons/Weapon.h"

namespace deckstar::test {
namespace {

using D = LevelManager::LevelDifficulty;
using L = LevelManager::LevelLength;

// Loads a short, easy mission and finds the ship and the card bar in it. The members are public
// because the case functions below reach them through a reference to this class, which protected
// access would not allow.
class LevelCardsTest : public LevelTest {
public:
    void SetUp() override {
        LevelTest::SetUp();
        RegularMode::Instance()->On = true;
        // The mission is loaded by the level manager itself, so the scene, the ship and the bar
        // are those a player gets.
        LevelManager::Instance()->LoadGameLevel(MakeMission(D::Easy, L::Short, 100));
        Step(3);
        ASSERT_EQ(SceneManager::ActiveSceneName(), "GameScene") << LastError();
        // The ship may appear some frames after the scene, so up to one second is allowed. A fatal
        // failure here keeps the test body from running with null pointers.
        ASSERT_TRUE(StepUntil([] { return FindObjectOfType<PlayerShip>() != nullptr; }, 60)) << LastError();
        Ship = FindObjectOfType<PlayerShip>();
        Panel = FindObjectOfType<CardPanel>();
        ASSERT_NE(Panel, nullptr);
        ASSERT_NE(FindObjectOfType<AbilityEffectsManager>(), nullptr);
    }

    // A live copy of a catalogue card in the level, after its first frame.
    Card* LiveCard(const std::string& id) {
        const GameObject* original = Resources::LoadTemplate("Cards/" + id);
        // Returned as null so that the caller's assertion can report it together with the last
        // error.
        if (!original) return nullptr;
        Card* card = Instantiate(*original)->GetComponent<Card>();
        Step();
        return card;
    }
    Shield* ShipShield() const { return Ship->GetComponentInChildren<Shield>(true); }
    // An enemy round at position flying along direction, on the "Enemy" layer.
    Bullet* EnemyShot(Vector3 position, Vector3 direction, int32_t power = 3) {
        GameObject* go = GameObject::Create("EnemyShot");
        go->SetLayer(Layers::NameToLayer("Enemy"));
        // Put where the level keeps its rounds; the volley test expects a freed round under this
        // same parent.
        go->GetTransform().SetParent(&FindObjectOfType<BulletManager>()->GetTransform());
        go->GetTransform().SetPosition(position);
        go->AddComponent<SphereCollider>()->Radius = 3.0f;
        auto* shot = go->AddComponent<SimpleEnemyBullet>();
        // At speed 0 the shot has a direction but stays where it was put. A test that wants it to
        // fly sets Speed afterwards.
        shot->Speed = 0.0f;
        shot->Power = power;
        shot->Fire(direction);
        // Every call runs one frame of the level, so the ship and other shots move on between two
        // calls.
        Step();
        return shot;
    }
    // Errors of the game itself: the backend hub has no service to reach in these tests.
    static std::vector<std::string> GameErrors() {
        std::vector<std::string> out;
        for (const LogEntry& e : Log::Entries())
            if (e.Level == LogLevel::Error && e.Text.find("ServiceUnavailable") == std::string::npos) out.push_back(e.Text);
        return out;
    }
    template <class T>
    static int Count() {
        int n = 0;
        // An object whose destruction is requested can still be found until it is really gone, so
        // it is not counted.
        for (T* t : FindObjectsOfType<T>()) n += !t->IsDestroyRequested();
        return n;
    }

    PlayerShip* Ship = nullptr;
    CardPanel* Panel = nullptr;
};

TEST_F(LevelCardsTest, TheCardBarDealsTheDeckAndTheNumberKeysPlayTheSlots) {
    ASSERT_EQ(Panel->SlotManagers.size(), 4u);
    // 66 frames, after which the slots can be played.
    StepSeconds(1.1);  // past the first fade-in
    for (int i = 0; i < 4; ++i) EXPECT_NE(Panel->CardInSlot(i), nullptr) << i;
    EnergyManager* energy = FindObjectOfType<EnergyManager>();
    ASSERT_NE(energy, nullptr);
    // Slot 0 takes key 1; the shield is down so that every card of the first deck can play.
    if (auto* shield = dynamic_cast<SimpleShield*>(ShipShield())) shield->Deactivate();
    Card* card = Panel->CardInSlot(0);
    const float before = energy->Energy();
    // The key is held for exactly one frame and then released, so it does not stay down for the
    // rest of the test.
    Input::InjectKey(Key::Alpha1, true);
    Step();
    Input::InjectKey(Key::Alpha1, false);
    EXPECT_EQ(Panel->SlotManagers[0]->State, CardSlotManager::ActivationState::Deactivating) << card->Id();
    // The tolerance covers what the pool refills during the frame in which the card is played.
    EXPECT_NEAR(energy->Energy(), before - static_cast<float>(card->EnergyCost), 0.05f);
    // A slot that is fading out cannot be played again.
    EXPECT_FALSE(Panel->PlaySlot(0));
    EXPECT_EQ(GameErrors(), std::vector<std::string>{});
}

// Each card in the level: what it must have done a moment after it was played.
struct CardCase {
    const char* id;
    // Optional. Runs when the card is live but not yet played, to set up what the card needs to
    // act on.
    std::function<void(LevelCardsTest&)> prepare;
    double after;  // seconds to run before the check
    // Checked once, after the wait, so the effect must still be visible at that moment.
    std::function<bool(Card&)> done;
};

TEST_F(LevelCardsTest, EveryCardPlaysInTheLevelAndDoesItsWork) {
    const Vector3 start = Ship->GetTransform().Position();
    // The bullet size and fire rate cases look for their effects on this weapon, so it must be the
    // one those cards change.
    Weapon* gun = Ship->GetComponentInChildren<Weapon>();
    ASSERT_NE(gun, nullptr);
    // References, because a shot that was brought down then reads as null instead of leaving a
    // dangling pointer.
    std::vector<Ref<Bullet>> threats;  // enemy shots the countermeasure must bring down
    // The cases share one level and run in this order, so traces of an earlier card may still be
    // there. The homing cases therefore ask for at least 1 and at least 3 rounds, as those of the
    // card before may still be flying.
    const std::vector<CardCase> cases = {
        {"DeflectBullet", nullptr, 0.1,
         [](Card&) { return AbilityEffectsManager::Find()->GetActiveEffects<CollisionEffect>().size() == 1; }},
        {"HomingShot", nullptr, 0.1, [](Card&) { return Count<HomingBullet>() >= 1; }},
        {"HomingTripleShot", nullptr, 0.1, [](Card&) { return Count<HomingBullet>() >= 3; }},
        {"IncreaseBulletSize", nullptr, 0.1, [gun](Card&) { return gun->BulletEffects.size() == 3; }},
        {"IncreaseFireRate", nullptr, 0.1, [gun](Card&) { return gun->WeaponEffects.size() == 1; }},
        {"Missile", nullptr, 0.1, [](Card&) { return Count<SimpleMissile>() == 1; }},
        {"RestoreShield",
         [](LevelCardsTest& t) {
             // Taken down first, so that a raised shield at full power afterwards is the card's
             // doing.
             if (auto* shield = dynamic_cast<SimpleShield*>(t.ShipShield())) shield->Deactivate();
         },
         0.1, [this](Card&) { return ShipShield()->IsUp() && ShipShield()->Power() == ShipShield()->MaxPower; }},
        {"TeleportShip", nullptr, 0.6,
         [this, start](Card&) { return std::abs(Ship->GetTransform().Position().x - start.x) > 150.0f; }},
        {"SpawnTurret", nullptr, 0.1, [](Card& card) { return card.GetComponent<SpawnTurret>()->Instance.Get() != nullptr; }},
        {"CounterMeasures",
         [&threats](LevelCardsTest& t) {
             // Read once for all three shots, because each EnemyShot call steps the level. They
             // hang side by side 260 ahead of the ship at speed 0, so they do not come in and hit
             // it by themselves.
             const Vector3 at = t.Ship->GetTransform().Position();
             for (float x : {-40.0f, 0.0f, 40.0f}) threats.emplace_back(t.EnemyShot(at + Vector3(x, 0, 260), Vector3(0, 0, -1)));
         },
         1.0, [&threats](Card&) {
             // All three must be gone; one survivor fails the case.
             return std::none_of(threats.begin(), threats.end(), [](const Ref<Bullet>& b) { return b.Get() != nullptr; });
         }},
    };
    for (const CardCase& c : cases) {
        SCOPED_TRACE(c.id);
        Card* card = LiveCard(c.id);
        ASSERT_NE(card, nullptr) << LastError();
        if (c.prepare) c.prepare(*this);
        // Played on the card itself and not through a slot, so no deck, key or fade-in is
        // involved.
        ASSERT_TRUE(card->Activate());
        StepSeconds(c.after);
        EXPECT_TRUE(c.done(*card));
        // The log is not cleared between cases, so one error also fails the cases after it; the
        // first id reported is the one to look at.
        EXPECT_EQ(GameErrors(), std::vector<std::string>{});
    }
}

TEST_F(LevelCardsTest, DeflectedShotsLeaveTheShieldAsThePlayersAndHitNormallyASecondTime) {
    Card* card = LiveCard("DeflectBullet");
    ASSERT_TRUE(card->Activate());
    Shield* shield = ShipShield();
    ASSERT_TRUE(shield->IsUp());
    // The starting value for the checks below: unchanged after a deflection, 3 less after a normal
    // hit, 3 being the default power of EnemyShot.
    const int32_t power = shield->Power();
    PlayerDamageResolver* rules = FindObjectOfType<PlayerDamageResolver>();
    const Vector3 at = Ship->GetTransform().Position();
    Bullet* shot = EnemyShot(at + Vector3(0, 0, 30), Vector3(0, 0, -1));
    // The contact is handed straight to the damage rules. The shot itself stands still, so only
    // these calls can change the result.
    rules->ResolveBulletDamage(*shot, *Ship, ImpactPoint{at + Vector3(0, 0, 22), Vector3(0, 0, -1)});
    EXPECT_EQ(shield->Power(), power) << "a deflected shot deals no damage";
    EXPECT_EQ(shot->GetGameObject()->Layer(), Layers::NameToLayer("Friendly"));
    // It came in along -z and now faces +z, away from the ship.
    EXPECT_GT(shot->GetTransform().Forward().z, 0.99f);
    // The same shot and the same contact again: a shot is deflected only once, so this one costs
    // the shield its 3 power.
    rules->ResolveBulletDamage(*shot, *Ship, ImpactPoint{at + Vector3(0, 0, 22), Vector3(0, 0, -1)});
    EXPECT_EQ(shield->Power(), power - 3) << "the second contact is resolved normally";

    // Through the level's own contacts: a shot flying into the raised shield comes back out
    // (from the side, clear of the ship's own forward fire).
    const int32_t before = shield->Power();
    // Starts 80 to the side of the ship and flies towards it.
    Bullet* flying = EnemyShot(Ship->GetTransform().Position() + Vector3(80, 0, 0), Vector3(-1, 0, 0));
    // 300 per second for 0.4 seconds is a path of 120. Undeflected it would end at 80 - 120 = -40;
    // turned back at distance r with the same speed it ends at 40 + 2r, which is why the check
    // asks for more than 40.
    static_cast<SimpleEnemyBullet*>(flying)->Speed = 300.0f;
    // Checked before the raw pointer is used again, since a shot that hit normally could have been
    // destroyed.
    const Ref<Bullet> flyingRef(flying);
    StepSeconds(0.4);
    ASSERT_NE(flyingRef.Get(), nullptr);
    EXPECT_EQ(flying->GetGameObject()->Layer(), Layers::NameToLayer("Friendly"));
    EXPECT_GT(flying->GetTransform().Position().x, Ship->GetTransform().Position().x + 40.0f);
    EXPECT_EQ(shield->Power(), before);

    // A round riding a spiral volley leaves its carrier and flies off on its own.
    GameObject* volley = Instantiate(*Resources::LoadTemplate("weapons/SpiralVolley"),
                                     &FindObjectOfType<BulletManager>()->GetTransform());
    volley->GetTransform().SetPosition(at + Vector3(0, 0, 40));
    volley->GetTransform().SetRotation(Quaternion::LookRotation(Vector3(0, 0, -1), Vector3::Up()));  // flying down
    volley->SetLayer(Layers::NameToLayer("Enemy"));
    Step();
    Bullet* round = nullptr;
    // The volley object can carry a Bullet of its own, so it is skipped; what is wanted is a round
    // riding on it.
    for (Bullet* b : volley->GetComponentsInChildren<Bullet>())
        if (b->GetGameObject() != volley) round = b;
    ASSERT_NE(round, nullptr);
    // The object is kept, not the round: deflection replaces the projectile component on it, after
    // which the round pointer is no longer valid.
    GameObject* roundObject = round->GetGameObject();
    rules->ResolveBulletDamage(*round, *Ship, ImpactPoint{at + Vector3(0, 0, 22), Vector3(0, 0, -1)});
    // The old projectile is only gone after a frame, and the count of one below depends on that.
    Step();
    EXPECT_EQ(roundObject->GetTransform().Parent(), &FindObjectOfType<BulletManager>()->GetTransform());
    EXPECT_EQ(roundObject->Layer(), Layers::NameToLayer("Friendly"));
    auto* freed = roundObject->GetComponent<SimpleEnemyBullet>();
    ASSERT_NE(freed, nullptr);
    EXPECT_EQ(roundObject->GetComponents<Bullet>().size(), 1u) << "the carried round's own projectile is gone";
    // The carrier was flying down, so the freed round must go up.
    EXPECT_GT(freed->Direction().z, 0.99f);
    // Still only the one normal hit: neither the flying shot nor the carried round took anything
    // from the shield.
    EXPECT_EQ(shield->Power(), power - 3);
    EXPECT_EQ(GameErrors(), std::vector<std::string>{});
}

TEST_F(LevelCardsTest, TheTurretFightsAheadOfTheShipAndEndsWithItsDurationOrWhenDestroyed) {
    Card* card = LiveCard("SpawnTurret");
    auto* ability = card->GetComponent<SpawnTurret>();
    ASSERT_TRUE(card->Activate());
    // Read without a step in between, so the turret must be made within Activate.
    GameObject* turret = ability->Instance.Get();
    ASSERT_NE(turret, nullptr);
    EXPECT_NEAR(turret->GetTransform().Position().z, Ship->GetTransform().Position().z + 100.0f, 0.5f);
    EXPECT_NE(turret->GetComponent<Unit>(), nullptr);
    EXPECT_NE(turret->GetComponentInChildren<Hull>(), nullptr);
    EXPECT_EQ(turret->Layer(), Layers::NameToLayer("Friendly"));
    EXPECT_NE(turret->GetComponentInChildren<Weapon>(), nullptr);
    // Just past the end of the ability, which must take its turret with it and be ready to be
    // played again.
    StepSeconds(ability->Duration + 0.1);
    EXPECT_FALSE(ability->Activated());
    EXPECT_EQ(ability->Instance.Get(), nullptr);

    ASSERT_TRUE(card->Activate());
    // Removed from outside, well apart from the ability's own timing.
    Destroy(ability->Instance.Get());
    // Two frames leave time for the object to go and for the ability to notice.
    Step(2);
    EXPECT_FALSE(ability->Activated()) << "a destroyed turret ends the ability";
    EXPECT_EQ(GameErrors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace deckstar::test
