#pragma once

#include <mutex>

#include "store/Connection.h"

namespace deckstar {

// A write transaction taken up front (BEGIN IMMEDIATE), so concurrent writers queue on the busy
// timeout instead of failing halfway; rolled back unless committed.
class Transaction {
 public:
  explicit Transaction(Connection& connection);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void Commit();

 private:
  std::unique_lock<std::mutex> writer;
  Connection& connection;
  bool open = true;
};

}  // namespace deckstar
