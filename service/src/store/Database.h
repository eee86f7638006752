#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "store/Checkpointer.h"
#include "store/DatabaseConnection.h"

namespace deckstar::service {

// The service's SQLite file: creates the schema, lends connections to request threads (one per
// thread at a time, returned to the pool when the lease ends) and keeps the write-ahead log short
// off the request path (see Checkpointer).
class Database {
 public:
  class Lease {
   public:
    Lease(Database& owner, std::unique_ptr<DatabaseConnection> connection);
    ~Lease();
    Lease(Lease&&) = default;
    DatabaseConnection& operator*() { return *connection; }
    DatabaseConnection* operator->() { return connection.get(); }

   private:
    Database* owner;
    std::unique_ptr<DatabaseConnection> connection;
  };

  // Opens (creating when absent) the file and its schema; throws std::runtime_error when the path
  // cannot hold a database.
  explicit Database(std::string path);

  Lease Acquire();
  const std::string& Path() const { return path; }

 private:
  void Release(std::unique_ptr<DatabaseConnection> connection);
  std::unique_ptr<DatabaseConnection> Open() const;

  std::string path;
  std::mutex mutex;
  mutable std::mutex writeLock;
  // Declared before the connections, so that it outlives them and its own connection, closing
  // last, folds the log into the file.
  std::unique_ptr<Checkpointer> checkpointer;
  std::vector<std::unique_ptr<DatabaseConnection>> idle;
};

}  // namespace deckstar::service
