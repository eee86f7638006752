#include "backend/EmbeddedService.h"

#include <exception>
#include <memory>
#include <mutex>

#include "http/EmbeddedService.h"
#include "platform/net/PlayFabSettings.h"
#include "platform/util/Log.h"

namespace deckstar {

namespace {

struct Running {
    std::mutex Mutex;
    std::unique_ptr<service::EmbeddedService> Server;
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
    PlayFabSettings::SetEmbeddedServiceStarter([dataFolder] { return Start(dataFolder); });
}

std::string EmbeddedService::Start(const std::string& dataFolder) {
    Running& state = State();
    std::lock_guard lock(state.Mutex);
    if (state.Server) return state.Address;
    // The service tells of its start, stop and failures only: never bodies, headers or tokens.
    auto server = std::make_unique<service::EmbeddedService>(
        dataFolder, [](const std::string& line) { Log::Info("Local service: " + line); });
    try {
        state.Address = server->Start();
        state.Server = std::move(server);
    } catch (const std::exception& error) {
        Log::Error(std::string("The local backend service could not start: ") + error.what());
        state.Address.clear();
    }
    return state.Address;
}

void EmbeddedService::Stop() {
    {
        Running& state = State();
        std::lock_guard lock(state.Mutex);
        state.Server.reset();
        state.Address.clear();
    }
    // The backend settings cached the old address: the next call starts a new service. (Outside
    // the lock above: resolving the address takes the settings' lock, then this one.)
    PlayFabSettings::ForgetEmbeddedAddress();
}

bool EmbeddedService::IsRunning() {
    Running& state = State();
    std::lock_guard lock(state.Mutex);
    return state.Server != nullptr;
}

}  // namespace deckstar
