#pragma once

#include <mutex>

#include "store/DatabaseConnection.h"

namespace deckstar::service {

// A write transaction taken up front (BEGIN IMMEDIATE), so concurrent writers queue on the busy
// timeout instead of failing halfway; rolled back unless committed.
class Transaction {
 public:
  explicit Transaction(DatabaseConnection& connection);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void Commit();

 private:
  std::unique_lock<std::mutex> writer;
  DatabaseConnection& connection;
  bool open = true;
};

}  // namespace deckstar::service
