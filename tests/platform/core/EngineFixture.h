#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace deckstar::test {

// A fresh engine per test with a fixed frame time of 0.1 s and the fixture content.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineOptions options;
        options.ContentDir = std::string(DECKSTAR_TEST_FIXTURES) + "/content";
        options.FixedDeltaTime = 0.1;
        engine = std::make_unique<Engine>(options);
    }
    void TearDown() override { engine.reset(); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine->Step();
    }

    std::vector<std::string> log;  // outlives the engine: quit hooks still write to it
    std::unique_ptr<Engine> engine;
};

// Writes "<name>.<Hook>" for every hook into a shared list.
class Recorder : public Component {
public:
    Recorder(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationQuit() override { Note("OnApplicationQuit"); }

private:
    void Note(const char* hook) { log_->push_back(name_ + "." + hook); }
    std::vector<std::string>* log_;
    std::string name_;
};

}  // namespace deckstar::test
