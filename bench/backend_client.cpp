// Costs of the backend client: its main-thread work per frame while calls are in flight, and
// the time from launch to a successful login against the embedded local service.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "backend/EmbeddedService.h"
#include "backend/PlayFabManager.h"
#include "cards/CardManager.h"
#include "platform/core/Engine.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/net/PlayFabClient.h"
#include "platform/net/PlayFabSettings.h"
#include "platform/services/AppDataFolder.h"
#include "platform/util/Log.h"
#include "profile/AccountManager.h"
#include "profile/DefaultsManager.h"
#include "profile/InventoryManager.h"
#include "profile/LootBoxManager.h"
#include "profile/PlayerShipManager.h"

namespace deckstar {
namespace {

std::string MakeFolder() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/deckstar-bench-XXXXXX";
    return mkdtemp(pattern.data());
}

// The game's own embedded local service, on a database in a fresh folder.
struct LocalService {
    LocalService() : Folder(MakeFolder()), Url(EmbeddedService::Start(Folder)) {}
    ~LocalService() {
        EmbeddedService::Stop();
        std::filesystem::remove_all(Folder);
    }
    std::string Folder;
    std::string Url;
};

// One iteration is one frame's main-thread share of the client: delivering the answers that
// arrived and issuing a new call for each, so that ten calls stay in flight throughout.
void BM_MainThreadFrameWithTenCallsInFlight(benchmark::State& state) {
    Log::SetEcho(false);
    LocalService service;
    MainThreadQueue mainThread;
    PlayFabSettings settings;
    settings.BaseUrl = service.Url;
    auto client = PlayFabClient::CreateHttp(settings, [&](std::function<void()> call) { mainThread.Post(std::move(call)); });

    bool loggedIn = false;
    EntityKey entity;
    LoginWithAndroidDeviceIDRequest login;
    login.TitleId = settings.TitleId;
    login.AndroidDeviceId = "bench-device";
    login.CreateAccount = true;
    client->LoginWithAndroidDeviceID(login, [&](const LoginResult& result) {
        loggedIn = true;
        entity = result.EntityToken->Entity;
    }, [&](const PlayFabError& error) { state.SkipWithError(error.Report.c_str()); loggedIn = true; });
    while (!loggedIn) mainThread.Drain();

    int64_t answers = 0;
    std::function<void(int)> issue = [&](int kind) {
        auto again = [&, kind](const auto&) {
            ++answers;
            issue(kind);
        };
        auto failed = [&, kind](const PlayFabError&) {
            ++answers;
            issue(kind);
        };
        if (kind % 2 == 0)
            client->GetUserInventory({}, again, failed);
        else
            client->GetObjects(GetObjectsRequest{entity, std::nullopt}, again, failed);
    };
    for (int i = 0; i < 10; ++i) issue(i);

    for (auto _ : state) {
        mainThread.Drain();
        benchmark::DoNotOptimize(answers);
        // A frame of a 60 Hz game leaves time for the answers to come in between frames.
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        state.ResumeTiming();
    }
    state.counters["InFlight"] = client->CallsInFlight();
    state.counters["AnswersPerFrame"] = benchmark::Counter(static_cast<double>(answers) / state.iterations());
    client.reset();
}
BENCHMARK(BM_MainThreadFrameWithTenCallsInFlight)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void ResetManagers() {
    PlayFabManager::ResetClassState();
    AccountManager::ResetClassState();
    CardManager::ResetClassState();
    DefaultsManager::ResetClassState();
    InventoryManager::ResetClassState();
    LootBoxManager::ResetClassState();
    PlayerShipManager::ResetClassState();
}

// Launch as the game does it (backend settings, engine, account manager, hub) until
// OnLoginSuccessful fires: a new device each time, so every login also creates the player.
void LaunchUntilLogin(benchmark::State& state, bool startService) {
    Log::SetEcho(false);
    std::unique_ptr<LocalService> running;
    if (!startService) running = std::make_unique<LocalService>();
    for (auto _ : state) {
        state.PauseTiming();
        const std::string dataDir = MakeFolder();
        AppDataFolder::SetOverride(dataDir);
        ResetManagers();
        PlayFabSettings::Shared() = PlayFabSettings{};
        state.ResumeTiming();

        if (startService)
            EmbeddedService::Configure(dataDir);
        else
            EmbeddedService::Configure(dataDir, {"--backend", running->Url});
        EngineOptions options;
        options.DataDir = dataDir;
        auto engine = std::make_unique<Engine>(options);
        AccountManager::Instance();
        PlayFabManager* hub = PlayFabManager::Instance();
        bool loggedIn = false;
        hub->OnLoginSuccessful.Add([&] { loggedIn = true; });
        hub->OnFailure.Add([&](const std::string& message) {
            state.SkipWithError(message.c_str());
            loggedIn = true;
        });
        while (!loggedIn) engine->Step();

        state.PauseTiming();
        engine.reset();
        if (startService) EmbeddedService::Stop();
        std::filesystem::remove_all(dataDir);
        state.ResumeTiming();
    }
    PlayFabSettings::SetEmbeddedServiceStarter({});
    ResetManagers();
    AppDataFolder::SetOverride("");
}

void BM_LaunchToLoginServiceRunning(benchmark::State& state) { LaunchUntilLogin(state, false); }
void BM_LaunchToLoginWithServiceStart(benchmark::State& state) { LaunchUntilLogin(state, true); }
BENCHMARK(BM_LaunchToLoginServiceRunning)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);
BENCHMARK(BM_LaunchToLoginWithServiceStart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

}  // namespace
}  // namespace deckstar

BENCHMARK_MAIN();
