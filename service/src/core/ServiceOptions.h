#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace deckstar::service {

// How an embedded or stand-alone service is set up. Exactly one of ConfigPath and ConfigJson may be
// given; with neither, the built-in title configuration is used.
struct ServiceOptions {
  std::string DatabasePath;
  std::string ConfigPath;
  std::string ConfigJson;
  // Threads that serve requests; each keeps one connection open while it is busy with it.
  int WorkerThreads = 4;
  // How long an idle kept-alive connection may hold its worker thread; Stop also waits this long
  // at most for idle connections to let go.
  int KeepAliveSeconds = 1;
  size_t MaxBodyBytes = 1 << 20;
  size_t MaxObjectBytes = 300 * 1024;
  int SessionLifetimeSeconds = 24 * 60 * 60;
  // Receives one line per event worth telling (start, stop, failures); never request bodies,
  // headers or tokens. Empty: silent.
  std::function<void(const std::string&)> Log;
};

}  // namespace deckstar::service
