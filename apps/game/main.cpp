/*
 * Starts the game: installs the quit handlers, parses the arguments, configures the backend
 * service and hands over to GameApp, whose result becomes the exit code.
 */
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "GameApp.h"
#include "QuitSignals.h"
#include "backend/EmbeddedService.h"
#include "platform/net/PlayFabSettings.h"
#include "platform/sdl/GameCommandLine.h"
#include "platform/services/AppDataFolder.h"

int main(int argc, char** argv) {
    // Taken before anything else, so the logged start-up times include argument parsing and
    // service configuration.
    auto launched = std::chrono::steady_clock::now();
    deckstar::QuitSignals::Install();
    std::vector<std::string> args(argv + 1, argv + argc);
    std::vector<std::string> backendOptions = deckstar::PlayFabSettings::TakeCommandLine(args);
    auto parsed = deckstar::GameCommandLine::Parse(args);
    // Exit covers both requested output and errors; the code picks stdout or stderr.
    if (parsed.Exit) {
        std::fputs(parsed.Output.c_str(), parsed.ExitCode == 0 ? stdout : stderr);
        return parsed.ExitCode;
    }
    // The embedded local service unless the settings file or --backend names another.
    deckstar::EmbeddedService::Configure(
        parsed.Options.DataDir.empty() ? deckstar::AppDataFolder::Path() : parsed.Options.DataDir, backendOptions);
    deckstar::GameApp app(parsed.Options, launched);
    return app.Run();
}
