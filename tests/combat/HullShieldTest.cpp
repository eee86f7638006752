/*
 * Tests how damage and repair change hulls and shields, and how those changes reach what the
 * player sees: the model's tint, the outline, the shield's material, the recharge wave and the hit
 * ripple. Most tests build a unit by hand, run a frame so its components start, then apply impacts
 * and step simulated time, reading the results from numbers, active flags and material properties.
 * HullShieldTest keeps its hull in one shared rig, and PlayerShieldTest adds a ship with a shield
 * on top of it. The last hull test runs the same chain on units instantiated from the game's
 * templates.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "combat/DamageVisual.h"
#include "combat/PlayerDamageResolver.h"
#include "combat/PlayerShield.h"
#include "combat/PlayerShip.h"
#include "combat/ShieldHit.h"
#include "combat/SimpleHull.h"
#include "combat/SimpleShield.h"
#include "combat/Unit.h"
#include "level/LevelFixture.h"
#include "platform/core/Object.h"
#include "platform/core/TemplateRef.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ShapePainter.h"
#include "platform/render/ShapeRenderer.h"
#include "weapons/Bullet.h"

namespace deckstar::test {
namespace {

// The tint expected on the model of a damaged hull; white stands for an untinted one.
constexpr Color kDamaged{103.0f / 255.0f, 27.0f / 255.0f, 27.0f / 255.0f, 1.0f};

// Returns the new child so that calls can be nested, as in Shape(Child(model, "Wing"), "Ship").
GameObject* Child(GameObject* parent, const std::string& name) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform().SetParent(&parent->GetTransform());
    return go;
}

// The shader name is set before the renderer is handed back, so callers first ask for the material
// when its shader is already chosen.
ShapeRenderer* Shape(GameObject* go, const std::string& shader) {
    auto* shape = go->AddComponent<ShapeRenderer>();
    shape->Shader = shader;
    return shape;
}

Color BaseColorOf(ShapeRenderer* shape) { return shape->GetMaterial()->GetColor("_BaseColor"); }

// Headless engine at 60 frames a second on the game's content; units are built here.
class HullShieldTest : public LevelTest {
protected:
    // A hull with a two-shape model (plus one switched-off shape) and an outline.
    struct HullRig {
        // These are plain pointers to objects of the scene; the rig doesn't own them.
        SimpleHull* hull;
        std::vector<ShapeRenderer*> shapes;  // active shapes under the model
        ShapeRenderer* hiddenShape;          // on an inactive object under the model
        DamageVisual* visual;
        GameObject* outline;
        std::vector<float> reports;
    };

    // Fills the fixture's one rig and returns a reference to it, so a second call in the same test
    // redirects every earlier reference to the new hull. It doesn't empty the reports, and the
    // older hull stays in the scene and still adds to them.
    HullRig& MakeHull(int32_t durability, float healTime) {
        GameObject* root = GameObject::Create("Ship");
        GameObject* model = Child(root, "Visual");
        rig.shapes = {Shape(model, "Ship"), Shape(Child(model, "Wing"), "Ship")};
        GameObject* off = Child(model, "Off");
        rig.hiddenShape = Shape(off, "Ship");
        off->SetActive(false);
        rig.outline = Child(root, "Outline");
        Shape(rig.outline, "Outline");
        rig.visual = root->AddComponent<DamageVisual>();
        rig.visual->DamageObject = Ref<GameObject>(rig.outline);
        rig.hull = root->AddComponent<SimpleHull>();
        rig.hull->Durability = durability;
        rig.hull->HealTime = healTime;
        rig.hull->Model = Ref<GameObject>(model);
        rig.hull->DamageVisual = Ref<DamageVisual>(rig.visual);
        rig.hull->DurabilityChanged.Add([this](float f) { rig.reports.push_back(f); });
        // Runs after everything is wired, so the components start with their fields set and the
        // hull begins at the given durability.
        Step();
        return rig;
    }
    // Reads through the shared rig, so after a second MakeHull it gives the newer hull's outline.
    float OutlineWidth() const {
        return rig.outline->GetComponent<ShapeRenderer>()->GetMaterial()->GetFloat("_OutlineWidth");
    }

    HullRig rig{};
};

// The hits, statuses and reported fractions run in parallel: entry i of each belongs to the same
// impact. The durability left is checked once, after the last hit.
struct HullHitCase {
    const char* name;
    int32_t durability;
    std::vector<int32_t> hits;
    std::vector<Hull::ImpactStatus> statuses;
    std::vector<float> reported;
    int32_t left;
};

// The report is made from the unclamped result. In the overkill case 10 - 3 = 7 gives 0.7, then 7
// - 12 = -5 gives -0.5, while the durability itself stops at 0.
TEST_F(HullShieldTest, HullHitsReportTheFractionBeforeTheClampAndRepairStopsAtFull) {
    using S = Hull::ImpactStatus;
    const std::vector<HullHitCase> cases = {
        {"hits down to exactly zero", 10, {4, 6}, {S::Damaged, S::Failed}, {0.6f, 0.0f}, 0},
        {"overkill reports a negative fraction", 10, {3, 12}, {S::Damaged, S::Failed}, {0.7f, -0.5f}, 0},
        {"one point left", 4, {3}, {S::Damaged}, {0.25f}, 1},
    };
    for (const HullHitCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* hull = GameObject::Create(c.name)->AddComponent<Hull>();
        hull->Durability = c.durability;
        std::vector<float> reports;
        hull->DurabilityChanged.Add([&](float f) { reports.push_back(f); });
        Step();
        ASSERT_EQ(hull->CurrentDurability(), c.durability);
        for (size_t i = 0; i < c.hits.size(); ++i) EXPECT_EQ(hull->TakeImpact({c.hits[i]}), c.statuses[i]) << i;
        // One report per hit. The size must match before the loop below indexes both lists.
        ASSERT_EQ(reports.size(), c.reported.size());
        for (size_t i = 0; i < reports.size(); ++i) EXPECT_FLOAT_EQ(reports[i], c.reported[i]) << i;
        EXPECT_EQ(hull->CurrentDurability(), c.left);
        EXPECT_EQ(hull->IsAlive(), c.left > 0);
    }

    // Durability isn't set here, so the numbers rest on the hull's default of 10.
    auto* hull = GameObject::Create("Repaired")->AddComponent<Hull>();
    std::vector<float> reports;
    hull->DurabilityChanged.Add([&](float f) { reports.push_back(f); });
    Step();
    hull->TakeImpact({7});
    hull->Repair({2});
    EXPECT_EQ(hull->CurrentDurability(), 5);
    // Unlike a hit, a repair reports after the clamp: 5 + 50 stops at 10, and the fraction is 1.0
    // and not 5.5.
    hull->Repair({50});
    EXPECT_EQ(hull->CurrentDurability(), 10);
    EXPECT_EQ(reports, (std::vector<float>{0.3f, 0.5f, 1.0f}));
}

// The width runs linearly from widthAtThreshold, at the threshold, to widthAtFull, at level 1.
struct LevelCase {
    float threshold;
    float widthAtThreshold, widthAtFull;
    float level;
    bool shown;
    float width;
};

// Traced for threshold 0.25 and widths 0.2 to 0.8: level 0.625 is (0.625 - 0.25) / 0.75 = 0.5 of
// the way, so the width is 0.2 + 0.5 * 0.6 = 0.5. A level equal to the threshold still hides the
// outline, and a level of 3 counts as 1.
TEST_F(HullShieldTest, DamageLevelShowsTheOutlineAboveTheThresholdWithItsWidth) {
    const std::vector<LevelCase> cases = {
        {0.5f, 0, 1, 0.0f, false, 0},     {0.5f, 0, 1, 0.5f, false, 0},   {0.5f, 0, 1, 0.75f, true, 0.5f},
        {0.5f, 0, 1, 1.0f, true, 1.0f},   {0.5f, 0, 1, 3.0f, true, 1.0f}, {0.25f, 0.2f, 0.8f, 0.625f, true, 0.5f},
        {0.25f, 0.2f, 0.8f, 0.3f, true, 0.24f},
    };
    // The outline isn't a child of the visual's object here; DamageObject is the one link between
    // them.
    GameObject* outline = GameObject::Create("Outline");
    auto* shape = Shape(outline, "Outline");
    auto* visual = GameObject::Create("Visual")->AddComponent<DamageVisual>();
    visual->DamageObject = Ref<GameObject>(outline);
    Step();
    EXPECT_FALSE(outline->ActiveSelf()) << "hidden when it starts";
    for (const LevelCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " threshold " + std::to_string(c.threshold));
        visual->ActivationThreshold = c.threshold;
        visual->EdgeWidthBounds = {c.widthAtThreshold, c.widthAtFull};
        // Puts in a width no case expects, so a value left from the case before can't pass for a
        // new one. The two cases in a row that both expect 1.0 would otherwise hide a missing
        // update.
        shape->GetMaterial()->SetFloat("_OutlineWidth", -1);
        visual->SetDamageLevel(c.level);
        EXPECT_EQ(outline->ActiveSelf(), c.shown);
        if (c.shown) { EXPECT_NEAR(shape->GetMaterial()->GetFloat("_OutlineWidth"), c.width, 1e-5f); }
    }
    // Without an outline object nothing happens.
    auto* bare = GameObject::Create("Bare")->AddComponent<DamageVisual>();
    Step();
    // There is nothing to compare afterwards; the test passes if the call returns without a crash.
    bare->SetDamageLevel(1.0f);
}

TEST_F(HullShieldTest, ADamagingHitTintsTheModelAndDrivesTheOutline) {
    // The rig leaves the visual's threshold and width bounds at their defaults, so the widths
    // below depend on those being 0.5 and 0 to 1.
    MakeHull(10, 5.0f);
    // The tint and the outline are checked with no frame in between, so the hit itself must apply
    // them.
    EXPECT_EQ(rig.hull->TakeImpact({6}), Hull::ImpactStatus::Damaged);
    for (ShapeRenderer* s : rig.shapes) EXPECT_EQ(BaseColorOf(s), kDamaged);
    EXPECT_EQ(BaseColorOf(rig.hiddenShape), Color::White()) << "inactive shapes are left alone";
    // 10 hit down to 4: level 1 - 3/9, width (0.667 - 0.5) / 0.5.
    EXPECT_TRUE(rig.outline->ActiveSelf());
    // The level leaves the last point out of the count: 4 of 10 is (4 - 1) / (10 - 1) = 3/9. By
    // that formula a hull with a single point left is already at full damage.
    EXPECT_NEAR(OutlineWidth(), (1.0f - 3.0f / 9.0f - 0.5f) / 0.5f, 1e-5f);

    // A one-point hull has no levels in between: its loss is full damage, never a division by zero.
    HullRig& small = MakeHull(1, 0.0f);
    // The outline still goes to full width on the hit that destroys the hull; only the tint is
    // left out.
    EXPECT_EQ(small.hull->TakeImpact({1}), Hull::ImpactStatus::Failed);
    EXPECT_TRUE(small.outline->ActiveSelf());
    EXPECT_FLOAT_EQ(OutlineWidth(), 1.0f);
    for (ShapeRenderer* s : small.shapes) EXPECT_EQ(BaseColorOf(s), Color::White()) << "a failed hull is not tinted";
}

TEST_F(HullShieldTest, SelfRepairRegainsAPointAfterHealTimeAndRemovesTheTintWhenFull) {
    MakeHull(10, 5.0f);
    rig.hull->TakeImpact({2});
    // Drops the 0.8 reported by the hit, so the list compared below holds just the two repair
    // steps.
    rig.reports.clear();
    StepSeconds(4.95);
    EXPECT_EQ(rig.hull->CurrentDurability(), 8) << "not before HealTime has passed";
    StepSeconds(0.1);
    EXPECT_EQ(rig.hull->CurrentDurability(), 9);
    EXPECT_FALSE(rig.outline->ActiveSelf()) << "every repair step resets the outline";
    for (ShapeRenderer* s : rig.shapes) EXPECT_EQ(BaseColorOf(s), kDamaged) << "tinted until full";
    StepSeconds(4.85);
    EXPECT_EQ(rig.hull->CurrentDurability(), 9) << "the next point HealTime after the last";
    // A wider margin than for the first point, because the second wait starts on the frame that
    // gave the first one and any rounding to whole frames adds up.
    StepSeconds(0.25);
    EXPECT_EQ(rig.hull->CurrentDurability(), 10);
    EXPECT_EQ(rig.reports, (std::vector<float>{0.9f, 1.0f}));
    for (ShapeRenderer* s : rig.shapes) EXPECT_EQ(BaseColorOf(s), Color::White());
    StepSeconds(20.0);
    EXPECT_EQ(rig.hull->CurrentDurability(), 10);

    // A new hit restarts the wait.
    rig.hull->TakeImpact({1});
    StepSeconds(4.0);
    // Comes 4 seconds into the first wait. If that wait ran on, a point would return at 5 seconds
    // and the durability would be 9 at the end instead of 10 - 1 - 1 = 8.
    rig.hull->TakeImpact({1});
    StepSeconds(4.0);
    EXPECT_EQ(rig.hull->CurrentDurability(), 8);

    // HealTime 0 switches self-repair off; a repair beam that fills the hull removes the tint.
    HullRig& still = MakeHull(10, 0.0f);
    still.hull->TakeImpact({3});
    // Six times the HealTime used above, long enough for several points had repair been on.
    StepSeconds(30.0);
    EXPECT_EQ(still.hull->CurrentDurability(), 7);
    // 7 + 2 = 9 is still short of full, so the tint stays; the next repair overshoots, stops at 10
    // and clears it.
    still.hull->Repair({2});
    for (ShapeRenderer* s : still.shapes) EXPECT_EQ(BaseColorOf(s), kDamaged);
    still.hull->Repair({5});
    for (ShapeRenderer* s : still.shapes) EXPECT_EQ(BaseColorOf(s), Color::White());
}

// The three statuses follow the shield's life: Up while power remains, Failed for the one hit that
// uses up the last of it, and Down for hits after that.
TEST_F(HullShieldTest, ShieldGoesDownOnItsBreakingHitAndRechargesOnlyWhileUp) {
    GameObject* go = GameObject::Create("Shield");
    auto* shield = go->AddComponent<SimpleShield>();
    auto* shape = Shape(go, "Shield");
    auto* collider = go->AddComponent<SphereCollider>();
    // Set before the first step, since the shield takes its starting power from MaxPower when it
    // starts.
    shield->MaxPower = 3;
    shield->RepairTime = 1.0f;
    Step();
    ASSERT_EQ(shield->Power(), 3);

    // Leaves 3 - 2 = 1 point. The checks then fall at 0.9, 1.1 and 2.1 seconds after the hit,
    // around the recharges due at about 1 and 2 seconds.
    EXPECT_EQ(shield->TakeImpact({2}), Shield::ImpactStatus::Up);
    StepSeconds(0.9);
    EXPECT_EQ(shield->Power(), 1);
    StepSeconds(0.2);
    EXPECT_EQ(shield->Power(), 2) << "one point per RepairTime while up";
    StepSeconds(1.0);
    EXPECT_EQ(shield->Power(), 3);
    StepSeconds(3.0);
    EXPECT_EQ(shield->Power(), 3) << "never above MaxPower";

    shield->TakeImpact({1});
    // The hit of 5 meets a power of 2, and the power stops at 0 instead of going negative.
    EXPECT_EQ(shield->TakeImpact({5}), Shield::ImpactStatus::Failed);
    EXPECT_EQ(shield->Power(), 0);
    EXPECT_FALSE(shield->IsUp());
    EXPECT_FALSE(shape->Enabled());
    EXPECT_FALSE(collider->Enabled());
    EXPECT_EQ(shield->TakeImpact({1}), Shield::ImpactStatus::Down);
    StepSeconds(5.0);
    EXPECT_EQ(shield->Power(), 0) << "a down shield does not recharge";

    // Time alone doesn't bring a broken shield back. Activate does: it refills the power and
    // switches the shape and the collider on again.
    shield->Activate();
    EXPECT_TRUE(shield->IsUp());
    EXPECT_EQ(shield->Power(), 3);
    EXPECT_TRUE(shape->Enabled());
    EXPECT_TRUE(collider->Enabled());

    // The base shield absorbs everything.
    auto* plain = GameObject::Create("Plain")->AddComponent<Shield>();
    Step();
    EXPECT_EQ(plain->TakeImpact({100}), Shield::ImpactStatus::Up);
    EXPECT_EQ(plain->Power(), plain->MaxPower);
}

// A player's shield on a ship, with its recharge wave.
class PlayerShieldTest : public HullShieldTest {
protected:
    // The base SetUp runs first because objects can't be created before the engine is up. The step
    // comes last, when the wave and MaxPower are wired, so each test begins with a started shield
    // at power 10.
    void SetUp() override {
        HullShieldTest::SetUp();
        ship = GameObject::Create("Ship");
        ship->AddComponent<PlayerShip>();
        ship->GetTransform().SetPosition({40, 0, -380});
        GameObject* go = Child(ship, "Shield");
        shield = go->AddComponent<PlayerShield>();
        shape = Shape(go, "Shield");
        // Must be on the material before the step: the shield takes this as its authored colour
        // and already shows it brightened when the step ends.
        shape->GetMaterial()->SetColor("_Color", base);
        wave = Child(go, "Wave");
        waveShape = Shape(wave, "SphereWave");
        wave->SetActive(false);
        shield->RechargeEffect = Ref<GameObject>(wave);
        shield->MaxPower = 10;
        Step();
    }
    float Fresnel() const { return shape->GetMaterial()->GetFloat("_Fresnel"); }
    Color ShownColor() const { return shape->GetMaterial()->GetColor("_Color"); }

    // Three different colour channels, so a mixed-up channel shows, and an alpha below 1, so a
    // scaled alpha shows too.
    const Color base{0.2f, 0.4f, 0.5f, 0.6f};
    GameObject* ship = nullptr;
    PlayerShield* shield = nullptr;
    ShapeRenderer* shape = nullptr;
    GameObject* wave = nullptr;
    ShapeRenderer* waveShape = nullptr;
};

// A negative hit does nothing and just checks the state as it is.
struct MaterialCase {
    const char* name;
    int32_t hit;  // 0: activate
    int32_t power;
    float fresnel;
    float intensity;
};

// With p as power over MaxPower, the fresnel is 3 + 3p and the colour is multiplied by 2 to the
// power 2p. At 9 of 10 that gives 3 + 2.7 = 5.7 and 2^1.8.
TEST_F(PlayerShieldTest, MaterialFollowsThePowerFromEmptyToFull) {
    const std::vector<MaterialCase> cases = {
        {"full when it starts", -1, 10, 6.0f, 4.0f},
        {"half", 5, 5, 4.5f, 2.0f},
        {"empty (the breaking hit)", 9, 0, 3.0f, 1.0f},
        {"activated again", 0, 10, 6.0f, 4.0f},
        {"one point lost", 1, 9, 5.7f, std::pow(2.0f, 1.8f)},
    };
    // The cases share one shield and run in order, each starting from the power the last one left:
    // 10, 5, 0, 10, 9. They can't be reordered or dropped singly.
    for (const MaterialCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.hit == 0) shield->Activate();
        if (c.hit > 0) shield->TakeImpact({c.hit});
        ASSERT_EQ(shield->Power(), c.power);
        EXPECT_NEAR(Fresnel(), c.fresnel, 1e-5f);
        const Color shown = ShownColor();
        // The factor applies to the authored colour and not to the one shown before; otherwise the
        // brightness would build up from case to case.
        EXPECT_NEAR(shown.r, base.r * c.intensity, 1e-5f);
        EXPECT_NEAR(shown.g, base.g * c.intensity, 1e-5f);
        EXPECT_NEAR(shown.b, base.b * c.intensity, 1e-5f);
        EXPECT_FLOAT_EQ(shown.a, base.a) << "alpha stays as authored";
    }
}

TEST_F(PlayerShieldTest, EachRechargeStepSendsAWaveOutFromTheShip) {
    shield->RepairTime = 1.0f;
    // Leaves 7 of 10. The recharge to 8 is due after one second, so the wave must still be hidden
    // at 0.5 seconds and running at 1.05.
    shield->TakeImpact({3});
    StepSeconds(0.5);
    EXPECT_FALSE(wave->ActiveSelf());
    StepSeconds(0.55);
    ASSERT_EQ(shield->Power(), 8);
    shield->RepairTime = 0.0f;  // no further steps: the next one would restart the wave
    EXPECT_TRUE(wave->ActiveSelf());
    EXPECT_NEAR(Fresnel(), 3.0f + 3.0f * 0.8f, 1e-5f) << "the recharge step updates the material";
    Material* m = waveShape->GetMaterial();
    // The radius starts well below zero and climbs to 50, so a value under -150 shows that the
    // wave has just begun.
    EXPECT_LT(m->GetFloat("_SphereRadius"), -150.0f);
    EXPECT_EQ(m->GetVector("_SphereCenter"), (Vector4{40, 0, 0, 0}));

    // The exact frame on which the wave started isn't known here, so the speed is measured as a
    // difference from this reading: 110 units in half a second.
    const float first = m->GetFloat("_SphereRadius");
    // Moved while the wave runs, to show that its centre is updated during the run and not just
    // set at the start.
    ship->GetTransform().SetPosition({-25, 0, -380});
    StepSeconds(0.5);
    EXPECT_NEAR(m->GetFloat("_SphereRadius") - first, 220.0f * 0.5f, 1e-3f) << "linear, 220 units a second";
    EXPECT_EQ(m->GetVector("_SphereCenter"), (Vector4{-25, 0, 0, 0})) << "follows the ship's x";
    StepSeconds(0.25);
    EXPECT_TRUE(wave->ActiveSelf());
    StepSeconds(0.3);
    EXPECT_FALSE(wave->ActiveSelf()) << "hidden when the wave has run its duration";
    // The last radius stays on the material after the wave's object is switched off.
    EXPECT_FLOAT_EQ(m->GetFloat("_SphereRadius"), 50.0f);
    EXPECT_FALSE(shield->RechargeWaveRunning());

    // The wave material draws around the ship: its centre's z comes from the effect object.
    wave->GetTransform().SetPosition({-25, 0, -380});
    m->SetFloat("_SphereRadius", 30.0f);
    m->SetVector("_ObjectAxes", {0, 0, 1, 0});
    waveShape->Radius = 60.0f;
    ViewTransform view({0, 100, 0}, 480, ViewportRect{0, 0, 1, 1}, {540, 960});
    DrawList list;
    PaintContext paint;
    paint.View = &view;
    // The shape is painted straight into a draw list, which works without a window and although
    // the wave's object is now inactive.
    ShapePainter::PaintShape(waveShape->ToScreen(view), *m, Color::White(), paint, list);
    // Must hold before the mean below, which divides by the number of vertices.
    ASSERT_FALSE(list.Vertices().empty());
    Vector2 sum;
    for (const Vertex& v : list.Vertices()) sum = sum + Vector2{v.x, v.y};
    // The painted shape is symmetric about its centre, so the mean of its vertices gives that
    // centre to within the two pixels allowed. Painted at the z of 0 held in _SphereCenter, it
    // would miss the ship's -380.
    const Vector2 mean = sum * (1.0f / static_cast<float>(list.Vertices().size()));
    const Vector2 expected = view.WorldToPixel(-25, -380);
    EXPECT_NEAR(mean.x, expected.x, 2.0f);
    EXPECT_NEAR(mean.y, expected.y, 2.0f);
}

TEST_F(PlayerShieldTest, TheDamageRulesStartARippleThatStaysOnTheMovingShield) {
    auto* unit = ship->GetComponent<PlayerShip>();
    shield->HitEffect = TemplateRef("Combat/ShieldHit");
    ASSERT_TRUE(shield->HitEffect.Get()) << "the shipped ripple template";
    auto* rules = GameObject::Create("Rules")->AddComponent<PlayerDamageResolver>();
    auto* bullet = GameObject::Create("Shot")->AddComponent<Bullet>();
    // One point against a shield of 10, so the shield stays up.
    bullet->Power = 1;
    Step();

    // The ship stands at (40, 0, -380), so the impact is 20 to its side and 25 up the screen, at
    // (60, 0, -355). Being off the ship's centre, it shows whether the ripple uses the impact
    // point or the shield's own position.
    const Vector3 point{40 + 20, 0, -380 + 25};
    // The hit goes in through the damage rules and not straight to the shield, so the test also
    // covers passing the impact point on to the ripple.
    rules->ResolveBulletDamage(*bullet, *unit, ImpactPoint{point, {0, 0, -1}});
    ShieldHit* ripple = shield->GetComponentInChildren<ShieldHit>();
    ASSERT_NE(ripple, nullptr) << "created on the shield";
    Material* m = ripple->GetComponent<ShapeRenderer>()->GetMaterial();
    EXPECT_EQ(m->GetVector("_SphereCenter"), (Vector4{point.x, point.y, point.z, 0}));
    EXPECT_FLOAT_EQ(m->GetFloat("_SphereRadius"), 0.0f);

    // Moves the ship after the hit: the ripple's centre has to go from (60, -355) to (-30, -340)
    // in x and z.
    const Vector3 move{-90, 0, 15};
    ship->GetTransform().SetPosition(ship->GetTransform().Position() + move);
    StepSeconds(0.5);
    const Vector4 c = m->GetVector("_SphereCenter");
    EXPECT_NEAR(c.x, point.x + move.x, 1e-3f);
    EXPECT_NEAR(c.z, point.z + move.z, 1e-3f);
    // Halfway through its life the ripple has half its final radius, 40 of 80. The tolerance is
    // the growth of one and a half frames, 80 / 60 * 1.5 = 2.
    EXPECT_NEAR(m->GetFloat("_SphereRadius"), 40.0f, 80.0f / 60.0f * 1.5f) << "grows to EndRadius over Lifetime";

    // Taken while the ripple exists: the Ref reads as null once the object is destroyed, while the
    // plain ripple pointer would dangle.
    Ref<GameObject> effect(ripple->GetGameObject());
    StepSeconds(0.6);
    EXPECT_EQ(effect.Get(), nullptr) << "gone after its lifetime";
}

// The shipped ships and enemies carry the tint, the outline and the shield effects wired up.
TEST_F(HullShieldTest, ShippedShipsAndEnemiesCarryTheirHullAndShieldVisuals) {
    const std::vector<std::string> templates = {"PlayerShips/BaseShip", "PlayerShips/LaserShip", "Enemies/Drone",
                                                "Enemies/Raider",       "Enemies/Striker",       "Enemies/Lancer",
                                                "Enemies/Warden"};
    for (const std::string& path : templates) {
        SCOPED_TRACE(path);
        const GameObject* original = TemplateRef(path).Get();
        ASSERT_NE(original, nullptr) << LastError();
        // The damage below is done to a copy, so the shared template keeps its state.
        GameObject* unit = Instantiate(*original);
        unit->SetActive(true);
        Step();
        // Whether a unit is a player's is read from its components and not from its path, so a new
        // template in the list is sorted by itself.
        const bool player = unit->GetComponent<PlayerShip>() != nullptr;
        auto* hull = unit->GetComponentInChildren<SimpleHull>();
        ASSERT_TRUE(hull && hull->Model.Get() && hull->DamageVisual.Get());
        GameObject* outline = hull->DamageVisual.Get()->DamageObject.Get();
        ASSERT_NE(outline, nullptr);
        EXPECT_FALSE(outline->ActiveInHierarchy());
        // The true includes inactive objects. Enemies carry their shield switched off, and without
        // it the search would find none.
        auto* shield = unit->GetComponentInChildren<SimpleShield>(true);
        ASSERT_NE(shield, nullptr);
        EXPECT_EQ(shield->GetGameObject()->ActiveSelf(), player) << "enemies carry their shield switched off";
        ASSERT_TRUE(shield->HitEffect.Get() && shield->HitEffect.Get()->GetComponent<ShieldHit>());
        if (player) {
            auto* playerShield = dynamic_cast<PlayerShield*>(shield);
            ASSERT_NE(playerShield, nullptr);
            ASSERT_NE(playerShield->RechargeEffect.Get(), nullptr);
            EXPECT_EQ(playerShield->RechargeEffect.Get()->GetComponent<ShapeRenderer>()->GetMaterial()->Kind(),
                      ShaderKind::SphereWave);
            EXPECT_EQ(shield->GetComponent<ShapeRenderer>()->GetMaterial()->Kind(), ShaderKind::Shield);
            // A recharge step after a hit sends the wave, drawn around the ship.
            GameObject* wave = playerShield->RechargeEffect.Get();
            // With a RepairTime of 0 the shield wouldn't recharge and no wave would come.
            ASSERT_GT(playerShield->RepairTime, 0.0f);
            shield->TakeImpact({1});
            // The limit is one RepairTime in frames at 60 a second, plus five frames of slack.
            // StepUntil can run out, so the wave is asserted afterwards.
            StepUntil([&] { return wave->ActiveInHierarchy(); }, static_cast<int>(playerShield->RepairTime * 60) + 5);
            ASSERT_TRUE(wave->ActiveInHierarchy());
            // The radius climbs from below zero, so this waits until it is past 10 before
            // painting.
            StepUntil([&] { return wave->GetComponent<ShapeRenderer>()->GetMaterial()->GetFloat("_SphereRadius") > 10; });
            ViewTransform view({0, 100, 0}, 480, ViewportRect{}, {540, 960});
            DrawList list;
            PaintContext paint;
            paint.View = &view;
            auto* waveShape = wave->GetComponent<ShapeRenderer>();
            ShapePainter::PaintShape(waveShape->ToScreen(view), *waveShape->GetMaterial(), Color::White(), paint, list);
            EXPECT_FALSE(list.Vertices().empty()) << "the wave is drawn";
        }

        // Take the hull past half damage: the model turns dark red and the outline shows.
        ASSERT_GE(hull->Durability, 2);
        // Three quarters, rounded down, damages heavily without destroying: 10 takes 7 and keeps
        // 3, which is level 1 - 2/9 = 0.78, and 2 takes 1 and keeps 1. That leaves at least one
        // point, so the status is Damaged and the tint applies.
        EXPECT_EQ(hull->TakeImpact({std::max(1, (hull->Durability * 3) / 4)}), Hull::ImpactStatus::Damaged);
        {
            // A shipped model may hold shapes with other shaders; the tint is checked just on
            // those drawn with the Ship shader.
            for (ShapeRenderer* s : hull->Model.Get()->GetComponentsInChildren<ShapeRenderer>())
                if (s->GetMaterial()->Kind() == ShaderKind::Ship) { EXPECT_EQ(BaseColorOf(s), kDamaged); }
            EXPECT_TRUE(outline->ActiveInHierarchy());
            EXPECT_GT(outline->GetComponent<ShapeRenderer>()->GetMaterial()->GetFloat("_OutlineWidth"), 0.0f);
            EXPECT_EQ(outline->GetComponent<ShapeRenderer>()->GetMaterial()->Kind(), ShaderKind::Outline);
        }
        // Destroyed objects go at the end of the frame, so the step clears this unit away before
        // the next template is instantiated.
        Destroy(unit);
        Step();
    }
}

}  // namespace
}  // namespace deckstar::test
