#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "GameApp.h"
#include "platform/sdl/GameCommandLine.h"

int main(int argc, char** argv) {
    auto launched = std::chrono::steady_clock::now();
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = deckstar::GameCommandLine::Parse(args);
    if (parsed.Exit) {
        std::fputs(parsed.Output.c_str(), parsed.ExitCode == 0 ? stdout : stderr);
        return parsed.ExitCode;
    }
    deckstar::GameApp app(parsed.Options, launched);
    return app.Run();
}
