/*
 * Checks when guns fire, which way their shots go and how the guns turn, all by the game clock. A
 * test builds a gun with the fixture's helper, sets its fields, advances frames, and then compares
 * the list of projectiles or the gun's own state with worked figures. Some tests call the gun's
 * update or fire method directly, which keeps the clock still between setup and check. Timing
 * bounds leave room for a frame or two, because a stepped gun can act only when a frame runs.
 */
#include <algorithm>

#include "WeaponFixture.h"
#include "combat/ParticleAutoDestroy.h"
#include "platform/render/ParticleSystem.h"
#include "weapons/ArcGun.h"
#include "weapons/BulletEffect.h"
#include "weapons/MachineGun.h"
#include "weapons/MultiShotGun.h"
#include "weapons/SimpleBullet.h"
#include "weapons/ShotTally.h"
#include "weapons/SimpleGun.h"

namespace deckstar::test {
namespace {

// Adds 2 to a bullet's durability and takes nothing back on deactivation, so the gain can be read
// from the bullet afterwards.
class DurabilityEffect : public BulletEffect {
public:
    void Activate(Bullet& bullet) override { bullet.IncreaseDurability(2); }
    void Deactivate(Bullet&) override {}
};

// Compares directions as vectors, so 200 and -160 degrees count as the same heading. Degrees turn
// about the up axis from forward, with 90 pointing along +x; the y part is not compared.
void ExpectDirection(const Vector3& actual, float degrees) {
    Vector3 expected = Quaternion::AngleAxis(degrees, Vector3::Up()) * Vector3::Forward();
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << degrees;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << degrees;
}

class GunTest : public WeaponTest {
protected:
    // Aiming is switched off so that a gun keeps the heading a test gives it; a test about aiming
    // must switch it back on before it steps.
    template <class T>
    T* Gun(Vector3 position = {}, const char* layer = "Friendly") {
        T* gun = Make<T>("Gun", position, Layer(layer));
        gun->Bullet = TemplateRef("weapons/PlayerBullet");
        gun->AimAtPlayer = false;
        return gun;
    }
    // Game-clock times at which new projectiles appeared, over the given frames.
    std::vector<float> ShotTimes(int frames) {
        std::vector<float> times;
        // Counts only growth beyond the shots already there. The mark is never lowered, so the
        // list must not shrink during the run; several shots in one frame each record that frame's
        // time.
        size_t seen = Shots().size();
        for (int i = 0; i < frames; ++i) {
            Step();
            size_t now = Shots().size();
            for (; seen < now; ++seen) times.push_back(Time::Now());
        }
        return times;
    }
};

TEST_F(GunTest, ShotLessThanOneCooldownLateKeepsTheRhythm) {
    SimpleGun* gun = Gun<SimpleGun>();
    Step();
    // With a cooldown of 1, a shot 0.03 late is booked at its due time, which leaves 0.97 to the
    // next. A shot 1.5 late has missed a whole cooldown, so counting restarts from now instead of
    // firing a burst to catch up.
    struct Case {
        float Late, NextDueFromShot;
    } cases[] = {{0.03f, 0.97f}, {1.5f, 1.0f}, {0.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Late);
        float now = Time::Now();
        size_t before = Shots().size();
        gun->lastFireTime = now - gun->FireCooldown - c.Late;
        gun->Update();
        EXPECT_EQ(Shots().size(), before + 1);
        EXPECT_NEAR(gun->lastFireTime + gun->FireCooldown - now, c.NextDueFromShot, 1e-4f);
    }
}

// Each shot leaves a flash under the gun that goes once its particle system's duration is over.
TEST_F(GunTest, MuzzleFlashGoesAfterItsParticleSystemsDuration) {
    SimpleGun* gun = Gun<SimpleGun>();
    gun->MuzzleFlash = TemplateRef("weapons/MuzzleFlash");
    gun->FireCooldown = 100;  // no shots but the one made below
    auto flashes = [&] { return gun->GetComponentsInChildren<ParticleSystem>().size(); };
    Step();
    gun->lastFireTime = Time::Now() - gun->FireCooldown;
    gun->Update();
    ASSERT_EQ(flashes(), 1u);
    // Read while the flash still exists, since the loop below runs until its particle system is
    // gone.
    const float duration = gun->GetComponentInChildren<ParticleSystem>()->Duration;
    ASSERT_NE(gun->GetComponentInChildren<ParticleAutoDestroy>(), nullptr);
    const float shot = Time::Now();
    while (flashes() > 0 && Time::Now() - shot < 1.0f) Step();
    // It starts with the next frame and goes at the end of the frame its time runs out in.
    EXPECT_GE(Time::Now() - shot, duration);
    // Allows one frame for the start, one for the frame in which the time runs out, and half a
    // frame for rounding.
    EXPECT_LE(Time::Now() - shot, duration + 2.5f / 60.0f);
}

TEST_F(GunTest, CooldownThatIsNoWholeNumberOfFramesDoesNotDrift) {
    SimpleGun* gun = Gun<SimpleGun>();
    gun->FireCooldown = 0.11f;
    // Rounding every shot up to the next frame would give one shot per 7 frames (about 86).
    std::vector<float> times = ShotTimes(600);
    // 600 frames are 10 seconds, and 10 / 0.11 is about 90.9 shots. The cooldown is 6.6 frames
    // long, so the gun has to carry the remainder over from shot to shot.
    EXPECT_GE(times.size(), 90u);
    EXPECT_LE(times.size(), 92u);
}

TEST_F(GunTest, GunOutsideTheVisibleAreaStartsNothingUntilItIsBack) {
    SimpleGun* simple = Gun<SimpleGun>({500, 0, 0});
    MultiShotGun* volley = Gun<MultiShotGun>({0, 0, 900});
    // 150 frames are 2.5 seconds, longer than two cooldowns, so a gun that ignored its position
    // would have fired by now.
    Step(150);
    EXPECT_TRUE(Shots().empty());
    EXPECT_FALSE(volley->InVolley);
    simple->GetTransform().SetPosition({0, 0, 0});
    Step();
    EXPECT_EQ(Shots().size(), 1u);
    // A volley already under way completes off screen.
    volley->GetTransform().SetPosition({0, 0, 0});
    Step();
    EXPECT_TRUE(volley->InVolley);
    volley->GetTransform().SetPosition({0, 0, 900});
    Step(30);
    // One shot from the simple gun and two from the volley. Only 31 frames have passed since the
    // simple gun fired, too few for its one-second cooldown to let it add another.
    EXPECT_EQ(Shots().size(), 3u);
    EXPECT_FALSE(volley->InVolley);
}

TEST_F(GunTest, VolleyFiresItsShotsApartAndCountsTheCooldownFromTheLast) {
    MultiShotGun* gun = Gun<MultiShotGun>();
    Step();
    ASSERT_TRUE(gun->InVolley);
    EXPECT_TRUE(Shots().empty()) << "the first volley shot follows on the next frame";
    std::vector<float> times = ShotTimes(150);
    ASSERT_GE(times.size(), 3u);
    EXPECT_NEAR(times[1] - times[0], 0.1f, 1.0f / 60.0f + 1e-4f);
    EXPECT_GE(times[2] - times[1], 1.0f - 1e-4f);
    // One frame of slack is for the cooldown ending between frames, the other for the first shot
    // following a frame after its volley starts.
    EXPECT_LE(times[2] - times[1], 1.0f + 2.0f / 60.0f);
}

TEST_F(GunTest, MachineGunSweepsAcrossItsArc) {
    GameObject* mount = GameObject::Create("Mount");
    MachineGun* gun = Gun<MachineGun>();
    gun->GetTransform().SetParent(&mount->GetTransform(), false);
    gun->ShotsInVolley = 3;
    gun->Arc = 40;
    Step(20);
    std::vector<Bullet*> shots = Shots();
    ASSERT_EQ(shots.size(), 3u);
    // The sweep is centred on 180: it starts at 180 + 40 / 2 = 200 and drops by 40 / (3 - 1) = 20
    // with each shot.
    const float expected[] = {200, 180, 160};
    for (size_t i = 0; i < 3; ++i) ExpectDirection(static_cast<SimpleBullet*>(shots[i])->Direction, expected[i]);
}

TEST_F(GunTest, DefaultMachineGunTurnsTo195Then165) {
    MachineGun* gun = Gun<MachineGun>();
    Step(10);
    std::vector<Bullet*> shots = Shots();
    ASSERT_EQ(shots.size(), 2u);
    ExpectDirection(shots[0]->GetTransform().Forward(), 195);
    ExpectDirection(shots[1]->GetTransform().Forward(), 165);
    EXPECT_NEAR(gun->CurrentAngle, 165, 1e-3f);
}

TEST_F(GunTest, ArcGunFansItsRoundsAcrossTheArc) {
    // Neighbouring rounds lie Arc / (Rounds - 1) apart: 30 / 4 = 7.5 for five rounds, 90 / 2 = 45
    // for three. A single round has no gap to work out and goes straight ahead.
    struct Case {
        int Rounds;
        float Arc;
        std::vector<float> Angles;
    } cases[] = {{5, 30, {-15, -7.5f, 0, 7.5f, 15}}, {3, 90, {-45, 0, 45}}, {1, 30, {0}}};
    // The tally is static and outlives a gun, so earlier shots must be cleared for the total at
    // the end to hold.
    ShotTally::Reset();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Rounds);
        ArcGun* gun = Gun<ArcGun>();
        gun->NumRounds = c.Rounds;
        gun->ArcAngle = c.Arc;
        size_t before = Shots().size();
        gun->Fire();
        std::vector<Bullet*> shots = Shots();
        ASSERT_EQ(shots.size() - before, c.Angles.size());
        for (size_t i = 0; i < c.Angles.size(); ++i)
            ExpectDirection(static_cast<SimpleBullet*>(shots[before + i])->Direction, c.Angles[i]);
        EXPECT_NEAR(gun->lastFireTime, Time::Now(), 1e-6f);
        Destroy(gun->GetGameObject());
    }
    // The three cases fire 5 + 3 + 1 = 9 rounds.
    EXPECT_EQ(ShotTally::Counts().at("ArcGun"), 9) << "every projectile counts for its gun's kind";
}

