#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backend/PlayFabManager.h"
#include "cards/CardManager.h"
#include "level/LevelManager.h"
#include "level/RandomSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/util/Log.h"
#include "profile/AccountManager.h"
#include "profile/DefaultsManager.h"
#include "profile/InventoryManager.h"
#include "profile/LootBoxManager.h"
#include "profile/PlayerShipManager.h"

namespace deckstar::test {

// A headless engine on the game's own content folder at 60 frames per second.
class LevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        // Records and analytics go to a scratch data folder, never the user's own.
        std::string pattern = ::testing::TempDir() + "/level-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dataDir = pattern;
        NewEngine(1);
    }
    void TearDown() override {
        EndEngine();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }

    // A fresh engine seeded with seed, after the current one has ended.
    void NewEngine(uint64_t seed) {
        EndEngine();
        EngineOptions options;
        options.FixedDeltaTime = 1.0 / 60.0;
        options.Seed = seed;
        options.DataDir = dataDir;
        engine = std::make_unique<Engine>(options);
    }
    void EndEngine() {
        engine.reset();
        // Managers recorded class-wide would otherwise point into the next test's engine.
        PlayFabManager::ResetClassState();
        AccountManager::ResetClassState();
        CardManager::ResetClassState();
        DefaultsManager::ResetClassState();
        InventoryManager::ResetClassState();
        LootBoxManager::ResetClassState();
        PlayerShipManager::ResetClassState();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Step();
    }
    // Steps until the game clock has moved on by seconds (rounded to whole frames).
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }
    // Steps until done() holds, at most maxFrames; false when it never did.
    template <class F>
    bool StepUntil(F done, int maxFrames = 60 * 120) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            engine->Step();
        }
        return done();
    }

    // Switches to a content scene (at the end of a frame) and runs its first frame.
    void Load(const std::string& scene) {
        SceneManager::LoadScene(scene);
        Step(2);
        ASSERT_EQ(SceneManager::ActiveSceneName(), scene) << LastError();
    }

    // An object of the active scene by path from its root ("HUD/EndScreen/Success").
    static GameObject* Find(const std::string& path) {
        size_t slash = path.find('/');
        for (GameObject* root : SceneManager::RootObjects()) {
            if (root->Name() != path.substr(0, slash)) continue;
            if (slash == std::string::npos) return root;
            if (Transform* t = root->GetTransform().Find(path.substr(slash + 1))) return t->GetGameObject();
        }
        return nullptr;
    }
    template <class T>
    static T* FindComponent(const std::string& path) {
        GameObject* go = Find(path);
        return go ? go->GetComponent<T>() : nullptr;
    }

    static std::string LastError() {
        const std::vector<LogEntry> entries = Log::Entries();
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            if (it->Level == LogLevel::Error) return it->Text;
        return "";
    }
    static std::vector<std::string> LogTexts() {
        std::vector<std::string> texts;
        for (const auto& e : Log::Entries()) texts.push_back(e.Text);
        return texts;
    }

    static std::shared_ptr<LevelManager::Mission> MakeMission(LevelManager::LevelDifficulty difficulty,
                                                              LevelManager::LevelLength length, int32_t reward) {
        auto m = std::make_shared<LevelManager::Mission>();
        m->Difficulty = difficulty;
        m->Length = length;
        m->Reward = reward;
        return m;
    }

    std::unique_ptr<Engine> engine;
    std::string dataDir;
};

// Hands out scripted draws and records every call, in order.
class ScriptedRandom : public RandomSource {
public:
    std::vector<float> Values;  // answers to Value() and Range(float, float), in order
    std::vector<int> Integers;  // answers to Range(int, int), in order (cycled)
    std::vector<std::string> Calls;

    float Value() override {
        Calls.push_back("U");
        return NextFloat();
    }
    float Range(float a, float b) override {
        Calls.push_back("U(" + Text(a) + "," + Text(b) + ")");
        return NextFloat();
    }
    int Range(int a, int b) override {
        Calls.push_back("I(" + std::to_string(a) + "," + std::to_string(b) + ")");
        if (Integers.empty()) return a;
        return Integers[nextInt_++ % Integers.size()];
    }

private:
    // Past the scripted answers every draw is 0.
    float NextFloat() { return nextFloat_ < Values.size() ? Values[nextFloat_++] : 0.0f; }
    static std::string Text(float v) {
        char b[32];
        std::snprintf(b, sizeof b, "%g", static_cast<double>(v));
        return b;
    }
    size_t nextFloat_ = 0;
    size_t nextInt_ = 0;
};

}  // namespace deckstar::test
