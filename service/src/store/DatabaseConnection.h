#pragma once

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

 private:
  sqlite3* db = nullptr;
  std::mutex& writeLock;
  std::unordered_map<const char*, struct sqlite3_stmt*> statements;
};

}  // namespace deckstar::service
