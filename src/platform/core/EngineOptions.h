#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace deckstar {

// How an Engine is set up. A fixed frame time makes headless runs repeatable.
struct EngineOptions {
    std::string ContentDir = DECKSTAR_DEFAULT_CONTENT_DIR;
    std::string DataDir;
    std::optional<uint64_t> Seed;
    std::optional<double> FixedDeltaTime;
};

}  // namespace deckstar
