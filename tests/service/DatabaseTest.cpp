// The store's write-ahead log is folded back into the file off the request path.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ServiceHarness.h"
#include "store/Database.h"
#include "store/ObjectStore.h"
#include "store/PlayerStore.h"
#include "store/Transaction.h"

namespace deckstar::service::test {
namespace {

TEST(DatabaseTest, WriteAheadLogStaysShortUnderAStreamOfCommits) {
  std::string path = ServiceHarness::TempPath("checkpoint");
  constexpr int Commits = 20000;
  constexpr uintmax_t PageBytes = 4096;
  {
    Database database(path);
    std::string playerId;
    {
      auto lease = database.Acquire();
      Transaction transaction(*lease);
      playerId = PlayerStore(*lease).Create(0, 0).Id;
      transaction.Commit();
    }
    for (int i = 0; i < Commits; ++i) {
      auto lease = database.Acquire();
      Transaction transaction(*lease);
      ObjectStore(*lease).Put(playerId, "Counter", std::to_string(i));
      PlayerStore(*lease).RaiseProfileVersion(playerId);
      transaction.Commit();
    }
    // Every commit adds two pages to the log; without checkpoints it would hold them all (160 MB).
    uintmax_t log = std::filesystem::file_size(path + "-wal");
    EXPECT_LT(log, Commits * PageBytes / 2) << "log of " << log << " bytes after " << Commits << " commits";
    auto lease = database.Acquire();
    EXPECT_EQ(PlayerStore(*lease).ProfileVersion(playerId), Commits);
  }
  // Closed: the log has been folded into the file and removed.
  EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
}

}  // namespace
}  // namespace deckstar::service::test
