#pragma once

#include <string>

namespace deckstar {

// The engine core's route to the game log.
class CoreLog {
public:
    static void Info(const std::string& text);
    static void Warning(const std::string& text);
    static void Error(const std::string& text);
};

}  // namespace deckstar
