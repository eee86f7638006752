#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "core/DataFolder.h"
#include "http/ServiceServer.h"

namespace deckstar::service {

// The service as the game runs it inside its own process: on 127.0.0.1 with a free port, its
// database in the game's data folder. The game hands Start to its backend settings as the way to
// reach a backend when no address is configured, and destroys this (or calls Stop) on the way out.
// Safe to use from several threads.
class EmbeddedService {
 public:
  static constexpr int WorkerThreads = 8;  // above the game's connection pool: each open connection holds one

  // `dataFolder` holds the database (created, for the user only, when missing). `log` receives one
  // line per event worth telling (start, stop, failures), never a token, password or request body.
  explicit EmbeddedService(std::string dataFolder, std::function<void(const std::string&)> log = {});
  ~EmbeddedService();
  EmbeddedService(const EmbeddedService&) = delete;
  EmbeddedService& operator=(const EmbeddedService&) = delete;

  // Starts the service unless it runs already; returns its base address, "http://127.0.0.1:PORT".
  // Throws std::runtime_error with a text fit for the log when the folder or the database cannot be
  // used; the service is then not running and a later Start tries again.
  std::string Start();
  // Stops serving: calls in progress are answered first, then the database is closed. Start may be
  // called again afterwards (on a new port).
  void Stop();
  bool IsRunning() const;
  // The base address while running, else empty.
  std::string BaseUrl() const;
  std::string DatabasePath() const { return dataFolder + "/" + DataFolder::DatabaseFileName; }

 private:
  std::string dataFolder;
  std::function<void(const std::string&)> log;
  mutable std::mutex mutex;
  std::unique_ptr<ServiceServer> server;
  std::string baseUrl;
};

}  // namespace deckstar::service
