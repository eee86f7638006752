#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

namespace deckstar::test {

// Keeps every contact its object receives; an optional reaction runs inside the report.
class ContactLog : public Component {
public:
    struct Entry {
        std::string Other;
        ContactPoint Contact;
    };
    std::vector<Entry> Entries;
    std::function<void(const Collision&)> React;

    void OnCollisionEnter(const Collision& c) override {
        Entries.push_back({c.Other->Name(), c.Contacts.at(0)});
        if (React) React(c);
    }
};

// A fresh engine per test (fixed frame time) and helpers to place colliders.
class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineOptions options;
        options.FixedDeltaTime = 1.0 / 60.0;
        engine = std::make_unique<Engine>(options);
        // The game's layer file switches some pairs off; these tests start from every pair on.
        for (int a = 0; a < PhysicsWorld::MaxLayers; ++a)
            for (int b = a; b < PhysicsWorld::MaxLayers; ++b) World().SetLayerCollision(a, b, true);
    }
    void TearDown() override { engine.reset(); }

    PhysicsWorld& World() { return engine->Physics(); }
    // One frame: updates, contacts, deferred destruction.
    void Step() { engine->Step(); }

    GameObject* Sphere(const std::string& name, Vector3 position, float radius, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform().SetPosition(position);
        go->SetLayer(layer);
        go->AddComponent<SphereCollider>()->Radius = radius;
        go->AddComponent<ContactLog>();
        return go;
    }
    GameObject* Box(const std::string& name, Vector3 position, Vector3 size, float yaw = 0, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform().SetPosition(position);
        go->GetTransform().SetRotation(Quaternion::Euler(0, yaw, 0));
        go->SetLayer(layer);
        go->AddComponent<BoxCollider>()->Size = size;
        go->AddComponent<ContactLog>();
        return go;
    }
    static std::vector<ContactLog::Entry>& Contacts(GameObject* go) { return go->GetComponent<ContactLog>()->Entries; }

    std::unique_ptr<Engine> engine;
};

}  // namespace deckstar::test
