#pragma once

#include <string>

namespace deckstar {

// The game-wide settings of a content folder, content/game.json: {"FirstScene": "Name"}.
class GameConfig {
public:
    // The scene a run starts with; empty with a message in error when the file is missing, is
    // not valid JSON or names no usable scene.
    static std::string FirstScene(const std::string& contentDir, std::string& error);
};

}  // namespace deckstar
