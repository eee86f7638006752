#pragma once

#include <cstdint>

namespace deckstar {

// What the generator decided for a whole level.
struct LevelParameters {
    int32_t NumWaves = 0;
    float DifficultyWeight = 0.0f;  // the level's weight W
    float DifficultySpread = 0.0f;  // W / 3: the rise of the wave difficulty over the level
};

}  // namespace deckstar
