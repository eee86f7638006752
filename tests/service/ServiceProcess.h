#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace deckstar::service::test {

// The deckstar-service program run as a child process, its output going to files that the test
// reads while it runs.
class ServiceProcess {
 public:
  struct Finished {
    int ExitCode = -1;  // -1 when it was ended by a signal or did not end in time
    std::string Out;
    std::string Err;
  };

  static std::string ProgramPath();
  // Runs the program to its end (killed after `limit`).
  static Finished Run(const std::vector<std::string>& args,
                      std::chrono::seconds limit = std::chrono::seconds(30));

  explicit ServiceProcess(const std::vector<std::string>& args);
  ~ServiceProcess();
  ServiceProcess(const ServiceProcess&) = delete;
  ServiceProcess& operator=(const ServiceProcess&) = delete;

  // Waits for the "listening on HOST:PORT" line and returns the port (nullopt: it ended or never said).
  std::optional<int> WaitForPort(std::chrono::seconds limit = std::chrono::seconds(30));
  void Signal(int signal) const;
  // Waits for the process to end (killed after `limit`).
  Finished Wait(std::chrono::seconds limit = std::chrono::seconds(30));
  std::string Err() const;

 private:
  pid_t pid = -1;
  std::string outPath;
  std::string errPath;
};

}  // namespace deckstar::service::test