TEST_F(GunTest, FireRateMultiplierRoundTripsAndLeavesVolleySpacing) {
    MultiShotGun* gun = Gun<MultiShotGun>();
    gun->MultiplyFireRate(3.5f);
    EXPECT_NEAR(gun->FireCooldown, 1.0f / 3.5f, 1e-6f);
    // The multiplier divides the cooldown, so applying the reciprocal restores it up to float
    // rounding.
    gun->MultiplyFireRate(1.0f / 3.5f);
    EXPECT_NEAR(gun->FireCooldown, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(gun->VolleyCooldown, 0.1f);
}

TEST_F(GunTest, SpawnBulletAppliesEffectsBeforeTheProjectileStarts) {
    SimpleGun* gun = Gun<SimpleGun>({}, "Enemy");
    GameObject* holder = GameObject::Create("Effect");
    auto* effect = holder->AddComponent<DurabilityEffect>();
    gun->AddBulletEffect(effect);
    Bullet* bullet = gun->SpawnBullet();
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->GetGameObject()->Layer(), Layer("Enemy"));
    // The bullet's own 1 plus the effect's 2, already present before any frame has run.
    EXPECT_EQ(bullet->Durability, 3);
    Step();
    // The remaining durability is taken from the full one when the bullet starts, so an effect
    // applied after that would not reach it.
    EXPECT_EQ(bullet->CurrentDurability, 3);
    gun->RemoveBulletEffect(effect);
    EXPECT_TRUE(gun->BulletEffects.empty());
}

TEST_F(GunTest, OnlyEnemyGunsAndVolleyGunsTurnTowardsThePlayer) {
    Make<PlayerShip>("Ship", {100, 0, 0}, Layer("PlayerShip"));
    SimpleGun* friendly = Gun<SimpleGun>({}, "Friendly");
    SimpleGun* enemy = Gun<SimpleGun>({}, "Enemy");
    MultiShotGun* volley = Gun<MultiShotGun>({}, "Friendly");
    // The cast gives the braced list a single element type, without which the loop does not
    // compile.
    for (SimpleGun* g : {friendly, enemy, static_cast<SimpleGun*>(volley)}) g->AimAtPlayer = true;
    Step();
    EXPECT_NEAR(Heading(friendly->GetTransform()), 0, 1e-3f);
    EXPECT_NEAR(Heading(enemy->GetTransform()), 90, 5.0f + 1e-3f);
    EXPECT_NEAR(Heading(volley->GetTransform()), 90, 5.0f + 1e-3f);
}

}  // namespace
}  // namespace deckstar::test
