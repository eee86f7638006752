#include "store/Checkpointer.h"

#include <chrono>

namespace deckstar::service {

Checkpointer::Checkpointer(std::unique_ptr<DatabaseConnection> connection)
    : connection(std::move(connection)), thread([this] { Run(); }) {}

Checkpointer::~Checkpointer() {
  {
    std::lock_guard lock(mutex);
    stopping = true;
  }
  wake.notify_one();
  thread.join();
}

void Checkpointer::Committed(DatabaseConnection& committer, int frames) {
  lastFrames = frames;
  if (frames < WakeFrames) return;
  if (frames >= CommitCopiesFrames) {
    std::lock_guard copy(copying);
    committer.CheckpointPassive();
    return;
  }
  {
    std::lock_guard lock(mutex);
    due = true;
  }
  wake.notify_one();
}

void Checkpointer::Run() {
  try {
    // A connection knows the file is in WAL mode only once it has read it.
    connection->Execute("PRAGMA journal_mode=WAL");
  } catch (...) {
  }
  std::unique_lock lock(mutex);
  while (!stopping) {
    wake.wait_for(lock, std::chrono::milliseconds(IntervalMilliseconds), [this] { return due || stopping; });
    if (stopping) break;
    due = false;
    lock.unlock();
    // Copied while writers go on. A writer starts the log over only when the log was wholly
    // copied as its transaction began: after any pause in the writes, but never under a steady
    // stream of commits. Once the log is that long, the frames added during the copy are copied
    // with this process's writers held, and the next writer starts the log over. A checkpoint
    // that cannot finish (a reader still needs old frames) is tried again next time.
    {
      std::lock_guard copy(copying);
      connection->CheckpointPassive();
    }
    if (lastFrames.load() >= HoldWritersFrames) {
      std::lock_guard writers(connection->WriteLock());
      std::lock_guard copy(copying);
      connection->CheckpointPassive();
    }
    lock.lock();
  }
}

}  // namespace deckstar::service
