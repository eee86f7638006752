/*
 * Runs scenes through a real engine and render system against a backend that only counts, so
 * drawing can be checked without a window or GPU. The tests build objects and components, call
 * engine.Step() to run a frame, then read either the backend's counters or the draw list and
 * statistics kept by the render system. Particle and pulse tests also call their components
 * directly, where an exact time step matters more than a whole frame. The main camera, the enabled
 * renderer list and the screen size are reached through static functions, so the tests rely on
 * each new fixture starting without leftovers. Expected pixel positions assume a 540 by 960 output
 * unless a test sets another size.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MaterialPulse.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/render/Starfield.h"

namespace deckstar {
namespace {

class RenderSystemTest : public ::testing::Test {
protected:
    RenderSystemTest() : engine(Options()), render(engine, backend) {}

    // A fixed step of 1/60 s makes time countable in frames: 60 calls of Step are one second. The
    // fixed seed is there to keep runs repeatable.
    static EngineOptions Options() {
        EngineOptions o;
        o.FixedDeltaTime = 1.0 / 60.0;
        o.Seed = 1;
        return o;
    }

    // The camera sits above the y = 0 plane that holds the shapes. In the resulting picture world
    // x runs right and world z runs up, one unit to a pixel, with the origin at pixel (270, 480).
    Camera* AddCamera(const char* name = "Main Camera") {
        GameObject* go = GameObject::Create(name);
        go->GetTransform().SetPosition({0, 100, 0});
        return go->AddComponent<Camera>();
    }

    // Sixteen segments give 17 vertices, the centre first and then the rim. Tests depend on both
    // facts when they count vertices or read a circle's position and colour from its FirstVertex.
    ShapeRenderer* AddCircle(const char* name, Vector3 at, float radius = 20) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform().SetPosition(at);
        auto* r = go->AddComponent<ShapeRenderer>();
        r->Shape = ShapeType::Circle;
        r->Radius = radius;
        r->Segments = 16;
        return r;
    }

    // Declaration order is construction order: render takes both engine and backend, so it must
    // come last, and it is then destroyed before either of them.
    NullRenderBackend backend;
    Engine engine;
    RenderSystem render;
};

// Checks that one Step gives exactly one submitted frame, and that neighbouring commands with the
// same state collapse into a single draw call.
TEST_F(RenderSystemTest, DrawsEveryFrameAtTheRenderHookIntoOneSubmit) {
    AddCamera();
    // The dots run from x = -125 to 120 with radius 3, well inside the 540 pixel width, so culling
    // removes none and the counts below are exact.
    for (int i = 0; i < 50; ++i) AddCircle("Dot", {float(i * 5 - 125), 0, 0}, 3);
    engine.Step();
    EXPECT_EQ(backend.FrameCount(), 1);
    EXPECT_EQ(backend.Submits(), 1);
    EXPECT_EQ(render.FramesRendered(), 1);
    // 50 unlit circles of 16 segments: one command each, merged into one batch.
    EXPECT_EQ(backend.Commands(), 50);
    EXPECT_EQ(backend.DrawCalls(), 1);
    EXPECT_EQ(backend.Vertices(), 50 * 17);
    EXPECT_EQ(backend.LastClearColor(), Camera::Main()->BackgroundColor);
    engine.Step();
    EXPECT_EQ(backend.FrameCount(), 2);
    EXPECT_EQ(backend.Commands(), 50);  // the list starts empty every frame
}

// Each object fails for one reason only: out of view, disabled component, inactive object or
// masked layer. A wrong count therefore points at a single rule.
TEST_F(RenderSystemTest, SkipsWhatNoCameraShouldDraw) {
    Camera* cam = AddCamera();
    ShapeRenderer* visible = AddCircle("Visible", {0, 0, 0});
    ShapeRenderer* off = AddCircle("Offscreen", {5000, 0, 0});
    ShapeRenderer* disabled = AddCircle("Disabled", {0, 0, 0});
    disabled->SetEnabled(false);
    ShapeRenderer* hiddenObject = AddCircle("Hidden", {0, 0, 0});
    hiddenObject->GetGameObject()->SetActive(false);
    ShapeRenderer* enemy = AddCircle("Enemy", {0, 0, 0});
    enemy->GetGameObject()->SetLayer(9);
    // Bit n of the mask stands for layer n, so clearing bit 9 hides just the enemy.
    cam->CullingMask = ~(1 << 9);
    engine.Step();
    EXPECT_EQ(backend.Commands(), 1);
    (void)visible;
    (void)off;

    // All bits set lets layer 9 back in. Visible, Disabled and Enemy now draw, which makes 3,
    // while Offscreen and Hidden stay out.
    cam->CullingMask = -1;
    disabled->SetEnabled(true);
    engine.Step();
    EXPECT_EQ(backend.Commands(), 3);

    Destroy(visible->GetGameObject());
    engine.Step();  // destroyed at the end of the frame, before rendering
    EXPECT_EQ(backend.Commands(), 2);
}

TEST_F(RenderSystemTest, EnabledListKeepsEnablingOrderThroughRemovals) {
    std::vector<ShapeRenderer*> shapes;
    for (int i = 0; i < 6; ++i) shapes.push_back(AddCircle("Dot", {0, 0, 0}));
    auto listed = [] {
        std::vector<const Renderer*> out(Renderer::AllEnabled().begin(), Renderer::AllEnabled().end());
        return out;
    };
    shapes[1]->SetEnabled(false);
    shapes[4]->GetGameObject()->SetActive(false);
    // Destruction is deferred to the end of the frame, so the Step below is needed before the list
    // is compared. Switching off a component, deactivating its object and destroying it must all
    // remove the entry without reordering the others.
    Destroy(shapes[2]->GetGameObject());
    engine.Step();
    EXPECT_EQ(listed(), (std::vector<const Renderer*>{shapes[0], shapes[3], shapes[5]}));
    // Enabled again, a renderer joins at the end, once, however often it is switched.
    shapes[1]->SetEnabled(true);
    // The repeated call must change nothing; a second entry would get the shape drawn twice.
    shapes[1]->SetEnabled(true);
    shapes[0]->SetEnabled(false);
    EXPECT_EQ(listed(), (std::vector<const Renderer*>{shapes[3], shapes[5], shapes[1]}));
}

// Front is created before Back, so only SortingOrder can put it later in the list. Likewise the
// inset's Depth of 1 places its commands after the main camera's.
TEST_F(RenderSystemTest, DrawsByCameraDepthAndSortingOrderAndClipsToViewports) {
    Camera* main = AddCamera();
    Camera* inset = AddCamera("Inset");
    inset->Depth = 1;
    inset->SetRect({0.5f, 0.5f, 0.5f, 0.5f});
    inset->BackgroundColor = Color(0.2f, 0, 0, 1);
    ShapeRenderer* front = AddCircle("Front", {0, 0, 0});
    front->SortingOrder = 5;
    front->Tint = Color(0, 1, 0, 1);
    ShapeRenderer* back = AddCircle("Back", {0, 0, 0});
    back->Tint = Color(0, 0, 1, 1);
    engine.Step();
    // This refers to the render system's own list, which is refilled each frame, so the checks
    // must finish before another Step.
    const DrawList& frame = render.LastFrame();
    // Main camera: back then front; inset: its background rect, back, front (clipped).
    ASSERT_EQ(frame.Commands().size(), 5u);
    const auto& v = frame.Vertices();
    EXPECT_EQ(v[frame.Commands()[0].FirstVertex].color, Color(0, 0, 1, 1));
    EXPECT_EQ(v[frame.Commands()[1].FirstVertex].color, Color(0, 1, 0, 1));
    EXPECT_FALSE(frame.Commands()[1].Clipped);
    const DrawBatch& bg = frame.Commands()[2];
    EXPECT_TRUE(bg.Clipped);
    // The viewport rect counts y from the bottom, while clip rects count it from the top. The
    // upper right quarter of 540 by 960 therefore starts at (270, 0) and is 270 by 480.
    EXPECT_EQ(bg.Clip, (ClipRect{270, 0, 270, 480}));
    EXPECT_EQ(v[bg.FirstVertex].color, Color(0.2f, 0, 0, 1));
    // The inset's centre is the middle of the top-right quarter.
    Vector2 centre{v[frame.Commands()[3].FirstVertex].x, v[frame.Commands()[3].FirstVertex].y};
    // Half of the quarter's size is added to its corner: 270 + 135 = 405 and 0 + 240 = 240.
    EXPECT_NEAR(centre.x, 405, 1e-3f);
    EXPECT_NEAR(centre.y, 240, 1e-3f);
    // Depth does not decide which camera is the main one: the first stays main until another is
    // flagged with IsMain.
    EXPECT_EQ(Camera::Main(), main);
    inset->IsMain = true;
    EXPECT_EQ(Camera::Main(), inset);
}

TEST_F(RenderSystemTest, EachObjectOwnsItsMaterial) {
    AddCamera();
    ShapeRenderer* original = AddCircle("Ship", {0, 0, 0});
    original->Shader = "Ship";
    original->Parameters.Entries.push_back({"_GlowWidth", MaterialParameters::Entry::Kind::Number, {0.5f, 0, 0, 0}, 1, "", {}});
    // The copy is taken before the original's material is changed, so the colour set below can
    // reach it only if the two share a material.
    GameObject* copy = Instantiate(*original->GetGameObject());
    auto* copied = copy->GetComponent<ShapeRenderer>();
    ASSERT_NE(copied, nullptr);
    original->GetMaterial()->SetColor("_BaseColor", Color(103 / 255.f, 27 / 255.f, 27 / 255.f, 1));
    EXPECT_EQ(copied->GetMaterial()->GetColor("_BaseColor"), Color::White());
    EXPECT_EQ(copied->GetMaterial()->GetFloat("_GlowWidth"), 0.5f);  // authored value copied
    EXPECT_EQ(copied->GetMaterial()->Kind(), ShaderKind::Ship);
    // Resetting drops the colour set at run time, and the next GetMaterial gives the default white
    // again.
    original->ResetMaterial();
    EXPECT_EQ(original->GetMaterial()->GetColor("_BaseColor"), Color::White());
}

TEST_F(RenderSystemTest, MaterialPulseDrivesOneParameterOfItsOwnMaterial) {
    ShapeRenderer* wave = AddCircle("Wave", {0, 0, 0});
    wave->Shader = "SphereWave";
    ShapeRenderer* other = AddCircle("Other", {0, 0, 0});
    other->Shader = "SphereWave";
    auto* pulse = wave->GetGameObject()->AddComponent<MaterialPulse>();
    pulse->Parameter = "_SphereRadius";
    pulse->From = 10;
    pulse->To = 50;
    pulse->Period = 2;
    struct Case { bool PingPong; float Seconds; float Value; };
    // Without PingPong the value climbs for a whole period and then restarts: 2.5 s is a quarter
    // into the second period, so 10 + 40 * 0.25 = 20. With PingPong it peaks at half the period,
    // so 1 s gives 50 and 1.5 s is back at 30.
    for (Case c : {Case{false, 0, 10}, Case{false, 1, 30}, Case{false, 2.5f, 20}, Case{true, 0.5f, 30},
                   Case{true, 1, 50}, Case{true, 1.5f, 30}}) {
        pulse->PingPong = c.PingPong;
        EXPECT_NEAR(pulse->ValueAt(c.Seconds), c.Value, 1e-4f) << c.PingPong << " at " << c.Seconds;
    }
    pulse->PingPong = false;
    for (int i = 0; i < 60; ++i) engine.Step();  // half a period
    // One frame moves the value by 40 / 120, about 0.33, so the tolerance of 0.5 allows the pulse
    // to be one frame ahead or behind.
    EXPECT_NEAR(wave->GetMaterial()->GetFloat("_SphereRadius"), 30, 0.5f);
    EXPECT_EQ(other->GetMaterial()->GetFloat("_SphereRadius"), 0);
}

TEST_F(RenderSystemTest, ParticleSystemEmitsPlaysAndStops) {
    GameObject* go = GameObject::Create("Burst");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->PlayOnAwake = false;
    ps->Burst = 20;
    ps->EmissionRate = 0;
    ps->StartLifetime = 0.5f;
    ps->Duration = 1;
    ps->Looping = false;
    ps->ShapeRadius = 3;
    EXPECT_FALSE(ps->IsPlaying());
    ps->Play();
    EXPECT_TRUE(ps->IsPlaying());
    ASSERT_EQ(ps->ParticleCount(), 20);
    for (const auto& p : ps->Particles()) EXPECT_LE(Vector3::Distance(p.Position, go->GetTransform().Position()), 3.001f);
    ps->Simulate(0.6f);
    EXPECT_EQ(ps->ParticleCount(), 0);  // lifetimes are at most StartLifetime
    // Simulated time is now 1.1 s, past the Duration of 1, which ends a system that does not loop.
    ps->Simulate(0.5f);
    EXPECT_FALSE(ps->IsPlaying());  // one cycle of Duration, not looping

    ps->EmissionRate = 100;
    ps->Burst = 0;
    ps->StartLifetime = 10;
    ps->Play();
    // 100 particles a second for 0.1 s is 10. The long lifetime keeps deaths out of the counts
    // that follow.
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->ParticleCount(), 10);
    ps->Stop();
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->ParticleCount(), 10);  // no more emitted; the living ones stay
    ps->MaxParticles = 12;
    // Emit works on a stopped system but respects MaxParticles: 10 living plus 50 asked for is cut
    // to 12.
    ps->Emit(50);
    EXPECT_EQ(ps->ParticleCount(), 12);

    // PlayOnAwake with a burst draws as soon as a camera sees it.
    AddCamera();
    GameObject* boom = GameObject::Create("Explosion");
    auto* burst = boom->AddComponent<ParticleSystem>();
    burst->Burst = 30;
    burst->StartSize = 8;
    engine.Step();
    EXPECT_TRUE(burst->IsPlaying());
    // A lower bound, because the particles still alive in the first system may be drawn as well.
    EXPECT_GE(render.LastStats().Commands, 30);
}

// Particles keep the StartSize and StartColor they were emitted with while those settings change
// (a charging gun grows its rings every frame), through deaths in between and in drawing.
TEST_F(RenderSystemTest, ParticlesKeepTheSizeAndColourOfTheirEmission) {
    GameObject* go = GameObject::Create("Charge");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->PlayOnAwake = false;
    ps->EmissionRate = 0;
    ps->StartSpeed = 0;
    ps->ShapeRadius = 0;
    struct Emission {
        float Size;
        Color Tint;
        float Lifetime;  // 0.1 dies in the step below, 10 does not
        int Count;
    };
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
    // The short-lived groups lie between the lasting ones, so removing them shifts later particles
    // down. Sizes or colours that failed to move along would show up on the wrong particle. Of the
    // 10 emitted, 2 + 2 + 1 + 1 = 6 remain.
    const Emission emissions[] = {
        {1, red, 10, 2}, {2, red, 0.1f, 3}, {3, green, 10, 2}, {3, green, 0.1f, 1}, {1, red, 10, 1}, {0, blue, 10, 1},
    };
    for (const Emission& e : emissions) {
        ps->StartSize = e.Size;
        ps->StartColor = e.Tint;
        ps->StartLifetime = e.Lifetime;
        ps->Emit(e.Count);
    }
    // Values no earlier emission used, so a particle that read the current settings instead of its
    // own would be caught.
    ps->StartSize = 9;
    ps->StartColor = blue;
    ASSERT_EQ(ps->ParticleCount(), 10);
    ps->Simulate(0.2f);
    struct Expected {
        float Size;
        Color Tint;
    };
    const Expected kept[] = {{1, red}, {1, red}, {3, green}, {3, green}, {1, red}, {0, blue}};
    ASSERT_EQ(ps->ParticleCount(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(ps->ParticleSize(i), kept[i].Size) << i;
        EXPECT_EQ(ps->ParticleTint(i), kept[i].Tint) << i;
    }

    // Drawn in their own colours: red and green, none in the blue set now.
    ps->StartSize = 8;
    ps->StartLifetime = 10;
    ps->StartColor = green;
    ps->Emit(1);
    AddCamera();
    engine.Step();
    bool redSeen = false, greenSeen = false, blueSeen = false;
    for (const Vertex& v : render.LastFrame().Vertices()) {
        // A vertex with no alpha puts nothing on the screen, so its colour must not count as seen.
        if (v.color.a <= 0) continue;
        redSeen |= v.color.r > 0 && v.color.g == 0;
        greenSeen |= v.color.g > 0 && v.color.r == 0;
        blueSeen |= v.color.b > 0;
    }
    EXPECT_TRUE(redSeen);
    EXPECT_TRUE(greenSeen);
    EXPECT_FALSE(blueSeen);  // the blue particle has no size: nothing to draw

    // Once all are gone, the next emission takes the settings of its time.
    ps->Simulate(20);
    ASSERT_EQ(ps->ParticleCount(), 0);
    ps->StartSize = 5;
    ps->Emit(2);
    EXPECT_EQ(ps->ParticleSize(1), 5);
    EXPECT_EQ(ps->ParticleTint(1), green);
    // Sizes are kept exactly: -0 after 0 is a size of its own.
    ps->Clear();
    ps->StartSize = 0;
    ps->Emit(1);
    // The two zeros compare equal, so only signbit can tell whether the second emission kept its
    // own size.
    ps->StartSize = -0.0f;
    ps->Emit(1);
    EXPECT_FALSE(std::signbit(ps->ParticleSize(0)));
    EXPECT_TRUE(std::signbit(ps->ParticleSize(1)));
}

// A system grows from the room it has inside to a buffer of its own and keeps every particle, in
// emission order, through the growth and through closing up over the dead.
TEST_F(RenderSystemTest, ParticlesKeepTheirOrderAsTheSystemGrowsAndCloses) {
    GameObject* go = GameObject::Create("Trail");
    go->GetTransform().SetPosition({4, 0, -2});
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->PlayOnAwake = false;
    ps->EmissionRate = 0;
    ps->StartLifetime = 0.5f;
    ps->MaxParticles = 60;
    std::vector<ParticleSystem::Particle> before;
    // The counts are chosen to grow the storage in small and large steps and to reach the cap. By
    // the last round at least 13 + 30 particles are still alive, so adding 20 would pass 60 and
    // the emission is cut short.
    for (int count : {1, 11, 1, 13, 30, 20}) {
        // A copy is needed, since Emit may move the particles to a larger buffer and Simulate
        // closes gaps in place.
        before.assign(ps->Particles().begin(), ps->Particles().end());
        ps->Emit(count);
        const int expected = std::min(static_cast<int>(before.size()) + count, 60);
        ASSERT_EQ(ps->ParticleCount(), expected) << count;
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(ps->Particles()[i].Position, before[i].Position) << i;
            EXPECT_EQ(ps->Particles()[i].Lifetime, before[i].Lifetime) << i;
        }
        // Age so that some of the older particles die (lifetimes 0.375 to 0.5).
        before.assign(ps->Particles().begin(), ps->Particles().end());
        const float dt = 0.13f;
        ps->Simulate(dt);
        std::vector<ParticleSystem::Particle> survivors;
        // Repeats the expected step in the same order of operations, because the comparisons below
        // are exact. Age advances first, and a particle whose age reaches its lifetime is dead.
        for (ParticleSystem::Particle p : before) {
            p.Age += dt;
            p.Position += p.Velocity * dt;
            if (p.Age < p.Lifetime) survivors.push_back(p);
        }
        ASSERT_EQ(ps->ParticleCount(), static_cast<int>(survivors.size())) << count;
        for (size_t i = 0; i < survivors.size(); ++i) {
            EXPECT_EQ(ps->Particles()[i].Position, survivors[i].Position) << i;
            EXPECT_EQ(ps->Particles()[i].Age, survivors[i].Age) << i;
        }
        EXPECT_EQ(ps->IsAlive(), !survivors.empty());
    }
}

TEST_F(RenderSystemTest, LinesFollowTheirTransformInLocalSpace) {
    AddCamera();
    GameObject* go = GameObject::Create("Beam");
    go->GetTransform().SetPosition({10, 0, 20});
    auto* line = go->AddComponent<LineRenderer>();
    line->UseWorldSpace = false;
    line->SetPositions({{0, 0, 0}, {0, 0, 100}});
    line->StartWidth = 2;
    // GetPosition returns the point as it was set, without the object's offset, and an index past
    // the end gives a zero vector.
    EXPECT_EQ(line->GetPosition(1).z, 100);
    EXPECT_EQ(line->GetPosition(7), Vector3());
    engine.Step();
    const DrawList& frame = render.LastFrame();
    ASSERT_EQ(frame.Commands().size(), 1u);
    // Starts at the object's pixel: (270 + 10, 480 - 20), runs up the screen by 100 px.
    const auto& v = frame.Vertices();
    // The first two vertices are the two sides of the line's start and the next two those of its
    // end, so their averages lie on the centre line whatever the width.
    EXPECT_NEAR((v[0].x + v[1].x) / 2, 280, 1e-3f);
    EXPECT_NEAR((v[0].y + v[1].y) / 2, 460, 1e-3f);
    EXPECT_NEAR((v[2].y + v[3].y) / 2, 360, 1e-3f);
}

TEST_F(RenderSystemTest, ScreenFollowsTheBackendAndPassesRunAfterTheWorld) {
    // The size is set before the first Step, as Screen is expected to pick it up from the backend
    // during the frame.
    backend.SetOutputSize(800, 600);
    AddCamera();
    AddCircle("Dot", {0, 0, 0});
    int calls = 0;
    int id = render.AddPass(10, [&](DrawList& list, RenderBackend& b) {
        ++calls;
        EXPECT_EQ(&b, &backend);
        EXPECT_GE(list.Stats().Commands, 1);  // world already drawn
        list.AddRect(0, 0, 10, 10, Color::White());
    });
    engine.Step();
    EXPECT_EQ(Screen::Width(), 800);
    EXPECT_EQ(Screen::Height(), 600);
    EXPECT_EQ(calls, 1);
    render.RemovePass(id);
    engine.Step();
    EXPECT_EQ(calls, 1);
    // Starts as true so that the final check also fails if the callback never runs.
    bool reported = true;
    render.RequestScreenshot("/tmp/none.png", [&](bool ok) { reported = ok; });
    engine.Step();
    EXPECT_FALSE(reported);  // the null backend has no picture
}

TEST_F(RenderSystemTest, StarfieldFillsTheViewAndDrifts) {
    AddCamera();
    GameObject* go = GameObject::Create("Stars");
    auto* stars = go->AddComponent<Starfield>();
    stars->StarCount = 100;
    engine.Step();
    // This must be a copy: a reference would show the later frame and the comparison at the end
    // would compare it with itself.
    const DrawList first = render.LastFrame();
    ASSERT_GE(first.Stats().Commands, 100);
    for (const Vertex& v : first.Vertices()) {
        // Stars may lie up to 600 pixels beyond either side of the 540 pixel wide view, hence -600
        // to 1140.
        EXPECT_GE(v.x, -600);
        EXPECT_LE(v.x, 1140);
    }
    for (int i = 0; i < 30; ++i) engine.Step();
    // 31 frames have run, a little over half a second, so 0.4 leaves some room.
    EXPECT_GT(stars->ScrollTime(), 0.4f);
    // Batched well: the dots share a batch, so the whole field is a handful of draw calls.
    EXPECT_LE(render.LastStats().Batches, 4);
    EXPECT_NE(render.LastFrame().Vertices()[200].y, first.Vertices()[200].y);
}

}  // namespace
}  // namespace deckstar
