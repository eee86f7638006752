#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "store/DatabaseConnection.h"

namespace deckstar::service {

// Copies the write-ahead log into the database file on its own thread and connection. SQLite
// would otherwise run that checkpoint, with its disk syncs, inside whichever commit made the log
// long enough, and every writer queued behind that commit would wait for the copy and its disk
// syncs. Here writers wait only when the log has grown very long, for the frames added during
// one copy.
class Checkpointer {
 public:
  // Frames in the log after a commit that start a checkpoint at once; below that one runs every
  // `IntervalMilliseconds`.
  static constexpr int WakeFrames = 1000;
  static constexpr int IntervalMilliseconds = 1000;
  // Frames in the log above which a checkpoint holds this process's writers for its last part,
  // so that the log can start over even under a steady stream of commits (about 16 MB).
  static constexpr int HoldWritersFrames = 4000;
  // Frames in the log above which the committing writer copies the log itself: the thread has
  // fallen far behind (a slow disk under a fast stream of commits), and the log must not grow
  // without bound (about 32 MB). That writer first waits for a copy of the thread still under
  // way (SQLite refuses a second checkpoint meanwhile), and holds every writer of this process
  // while it waits and copies, so the log stops growing at this length.
  static constexpr int CommitCopiesFrames = 2 * HoldWritersFrames;

  explicit Checkpointer(std::unique_ptr<DatabaseConnection> connection);
  ~Checkpointer();
  Checkpointer(const Checkpointer&) = delete;
  Checkpointer& operator=(const Checkpointer&) = delete;

  // Told after each commit of any connection how many frames the log holds now (any thread,
  // from within the commit); copies the log with `committer` when it has grown too long.
  void Committed(DatabaseConnection& committer, int frames);

 private:
  void Run();

  std::unique_ptr<DatabaseConnection> connection;
  std::mutex mutex;
  // Held for each copy of the log, by the thread and by a committing writer. Taken after the
  // write lock where both are held, never before it.
  std::mutex copying;
  std::condition_variable wake;
  std::atomic<int> lastFrames{0};
  bool due = false;
  bool stopping = false;
  std::thread thread;
};

}  // namespace deckstar::service
