/*
 * Tests weapons that act over many frames: a beam that does damage in ticks, a gun that charges
 * before it fires, and a deployer that glides missiles to their places. The tests build objects,
 * advance the game with Step, and read the public state of the components afterwards. The frame
 * counts assume 60 frames a second, so 30 frames are half a second. Beam hits end up in a
 * RecordingResolver, whose list is the evidence for damage, repair and targets.
 */
#include <cmath>

#include "WeaponFixture.h"
#include "combat/Shield.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "weapons/ChargeGun.h"
#include "weapons/HomingBullet.h"
#include "weapons/LaserBeam.h"
#include "weapons/LaserGun.h"
#include "weapons/MissileDeployPoint.h"
#include "weapons/MissileDeployer.h"
#include "weapons/RepairBeam.h"

namespace deckstar::test {
namespace {

class BeamTest : public WeaponTest {
protected:
    // The resolver exists before any beam is built, so hits are recorded from the first frame.
    void SetUp() override {
        WeaponTest::SetUp();
        resolver = Make<RecordingResolver>("Resolvers");
    }
    // A laser gun at the origin facing +z with its beam on a child.
    template <class Beam = LaserBeam>
    LaserGun* Laser() {
        // The template argument can be any type that a Ref<LaserBeam> accepts, which is how the
        // repair test puts a RepairBeam on the same gun.
        LaserGun* gun = Make<LaserGun>("Laser", {}, Layer("Friendly"));
        GameObject* beamObject = GameObject::Create("Beam", &gun->GetTransform());
        auto* line = beamObject->AddComponent<LineRenderer>();
        line->SetPositions({{0, 0, 0}, {0, 0, 100}});
        line->GetMaterial()->SetColor("Color_1EBFCD7D", Color(0.5f, 0.25f, 0.25f, 1));
        Beam* beam = beamObject->AddComponent<Beam>();
        beam->Beam = Ref<LineRenderer>(line);
        gun->Beam = Ref<LaserBeam>(beam);
        return gun;
    }
    // The sphere has radius 5, so a target at z 50 is hit at z 45. The shield sits 10 nearer to
    // the origin with radius 4, so its front is 14 before the target's centre and 9 before the
    // hull's front.
    Unit* Target(const char* name, Vector3 position, bool shield = false) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(Layer("Enemy"));
        go->GetTransform().SetPosition(position);
        Unit* unit = go->AddComponent<Enemy>();
        go->AddComponent<SphereCollider>()->Radius = 5;
        if (shield) {
            GameObject* s = GameObject::Create("Shield", &go->GetTransform());
            s->SetLayer(Layer("Enemy"));
            s->GetTransform().SetPosition(position - Vector3(0, 0, 10));
            s->AddComponent<Shield>();
            s->AddComponent<SphereCollider>()->Radius = 4;
        }
        return unit;
    }
    // Adds up everything since the test began, not since the last call. Repairs are counted too,
    // which the repair test relies on.
    int DamageTo(Unit* unit) const {
        int total = 0;
        for (const auto& hit : resolver->Hits)
            if (hit.unit == unit) total += hit.power;
        return total;
    }
    RecordingResolver* resolver = nullptr;
};

// Covers the tick rate, the shape of each recorded hit and the change of target. Power 2 adds 2/60
// a frame, so a whole point takes 30 frames, and the last three cases lie 30 frames apart. The
// length is 50 less the radius of 5, while the contact point is expected at z 100, where the line
// set up by Laser ends.
TEST_F(BeamTest, BeamDealsWholeNumberTicksAtItsRateAndRestartsOnANewTarget) {
    LaserGun* gun = Laser();
    LaserBeam* beam = gun->Beam.Get();
    beam->Power = 2;
    Unit* first = Target("First", {0, 0, 50});
    // 2 per second from the second frame on the target: a hit of 1 roughly every half second.
    struct Case {
        int Frames, Damage;
    } cases[] = {{25, 0}, {46, 1}, {76, 2}, {106, 3}};
    int stepped = 0;
    for (const Case& c : cases) {
        // The frame counts run from the start of the test, so each turn steps only the difference:
        // 25, 21, 30 and 30.
        Step(c.Frames - stepped);
        stepped = c.Frames;
        EXPECT_EQ(DamageTo(first), c.Damage) << "after " << c.Frames << " frames";
    }
    ASSERT_FALSE(resolver->Hits.empty());
    for (const auto& hit : resolver->Hits) {
        EXPECT_EQ(hit.bullet, beam);
        EXPECT_EQ(hit.power, 1) << "whole-number ticks";
        EXPECT_FALSE(hit.repair);
    }
    EXPECT_EQ(beam->Power, 2) << "the power is restored after the tick";
    EXPECT_NEAR(resolver->Hits[0].contact.point.z, 100.0f, 1e-3f);
    EXPECT_EQ(beam->Length, 45.0f) << "stretches to the hit";
    // Another target in front restarts the accumulation.
    Unit* second = Target("Second", {0, 0, 20});
    // In 25 frames the beam gathers at most 25 * 2/60 = 0.83, less than a whole point, and in 40
    // frames about 1.33. A remainder carried over from the first target could already give a hit
    // at 25.
    Step(25);
    EXPECT_EQ(DamageTo(second), 0);
    Step(15);
    EXPECT_EQ(DamageTo(second), 1);
}

TEST_F(BeamTest, FireRateMultiplierSpeedsDamageAndBrightensTheBeam) {
    LaserGun* gun = Laser();
    LaserBeam* beam = gun->Beam.Get();
    beam->Power = 2;
    Step();
    gun->MultiplyFireRate(3.5f);
    Color base = beam->BaseColor;
    // The 2.5 equals the multiplier of 3.5 less 1, and it is added to the exponent. With the base
    // intensity at 1, k is 2 to the power 3.5, about 11.3.
    float k = std::pow(2.0f, beam->BaseIntensity + 2.5f);
    Color now = beam->Beam.Get()->GetMaterial()->GetColor("Color_1EBFCD7D");
    EXPECT_NEAR(now.r, k * base.r, 1e-3f);
    EXPECT_NEAR(now.g, k * base.g, 1e-3f);
    EXPECT_NEAR(beam->BaseIntensity, 1.0f, 1e-6f);
    Unit* unit = Target("Target", {0, 0, 50});
    // Power 2 times 3.5 makes 7 a second. The first frame on a target adds nothing, so 120 frames
    // count: 14 points, or 13 if rounding leaves the last one just short.
    Step(121);
    // 7 per second over two seconds, less what is still accumulating.
    EXPECT_GE(DamageTo(unit), 13);
    EXPECT_LE(DamageTo(unit), 14);
}

TEST_F(BeamTest, RequireHullLooksPastShields) {
    LaserGun* gun = Laser();
    // The shield's front is at z 46 and the hull's at z 55, so a plain ray must meet the shield
    // first.
    Unit* shielded = Target("Shielded", {0, 0, 60}, true);
    RaycastHit hit;
    Step();
    ASSERT_TRUE(gun->GetHit(hit));
    EXPECT_NE(hit.Object, shielded->GetGameObject()) << "the shield is nearer";
    gun->RequireHull = true;
    // No Step lies between the two calls, so GetHit must look at RequireHull when it is called.
    ASSERT_TRUE(gun->GetHit(hit));
    EXPECT_EQ(hit.Object, shielded->GetGameObject());
}

TEST_F(BeamTest, NothingHitGivesTheDefaultLength) {
    LaserGun* gun = Laser();
    // At x 100 with radius 5 the target is far from the beam's axis. It shows that a target merely
    // existing does not shorten the beam.
    Target("Aside", {100, 0, 50});
    Step(10);
    EXPECT_EQ(gun->Beam.Get()->Length, 1000.0f);
    EXPECT_TRUE(resolver->Hits.empty());
    gun->SetActive(false);
    // Checked without a Step, so switching the gun off must clear the length at once.
    EXPECT_EQ(gun->Beam.Get()->Length, 0.0f);
}

TEST_F(BeamTest, RepairBeamRepairsUnitsOnly) {
    LaserGun* gun = Laser<RepairBeam>();
    gun->Beam.Get()->Power = 3;
    Unit* unit = Target("Friend", {0, 0, 50});
    // Power 3 over the 60 frames that count makes 3 points, or 2 when the last is still gathering.
    Step(61);
    ASSERT_FALSE(resolver->Hits.empty());
    for (const auto& hit : resolver->Hits) {
        EXPECT_TRUE(hit.repair);
        EXPECT_EQ(hit.unit, unit);
    }
    EXPECT_GE(DamageTo(unit), 2) << "3 per second from the second frame";
    EXPECT_LE(DamageTo(unit), 3);
}

TEST_F(BeamTest, HumFadesInOnATargetAndPausesAfterItsMinimumRun) {
    LaserGun* gun = Laser();
    auto* hum = gun->GetGameObject()->AddComponent<AudioSource>();
    hum->Clip = AudioClip::Load("LaserHum");
    ASSERT_NE(hum->Clip, nullptr);
    hum->Loop = true;
    // With this off, the hum can only be playing because the gun started it.
    hum->PlayOnAwake = false;
    gun->LaserSound = Ref<AudioSource>(hum);
    gun->AudioSwitchTime = 0.5f;
    Unit* target = Target("Target", {0, 0, 50});
    Step();
    // One frame is 1/60 second, so a sixth of the volume means that the full fade takes 6 frames,
    // or 0.1 seconds.
    EXPECT_NEAR(hum->Volume, 1.0f / 6.0f, 1e-4f) << "fades in over AudioTransitionTime";
    Step(3);
    EXPECT_TRUE(hum->IsPlaying());
    // Taken from the gun itself, so the loop below measures the minimum run from the same moment
    // as the gun does.
    float started = gun->AudioSwitchedTime;
    Step(10);
    EXPECT_NEAR(hum->Volume, 1.0f, 1e-4f);
    // Off target well before the minimum run is over: the hum holds.
    Destroy(target->GetGameObject());
    // About 16 frames, or 0.27 seconds, have passed by now, which is well inside the 0.5 seconds
    // of AudioSwitchTime.
    Step(2);
    EXPECT_NEAR(hum->Volume, 1.0f, 1e-4f);
    while (Time::Now() - started <= 0.5f) Step();
    // The fade out needs 6 frames, so 8 leave a little room.
    Step(8);
    EXPECT_EQ(hum->Volume, 0.0f);
    EXPECT_FALSE(hum->IsPlaying()) << "paused at volume zero";
}

class ChargeTest : public WeaponTest {};

// Follows one charge of a second from its start to the shot. The rings and the particles are
// children of the effect, so switching the effect off at the end hides both.
TEST_F(ChargeTest, ChargesThenFiresAndCountsTheCooldownFromTheRelease) {
    ChargeGun* gun = Make<ChargeGun>("ChargeGun", {}, Layer("Friendly"));
    gun->Bullet = TemplateRef("weapons/PlayerBullet");
    gun->AimAtPlayer = false;
    gun->ChargeTime = 1.0f;
    GameObject* effect = GameObject::Create("Charge", &gun->GetTransform());
    auto* rings = GameObject::Create("Rings", &effect->GetTransform())->AddComponent<ParticleSystem>();
    rings->GetMaterial()->SetColor("_HighlightColor", Color(0.5f, 0.25f, 0.125f, 1));
    auto* particles = GameObject::Create("Particles", &effect->GetTransform())->AddComponent<ParticleSystem>();
    gun->ChargeEffect = Ref<GameObject>(effect);
    gun->Rings = Ref<ParticleSystem>(rings);
    gun->Particles = Ref<ParticleSystem>(particles);
    Step();
    ASSERT_TRUE(gun->Charging);
    EXPECT_EQ(gun->State(), ChargeGun::FireState::Charging);
    EXPECT_TRUE(effect->ActiveSelf());
    float start = gun->StartChargeTime;
    // Half a second is half the charge, so the rings are still growing and no bullet may exist
    // yet.
    Step(30);
    EXPECT_TRUE(Shots().empty());
    EXPECT_GT(rings->StartSize, 0.0f);
    EXPECT_TRUE(particles->GetGameObject()->ActiveSelf()) << "no glow while growing";
    Step(20);  // past three quarters of the charge: the glow runs
    EXPECT_NEAR(rings->StartSize, 15.0f, 1e-3f);
    EXPECT_FALSE(particles->GetGameObject()->ActiveSelf());
    // The red part started at 0.5, so the glow must have made it at least 8 times brighter by now,
    // less a small rounding margin.
    EXPECT_GT(rings->GetMaterial()->GetColor("_HighlightColor").r, 0.5f * 8.0f - 1e-3f);
    while (gun->Charging) Step();
    EXPECT_EQ(Shots().size(), 1u);
    EXPECT_GE(Time::Now() - start, 1.0f - 1e-4f);
    EXPECT_FALSE(effect->ActiveSelf());
    // The release comes a full second after the charge began, so this would fail if the gun had
    // stored the start of the charge.
    EXPECT_NEAR(gun->lastFireTime, Time::Now(), 1e-5f);
}

class DeployTest : public WeaponTest {};

// Deploys three missiles at different times and checks that they are let go together, as soon as
// the first is in place. Only the oldest has to have arrived by then.
TEST_F(DeployTest, AllMissilesAreReleasedWhenTheOldestArrives) {
    PlayerShip* ship = Make<PlayerShip>("Ship", {0, 0, -100}, Layer("PlayerShip"));
    const MissileDeployer::DeployLocation locations[] = {MissileDeployer::DeployLocation::Left,
                                                         MissileDeployer::DeployLocation::Right,
                                                         MissileDeployer::DeployLocation::Front};
    // Offsets and locations are paired by index. With the ship at z -100, the front point lies at
    // z -70.
    const Vector3 offsets[] = {{-30, 0, 0}, {30, 0, 0}, {0, 0, 30}};
    for (int i = 0; i < 3; ++i) {
        GameObject* point = GameObject::Create("Point", &ship->GetTransform());
        point->GetTransform().SetPosition(ship->GetTransform().Position() + offsets[i]);
        point->AddComponent<MissileDeployPoint>()->Location = locations[i];
    }
    auto* deployer = Make<MissileDeployer>("Ability");
    // Gives the released missiles something to chase, which the last check needs.
    Make<Enemy>("Enemy", {0, 0, 200}, Layer("Enemy"));
    std::vector<HomingBullet*> missiles;
    for (int i = 0; i < 3; ++i) {
        HomingBullet* m = Make<HomingBullet>("Missile", {}, Layer("Friendly"));
        deployer->Deploy(m->GetGameObject(), locations[i]);
        missiles.push_back(m);
        // Checked before any Step, so Deploy itself must switch the homing off and move the
        // missile to the ship.
        EXPECT_FALSE(m->Enabled());
        EXPECT_EQ(m->GetTransform().Position(), ship->GetTransform().Position());
        // The two gaps give the first missile a lead of 0.8 seconds over the third. No step
        // follows the last one, so the doomed missile joins in the same frame.
        if (i < 2) Step(24);  // 0.4 seconds apart
    }
    // A destroyed missile is tolerated.
    HomingBullet* doomed = Make<HomingBullet>("Doomed", {}, Layer("Friendly"));
    deployer->Deploy(doomed->GetGameObject(), MissileDeployer::DeployLocation::Front);
    // Destroyed while the deployer still lists it. The loop below ends only once that list is
    // empty, so a dead entry must not hold it up.
    Destroy(doomed->GetGameObject());
    while (!deployer->deploys.empty()) Step();
    for (HomingBullet* m : missiles) EXPECT_TRUE(m->Enabled());
    Vector3 first = missiles[0]->GetTransform().Position();
    EXPECT_NEAR(first.x, -30.0f, 0.5f) << "the oldest reached its point";
    EXPECT_GT(missiles[2]->GetTransform().Position().z, -100.0f);
    // The limit is z -71, at least one unit short of the front point at -70, so this missile was
    // released on the way.
    EXPECT_LT(missiles[2]->GetTransform().Position().z, -100.0f + 30.0f - 1.0f) << "the youngest is still short";
    // The list is empty already, but the deployer is only expected to have switched itself off
    // after one more frame.
    Step();
    EXPECT_FALSE(deployer->Enabled()) << "nothing left to glide";
    EXPECT_NE(missiles[0]->Target(), nullptr) << "released missiles chase";
}

}  // namespace
}  // namespace deckstar::test
