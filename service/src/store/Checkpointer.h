#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "store/DatabaseConnection.h"

namespace deckstar::service {

// Copies the write-ahead log into the database file on its own thread and connection. SQLite
// would otherwise run that checkpoint, with its disk syncs, inside whichever commit made the log
// long enough, and every writer queued behind that commit would wait for the whole copy. Here
// writers wait at most for the copy of the few frames added while the bulk was copied.
class Checkpointer {
 public:
  // Frames in the log after a commit that start a checkpoint at once; below that one runs every
  // `IntervalMilliseconds`.
  static constexpr int WakeFrames = 1000;
  static constexpr int IntervalMilliseconds = 1000;

  explicit Checkpointer(std::unique_ptr<DatabaseConnection> connection);
  ~Checkpointer();
  Checkpointer(const Checkpointer&) = delete;
  Checkpointer& operator=(const Checkpointer&) = delete;

  // Told after each commit of any connection how many frames the log holds now (any thread).
  void Committed(int frames);

 private:
  void Run();

  std::unique_ptr<DatabaseConnection> connection;
  std::mutex mutex;
  std::condition_variable wake;
  bool due = false;
  bool stopping = false;
  std::thread thread;
};

}  // namespace deckstar::service
