/*
 * Owns at most one running server and guards it and its address with a mutex. Start builds the
 * server and records the port it was given; Stop takes it out and shuts it down, as the destructor
 * also does.
 */
#include "http/EmbeddedService.h"

namespace deckstar::service {

namespace {

constexpr const char* Loopback = "127.0.0.1";

}  // namespace

EmbeddedService::EmbeddedService(std::string dataFolder, std::function<void(const std::string&)> log)
    : dataFolder(std::move(dataFolder)), log(std::move(log)) {
  while (this->dataFolder.size() > 1 && this->dataFolder.back() == '/') this->dataFolder.pop_back();
}

EmbeddedService::~EmbeddedService() { Stop(); }

std::string EmbeddedService::Start() {
  std::lock_guard lock(mutex);
  if (server) return baseUrl;
  DataFolder::Ensure(dataFolder);
  ServiceOptions options;
  options.DatabasePath = DatabasePath();
  options.WorkerThreads = WorkerThreads;
  options.Log = log;
  auto started = std::make_unique<ServiceServer>(options);
  int port = started->Start(Loopback, 0);
  // Kept only once it listens, so a throw above leaves no server behind and Start can be tried
  // again.
  server = std::move(started);
  baseUrl = "http://" + std::string(Loopback) + ":" + std::to_string(port);
  return baseUrl;
}

void EmbeddedService::Stop() {
  std::unique_ptr<ServiceServer> stopping;
  {
    std::lock_guard lock(mutex);
    // Taken out under the lock but stopped after its release, so IsRunning and BaseUrl need not
    // wait for the shutdown.
    stopping = std::move(server);
    baseUrl.clear();
  }
  if (stopping) stopping->Stop();
}

bool EmbeddedService::IsRunning() const {
  std::lock_guard lock(mutex);
  return server != nullptr;
}

std::string EmbeddedService::BaseUrl() const {
  std::lock_guard lock(mutex);
  return baseUrl;
}

}  // namespace deckstar::service
