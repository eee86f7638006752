#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "store/Connection.h"

namespace deckstar {

// The service's SQLite file: creates the schema, and lends connections to request threads (one per
// thread at a time, returned to the pool when the lease ends).
class Database {
 public:
  class Lease {
   public:
    Lease(Database& owner, std::unique_ptr<Connection> connection);
    ~Lease();
    Lease(Lease&&) = default;
    Connection& operator*() { return *connection; }
    Connection* operator->() { return connection.get(); }

   private:
    Database* owner;
    std::unique_ptr<Connection> connection;
  };

  // Opens (creating when absent) the file and its schema; throws std::runtime_error when the path
  // cannot hold a database.
  explicit Database(std::string path);

  Lease Acquire();
  const std::string& Path() const { return path; }

 private:
  void Release(std::unique_ptr<Connection> connection);
  std::unique_ptr<Connection> Open() const;

  std::string path;
  std::mutex mutex;
  mutable std::mutex writeLock;
  std::vector<std::unique_ptr<Connection>> idle;
};

}  // namespace deckstar
