#include "store/Transaction.h"

namespace deckstar::service {

Transaction::Transaction(DatabaseConnection& connection) : writer(connection.WriteLock()), connection(connection) {
  connection.Execute("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
  if (!open) return;
  try {
    connection.Execute("ROLLBACK");
  } catch (...) {
    // A failed rollback leaves SQLite to roll back on the next statement; nothing more to do.
  }
}

void Transaction::Commit() {
  connection.Execute("COMMIT");
  open = false;
}

}  // namespace deckstar::service
