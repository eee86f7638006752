#pragma once

#include <string>
#include <vector>

#include "platform/sdl/GameOptions.h"

namespace deckstar {

// Parses the game's command line. Help and version end the program with code 0, a bad option
// or value with code 2 and a message naming it.
class GameCommandLine {
public:
    struct Result {
        bool Exit = false;
        int ExitCode = 0;
        std::string Output;  // text for stdout (help, version) or stderr (errors)
        GameOptions Options;
    };

    static Result Parse(const std::vector<std::string>& args);
    // "540x960" → 540, 960; false for anything else or a side outside 64..16384.
    static bool ParseWindowSize(const std::string& text, int& width, int& height);
};

}  // namespace deckstar
