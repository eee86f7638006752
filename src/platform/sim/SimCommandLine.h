#pragma once

#include <string>
#include <vector>

#include "platform/sim/SimOptions.h"

namespace deckstar {

// Parses the simulator's command line. Help and version end the program with code 0,
// a bad option or value with code 2 and a message naming it.
class SimCommandLine {
public:
    struct Result {
        bool Exit = false;
        int ExitCode = 0;
        std::string Output;  // text for stdout (help, version) or stderr (errors)
        SimOptions Options;
    };

    static Result Parse(const std::vector<std::string>& args);
};

}  // namespace deckstar
