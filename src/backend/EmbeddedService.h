#pragma once

#include <string>
#include <vector>

namespace deckstar {

// The local game-backend service run inside the game's own process, on a free loopback port,
// with its database in the player's data folder. It is the default backend: the programs call
// Configure at launch, and when neither the settings file nor the command line names a
// service address, the service starts the first time the backend client needs an address.
class EmbeddedService {
public:
    static constexpr const char* DatabaseFileName = "/service.sqlite";  // inside the data folder
    static constexpr const char* SettingsFileName = "/backend.json";

    // Sets up the shared backend settings for one run of a program: the settings file of the
    // data folder ({"BaseUrl", "TitleId", "TimeoutSeconds"}) first, then the backend's command
    // line options (--backend URL, --title-id ID, --backend-timeout SECONDS; see
    // PlayFabSettings::TakeCommandLine). With no address named, registers the embedded service
    // as the address to use.
    static void Configure(const std::string& dataFolder, const std::vector<std::string>& backendOptions = {});

    // Starts the service now (once per process) with its database in dataFolder and returns its
    // address, "http://127.0.0.1:PORT"; empty when it cannot start (the reason is logged as an error).
    static std::string Start(const std::string& dataFolder);
    // Stops a running service; the next Start brings up a new one.
    static void Stop();
    static bool IsRunning();
};

}  // namespace deckstar
