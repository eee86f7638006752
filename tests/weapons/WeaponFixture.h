#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/Enemy.h"
#include "combat/PlayerShip.h"
#include "combat/Unit.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Object.h"
#include "platform/core/TemplateRef.h"
#include "platform/core/Time.h"
#include "platform/util/Log.h"
#include "weapons/Bullet.h"
#include "weapons/BulletArea.h"
#include "weapons/DamageResolvers.h"

namespace deckstar::test {

// The level's projectile area as guns see it: a box of the horizontal plane and the parent of
// every projectile.
class TestArea : public Component, public BulletArea {
public:
    float HalfWidth = 200.0f;
    float HalfHeight = 300.0f;
    Transform* BulletParent() override { return &GetTransform(); }
    bool InVisualBounds(const Vector3& p) const override {
        return std::fabs(p.x) <= HalfWidth && std::fabs(p.z) <= HalfHeight;
    }
};

// Records what reaches the damage rules.
class RecordingResolver : public Component, public UnitHitResolver, public BulletHitResolver {
public:
    struct Hit {
        Bullet* bullet;
        Unit* unit;
        Bullet* other;
        bool repair;
        ImpactPoint contact;
        int32_t power;  // the projectile's power during the call
    };
    std::vector<Hit> Hits;
    void ResolveBulletDamage(Bullet& bullet, Unit& unit, const ImpactPoint& contact) override {
        Hits.push_back({&bullet, &unit, nullptr, false, contact, bullet.Power});
    }
    void ResolveRepair(Bullet& bullet, Unit& unit, const ImpactPoint& contact) override {
        Hits.push_back({&bullet, &unit, nullptr, true, contact, bullet.Power});
    }
    void ResolveBulletDamage(Bullet& bullet, Bullet& other, const ImpactPoint& contact) override {
        Hits.push_back({&bullet, nullptr, &other, false, contact, bullet.Power});
    }
};

// A headless engine at 60 frames per second with a projectile area around the origin.
class WeaponTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        EngineOptions options;
        options.FixedDeltaTime = 1.0 / 60.0;
        options.Seed = 7;
        engine = std::make_unique<Engine>(options);
        GameObject* areaObject = GameObject::Create("BulletManager");
        area = areaObject->AddComponent<TestArea>();
        // Let the clock move on so that times are not all zero.
        Step(60);
    }
    void TearDown() override { engine.reset(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Step();
    }
    static int Layer(const char* name) { return Layers::NameToLayer(name); }

    // Projectiles the guns handed to the level.
    std::vector<Bullet*> Shots() const {
        std::vector<Bullet*> out;
        for (Transform* child : area->GetTransform().Children())
            if (Bullet* b = child->GetGameObject()->GetComponent<Bullet>(); b && !child->GetGameObject()->IsDestroyRequested())
                out.push_back(b);
        return out;
    }
    // Heading in the horizontal plane, degrees clockwise from +z (towards +x).
    static float Heading(const Vector3& forward) {
        return std::atan2(forward.x, forward.z) * 180.0f / 3.14159265f;
    }
    static float Heading(const Transform& t) { return Heading(t.Forward()); }

    template <class T>
    T* Make(const std::string& name, Vector3 position = {}, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform().SetPosition(position);
        go->SetLayer(layer);
        return go->AddComponent<T>();
    }

    std::unique_ptr<Engine> engine;
    TestArea* area = nullptr;
};

}  // namespace deckstar::test
