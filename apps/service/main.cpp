// deckstar-service: the local game-backend service as its own program.
#include <CLI/CLI.hpp>

#include <csignal>
#include <ctime>
#include <iostream>
#include <mutex>
#include <thread>

#include "core/DataFolder.h"
#include "http/ServiceServer.h"

namespace {

// Exit code for bad arguments, and also for a configuration or database that cannot be set up. A
// server that fails to start listening gives 1 instead.
constexpr int UsageError = 2;
constexpr const char* DefaultHost = "127.0.0.1";
constexpr int DefaultPort = 7890;

// Splits at the last colon, so an IPv6 host keeps its own: "[::1]:7890" gives "::1" and 7890. It
// returns false when the host or port is missing or the port is invalid. The outputs may already
// be changed by then, so use them only on true.
bool ParseListen(const std::string& text, std::string& host, int& port) {
  size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
  host = text.substr(0, colon);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  std::string digits = text.substr(colon + 1);
  // At most five digits, so stoi cannot overflow; 99999 gets through here and fails the range test
  // below. Signs and spaces are refused as well.
  if (digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
  port = std::stoi(digits);
  return port <= 65535;
}

// Also handed to the server as its log callback. The lock keeps lines written by different threads
// from mixing.
void LogLine(const std::string& line) {
  static std::mutex mutex;
  std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&now));
  std::lock_guard lock(mutex);
  std::cerr << stamp << " deckstar-service: " << line << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Deckstar's local game-backend service: accounts, player data and the economy over HTTP.\n"
               "Plain HTTP, loopback by default; put a TLS proxy in front before exposing it.",
               "deckstar-service"};
  std::string listen = std::string(DefaultHost) + ":" + std::to_string(DefaultPort);
  std::string database;
  std::string configPath;
  // hardware_concurrency may return 0 when the count is unknown, so the minimum of 2 covers that
  // too.
  int threads = static_cast<int>(std::max(2u, std::thread::hardware_concurrency()));
  bool printConfig = false;
  bool showVersion = false;
  std::string hostOption;
  // -1 stands for "not given", since 0 is a valid choice meaning any free port.
  int portOption = -1;
  auto* listenOption =
      app.add_option("--listen", listen, "HOST:PORT to listen on (port 0: any free port)")->capture_default_str();
  app.add_option("--host", hostOption, "host to listen on, with the port of --port or " + std::to_string(DefaultPort))->excludes(listenOption);
  app.add_option("--port", portOption, std::string("port to listen on (0: any free port), on --host or ") + DefaultHost)
      ->check(CLI::Range(0, 65535))
      ->excludes(listenOption);
  app.add_option("--database,--db", database,
                 "SQLite database file (default: " + deckstar::service::DataFolder::DefaultDatabasePath() + ")");
  app.add_option("--config", configPath, "title configuration JSON file (default: the built-in one)");
  app.add_option("--threads", threads, "worker threads serving requests")->capture_default_str()->check(CLI::Range(1, 256));
  app.add_flag("--print-config", printConfig, "print the effective configuration as JSON and exit");
  app.add_flag("--version", showVersion, "print the version and exit");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    // Prints the parser's message, but its own exit code is dropped in favour of UsageError. The
    // help case has to be caught first because it derives from ParseError.
    app.exit(e);
    return UsageError;
  }
  if (showVersion) {
    std::cout << "deckstar-service " << DECKSTAR_VERSION << "\n";
    return 0;
  }

  // Rebuilds HOST:PORT so that one parser checks both forms. Host "::1" with port 8000 becomes
  // "[::1]:8000", and a port alone goes with the loopback default.
  if (!hostOption.empty() || portOption >= 0) {
    std::string given = hostOption.empty() ? DefaultHost : hostOption;
    if (given.find(':') != std::string::npos && given.front() != '[') given = "[" + given + "]";
    listen = given + ":" + std::to_string(portOption >= 0 ? portOption : DefaultPort);
  }
  std::string host;
  int port = 0;
  if (!ParseListen(listen, host, port)) {
    std::cerr << "deckstar-service: --listen wants HOST:PORT, got \"" << listen << "\"\n";
    return UsageError;
  }
  // Remembered because the data folder is created further down only for the default path, not for
  // a database named by the user.
  bool defaultDatabase = database.empty();
  if (defaultDatabase) database = deckstar::service::DataFolder::DefaultDatabasePath();

  deckstar::service::ServiceOptions options;
  options.DatabasePath = database;
  options.ConfigPath = configPath;
  options.WorkerThreads = threads;
  options.Log = LogLine;

  deckstar::service::TitleConfig config;
  try {
    // Loaded ahead of the server, so a bad file ends the run early and --print-config has
    // something to show.
    config = deckstar::service::ServiceServer::LoadConfig(options);
  } catch (const std::exception& e) {
    std::cerr << "deckstar-service: " << e.what() << "\n";
    return UsageError;
  }
  // Returns before the data folder, the server or the signal mask is touched, so printing has no
  // such side effects.
  if (printConfig) {
    nlohmann::json effective = config.ToJson();
    effective["Listen"] = listen;
    effective["Database"] = database;
    effective["WorkerThreads"] = threads;
    std::cout << effective.dump(2) << "\n";
    return 0;
  }

  // Signals are taken by sigwait below; blocking them first keeps them off the worker threads.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  std::unique_ptr<deckstar::service::ServiceServer> server;
  try {
    if (defaultDatabase) deckstar::service::DataFolder::Ensure(deckstar::service::DataFolder::Path());
    server = std::make_unique<deckstar::service::ServiceServer>(options);
  } catch (const std::exception& e) {
    std::cerr << "deckstar-service: " << e.what() << "\n";
    return UsageError;
  }
  try {
    // Separate from construction so that a failure to listen, such as a port already in use, gives
    // 1 rather than UsageError.
    server->Start(host, port);
  } catch (const std::exception& e) {
    std::cerr << "deckstar-service: " << e.what() << "\n";
    return 1;
  }
  if (host != "127.0.0.1" && host != "::1" && host != "localhost") {
    LogLine("warning: serving plain HTTP beyond loopback on " + host + "; put a TLS-terminating proxy in front");
  }
  LogLine("title " + config.TitleId + ", database " + database + ", " + std::to_string(threads) + " worker threads");

  int received = 0;
  // The main thread sleeps here while the server runs. Both signals stay blocked in it afterwards,
  // so a second Ctrl+C does not interrupt Stop on this thread.
  sigwait(&signals, &received);
  LogLine(std::string("received ") + (received == SIGINT ? "SIGINT" : "SIGTERM") + ", stopping");
  server->Stop();
  return 0;
}
