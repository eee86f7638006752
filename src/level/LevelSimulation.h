#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "level/LevelManager.h"

namespace deckstar {

// The level's side of the headless simulator: reading a mission from the command line,
// starting "GameScene" with it, and dumping generated levels without playing them.
class LevelSimulation {
public:
    // The template holding the game's mission reward table (placed by the mission screen).
    static constexpr const char* RewardTable = "Level/MissionManager";

    // "Regular:Medium" (either part in any case) into out.Difficulty and out.Length; the reward
    // stays the default until the mission is started. False with a message on a bad value.
    static bool ParseMission(const std::string& text, LevelManager::Mission& out, std::string& error);

    // Starts the level as an offer tap on the mission screen would: the reward from the game's
    // reward table, the regular wave templates, then LoadGameLevel (the switch happens at the end of
    // the current or next frame). Needs a running Engine.
    static void StartMission(const LevelManager::Mission& mission);

    // Adds the run's figures to the simulator's report from now on (LevelRunStats: the player,
    // hits, shots, projectiles at peak) and, with autoplay, plays the dealt cards (CardAutoplay).
    // Their object survives scene changes. Needs a running Engine.
    static void TrackRun(bool autoplay);
    // Whether the level of the current level scene has completed or failed.
    static bool LevelEnded();

    // Generates count levels of the mission from seeds seed, seed + 1, ... with the generator
    // and the templates of "GameScene" (loaded into the current Engine, or into one made for the
    // call when there is none) and hands each level's JSON to sink as soon as it is made.
    static void DumpWaves(const LevelManager::Mission& mission, uint64_t seed, int count,
                          const std::function<void(nlohmann::json&&)>& sink);
    // The same, gathered into one array (keep count modest: every level stays in memory).
    static nlohmann::json DumpWaves(const LevelManager::Mission& mission, uint64_t seed, int count);
};

}  // namespace deckstar
