/*
 * Runs the service program as a child process and follows it through its exit status and two
 * output files. Construction starts the child, polling the error file finds the port it listens
 * on, and waiting collects the exit code and the text. The methods share pid, where -1 means that
 * no child is left to signal or wait for, so whichever call reaps the child must reset it. The
 * files last as long as the object, so a Finished holds copies of their text.
 */
#include "ServiceProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace deckstar::service::test {

namespace {

// Reads the file afresh on each call, so a poll sees what the child has written since the last
// one. A file that cannot be opened gives an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Both streams draw on one counter, so a process gets names such as process-812-0.out and
// process-812-1.err.
std::string OutputPath(const char* stream) {
  static std::atomic<int> counter{0};
  auto dir = std::filesystem::temp_directory_path() / "deckstar-service-tests";
  std::filesystem::create_directories(dir);
  return (dir / ("process-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "." + stream)).string();
}

}  // namespace

std::string ServiceProcess::ProgramPath() { return std::string(DECKSTAR_BINARY_DIR) + "/apps/deckstar-service"; }

ServiceProcess::Finished ServiceProcess::Run(const std::vector<std::string>& args, std::chrono::seconds limit) {
  ServiceProcess process(args);
  return process.Wait(limit);
}

ServiceProcess::ServiceProcess(const std::vector<std::string>& args)
    : outPath(OutputPath("out")), errPath(OutputPath("err")) {
  std::string program = ProgramPath();
  if (access(program.c_str(), X_OK) != 0) throw std::runtime_error(program + " is not built");
  std::vector<std::string> all{program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of `all`, so that vector must be complete before this loop
  // and stay unchanged until the spawn.
  for (auto& arg : all) argv.push_back(arg.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  // These actions take effect in the child only. With files instead of pipes, the child cannot
  // block on a full pipe while the test is not reading.
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // The child must not inherit signals blocked or ignored by the test program.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // The mask and the default set are ignored unless their flags are set here.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  int rc = posix_spawn(&pid, program.c_str(), &files, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&files);
  if (rc != 0) throw std::runtime_error("cannot start " + program);
}

ServiceProcess::~ServiceProcess() {
  // A child that nobody has waited for is killed and reaped, so it neither outlives the test nor
  // stays behind as a zombie.
  if (pid > 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  std::filesystem::remove(outPath);
  std::filesystem::remove(errPath);
}

std::optional<int> ServiceProcess::WaitForPort(std::chrono::seconds limit) {
  static const std::regex listening("listening on [^ \\n]*:([0-9]+)\\n");
  auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    std::smatch match;
    std::string err = ReadAll(errPath);
    if (std::regex_search(err, match, listening)) return std::stoi(match[1]);
    if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == pid) {
      // The id has been reaped and the system may give it to another process, so later calls must
      // not use it.
      pid = -1;
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return std::nullopt;
}

void ServiceProcess::Signal(int signal) const {
  // The check matters because kill with -1 would signal every process the user may signal.
  if (pid > 0) kill(pid, signal);
}

ServiceProcess::Finished ServiceProcess::Wait(std::chrono::seconds limit) {
  Finished finished;
  auto until = std::chrono::steady_clock::now() + limit;
  while (pid > 0) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      pid = -1;
      if (WIFEXITED(status)) finished.ExitCode = WEXITSTATUS(status);
      break;
    }
    if (std::chrono::steady_clock::now() > until) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      pid = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Read after the loop, when the child has ended, so the text is complete.
  finished.Out = ReadAll(outPath);
  finished.Err = ReadAll(errPath);
  return finished;
}

std::string ServiceProcess::Err() const { return ReadAll(errPath); }

}  // namespace deckstar::service::test
