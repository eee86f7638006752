#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "core/ServiceOptions.h"
#include "core/TitleConfig.h"

namespace httplib {
class Server;
}

namespace deckstar::service {

class Database;
class ServiceApi;
struct ServiceContext;

// The local game-backend service over HTTP. Embeddable: construct, Start on a loopback port
// (0 picks a free one), Stop (also done by the destructor). Plain HTTP only: anyone exposing it
// beyond loopback must put a TLS-terminating proxy in front.
class ServiceServer {
 public:
  // Loads the title configuration and opens the database; throws std::runtime_error (with a text
  // fit for the user) when either cannot be used.
  explicit ServiceServer(ServiceOptions options);
  ~ServiceServer();
  ServiceServer(const ServiceServer&) = delete;
  ServiceServer& operator=(const ServiceServer&) = delete;

  // Binds and starts serving on worker threads; returns the bound port. Throws std::runtime_error
  // when the address cannot be bound or the service is already running.
  int Start(const std::string& host, int port);
  void Stop();
  bool IsRunning() const { return running; }
  int Port() const { return port; }

  const TitleConfig& Config() const { return config; }
  const ServiceOptions& Options() const { return options; }

  // The configuration a service with these options would use (for --print-config, and the game).
  static TitleConfig LoadConfig(const ServiceOptions& options);

 private:
  ServiceOptions options;
  TitleConfig config;
  std::unique_ptr<Database> database;
  std::unique_ptr<ServiceContext> context;
  std::unique_ptr<ServiceApi> api;
  std::unique_ptr<httplib::Server> server;
  std::thread listener;
  std::atomic<bool> listenerDone{false};
  bool running = false;
  int port = 0;
};

}  // namespace deckstar::service
