#include "backend/EmbeddedService.h"

#include <exception>
#include <memory>
#include <mutex>

#include "http/ServiceServer.h"
#include "platform/net/PlayFabSettings.h"
#include "platform/util/Log.h"

namespace deckstar {

namespace {

struct Running {
    std::mutex Mutex;
    std::unique_ptr<service::ServiceServer> Server;
    std::string Address;
};

Running& State() {
    static Running running;
    return running;
}

}  // namespace

void EmbeddedService::Configure(const std::string& dataFolder, const std::vector<std::string>& backendOptions) {
    PlayFabSettings& settings = PlayFabSettings::Shared();
    settings.ReadFile(dataFolder + SettingsFileName);
    settings.ReadCommandLine(backendOptions);
    if (!settings.BaseUrl.empty()) {
        Log::Info("Backend service: " + settings.BaseUrl);
        PlayFabSettings::SetEmbeddedServiceStarter({});
        return;
    }
    const std::string database = dataFolder + DatabaseFileName;
    PlayFabSettings::SetEmbeddedServiceStarter([database] { return Start(database); });
}

std::string EmbeddedService::Start(const std::string& databasePath) {
    Running& state = State();
    std::lock_guard lock(state.Mutex);
    if (state.Server) return state.Address;
    service::ServiceOptions options;
    options.DatabasePath = databasePath;
    // The service tells of its start, stop and failures only: never bodies, headers or tokens.
    options.Log = [](const std::string& line) { Log::Info("Local service: " + line); };
    try {
        auto server = std::make_unique<service::ServiceServer>(options);
        const int port = server->Start("127.0.0.1", 0);
        state.Address = "http://127.0.0.1:" + std::to_string(port);
        state.Server = std::move(server);
    } catch (const std::exception& error) {
        Log::Error(std::string("The local backend service could not start: ") + error.what());
        state.Address.clear();
    }
    return state.Address;
}

void EmbeddedService::Stop() {
    Running& state = State();
    std::lock_guard lock(state.Mutex);
    state.Server.reset();
    state.Address.clear();
}

bool EmbeddedService::IsRunning() {
    Running& state = State();
    std::lock_guard lock(state.Mutex);
    return state.Server != nullptr;
}

}  // namespace deckstar
