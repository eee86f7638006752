#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

#include "store/Statement.h"

struct sqlite3;

namespace deckstar::service {

// One SQLite connection with its prepared statements, used by one thread at a time. Every query
// goes through Query, so all SQL is fixed text with bound parameters.
class DatabaseConnection {
 public:
  // `writeLock` is shared by the connections of one process: writers queue on it instead of on
  // SQLite's busy handler, whose sleeps would cap the write rate under contention.
  DatabaseConnection(const std::string& path, std::mutex& writeLock);
  ~DatabaseConnection();
  DatabaseConnection(const DatabaseConnection&) = delete;
  DatabaseConnection& operator=(const DatabaseConnection&) = delete;

  Statement Query(const char* sql);
  // Runs fixed statements without parameters (schema set-up, transaction control).
  void Execute(const char* sql);
  std::mutex& WriteLock() { return writeLock; }
  // Calls `watcher` after each commit, before the commit returns, with this connection and the
  // number of frames in the write-ahead log; this replaces SQLite's own checkpoint after commits,
  // so the watcher must see that one happens. A checkpoint the watcher runs on this connection
  // is what SQLite's own one does there; its failure (a reader still needs old frames) leaves
  // the commit standing.
  void WatchCommits(std::function<void(DatabaseConnection&, int)> watcher);
  // A passive checkpoint: copies what it can of the log into the file without waiting for anyone.
  // True when the whole log is in the file.
  bool CheckpointPassive();

 private:
  sqlite3* db = nullptr;
  std::mutex& writeLock;
  std::function<void(DatabaseConnection&, int)> commitWatcher;
  std::unordered_map<const char*, struct sqlite3_stmt*> statements;
};

}  // namespace deckstar::service
