// Several clients at once on one player, and a restart on the same database.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "ServiceHarness.h"

namespace deckstar::service::test {
namespace {

// Loads one service from eight client threads at once and checks that credits are neither lost nor
// spent twice, then checks that accounts, objects and tickets outlive a restart. The load tests
// hand a lambda to OnThreads, which gives each thread its own connection; requests then go through
// Call, and Succeeded judges the reply. The threads share one player and a few atomic counters.
// Totals are compared after OnThreads has joined its threads, so no request is still under way
// when balance and inventory are read.
ServiceOptions EightWorkers() {
  ServiceOptions options;
  options.WorkerThreads = 8;
  return options;
}

// Runs `body(client)` on `threads` threads, each with its own keep-alive connection.
template <typename Body>
void OnThreads(const ServiceHarness& service, int threads, Body body) {
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    // Both captures are references, and all threads call the same `body` object at once. That
    // works because the joins below come before this function returns, and because the bodies
    // change shared state through atomics.
    workers.emplace_back([&service, &body] {
      httplib::Client client("127.0.0.1", service.Port());
      client.set_keep_alive(true);
      client.set_tcp_nodelay(true);
      client.set_read_timeout(30, 0);
      body(client);
    });
  }
  for (auto& worker : workers) worker.join();
}

// Yields a null value when no HTTP answer came, and a discarded value when the answer is not JSON,
// since parsing is told not to throw. An exception leaving a client thread would end the whole
// test program; this way Succeeded simply counts a failure.
json Call(httplib::Client& client, const TestPlayer& player, const std::string& function, const json& parameter) {
  json body = {{"FunctionName", function}, {"FunctionParameter", parameter}};
  auto result = client.Post("/Client/ExecuteCloudScript", {{"X-Authorization", player.Ticket}}, body.dump(),
                            "application/json");
  if (!result) return json();
  return json::parse(result->body, nullptr, false);
}

// A call can fail at three levels: the envelope code, a script `Error` in the data, or a
// lower-case `error` inside the function's result, which is how a refused unlock arrives. The code
// is tested first because indexing a const json needs the key to be there.
bool Succeeded(const json& reply) {
  return reply.is_object() && reply.value("code", 0) == 200 && !reply["data"].contains("Error") &&
         !reply["data"]["FunctionResult"].contains("error");
}

TEST(ConcurrencyTest, ConcurrentAwardsAndClaimsLoseNoCredit) {
  ServiceHarness service(EightWorkers());
  TestPlayer player = service.LoginDevice("device-concurrent");
  constexpr int Threads = 8;
  constexpr int Rounds = 40;
  std::atomic<int> awarded{0};
  std::atomic<int> failures{0};
  OnThreads(service, Threads, [&](httplib::Client& client) {
    for (int i = 0; i < Rounds; ++i) {
      json reply = Call(client, player, "awardCredits", {{"Entity", player.EntityKey()}, {"NumCredits", 7}});
      // Counting just the confirmed awards keeps the final sum comparable even if some call fails.
      Succeeded(reply) ? awarded += 7 : ++failures;
      // Claims run at i = 0, 5, ... 35, so 8 per thread and 64 in total, mixed in among the other
      // threads' awards.
      if (i % 5 == 0 && !Succeeded(Call(client, player, "claimCredits", {{"Entity", player.EntityKey()}}))) ++failures;
    }
  });
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(awarded, Threads * Rounds * 7);
  int64_t pending = service.Inventory(player)["PendingCredits"].get<int64_t>();
  // How much a claim sweeps up depends on timing, so neither figure is fixed alone. Their sum is:
  // 500 at the start plus 8 * 40 * 7 = 2240 gives 2740.
  EXPECT_EQ(service.Balance(player) + pending, 500 + awarded.load());
}

TEST(ConcurrencyTest, ConcurrentSpendingNeverSpendsTheSameCreditsTwice) {
  ServiceHarness service(EightWorkers());
  TestPlayer player = service.LoginDevice("device-spender");
  // 500 credits, a card costs 250: two unlocks at most, and the same card only once.
  std::atomic<int> unlocked{0};
  std::atomic<int> sameCard{0};
  const std::vector<std::string> cards = {"HomingTripleShot", "IncreaseBulletSize", "SpawnTurret"};
  std::atomic<int> next{0};
  OnThreads(service, 8, [&](httplib::Client& client) {
    // Each client draws its own number from 0 to 7. Modulo 3 this spreads them over the three
    // cards, so several clients also compete for the same second card.
    int mine = next++;
    // Each client asks for the shared card before its other one, so the first unlock to be handled
    // must be for CounterMeasures. That fixes the outcome at one shared card plus one other,
    // instead of two of the others.
    json same = Call(client, player, "unlockAbility", {{"Entity", player.EntityKey()}, {"AbilityId", "CounterMeasures"}});
    if (Succeeded(same)) ++sameCard;
    json other = Call(client, player, "unlockAbility",
                      {{"Entity", player.EntityKey()}, {"AbilityId", cards[static_cast<size_t>(mine) % cards.size()]}});
    if (Succeeded(other)) ++unlocked;
  });
  EXPECT_EQ(sameCard, 1);
  EXPECT_EQ(unlocked, 1);
  EXPECT_EQ(service.Balance(player), 0);
  // The six cards a new player starts with, plus the two bought.
  EXPECT_EQ(service.Inventory(player)["OwnedCardIds"].size(), 8u);
}

TEST(PersistenceTest, RestartOnTheSameDatabaseKeepsAccountsAndData) {
  ServiceHarness service;
  TestPlayer player = service.LoginDevice("device-persist");
  ASSERT_TRUE(service.Post("/Client/AddUsernamePassword",
                           {{"Username", "Keeper"}, {"Email", "keeper@example.com"}, {"Password", "secret-pw"}},
                           player.Ticket)
                  .Ok());
  service.Function(player, "awardCredits", {{"Entity", player.EntityKey()}, {"NumCredits", 123}});
  service.Function(player, "unlockAbility", {{"Entity", player.EntityKey()}, {"AbilityId", "Missile"}});
  ASSERT_TRUE(service.SetObjects(player, player.EntityKey(), {{{"ObjectName", "Notes"}, {"DataObject", {1, 2}}}}).Ok());
  // Taken before the restart as the yardstick for the comparisons after it.
  json inventory = service.Inventory(player);
  int64_t balance = service.Balance(player);
  int oldPort = service.Port();

  service.Restart();
  EXPECT_TRUE(service.Server().IsRunning());
  (void)oldPort;
  Reply login = service.Post("/Client/LoginWithPlayFab",
                             {{"TitleId", "DECK1"}, {"Username", "Keeper"}, {"Password", "secret-pw"}});
  ASSERT_TRUE(login.Ok()) << login.Body.dump();
  EXPECT_EQ(login.Data()["PlayFabId"], player.PlayFabId);
  // The device login and the new username login must both lead to the one account.
  EXPECT_EQ(service.LoginDevice("device-persist").PlayFabId, player.PlayFabId);
  // The tickets given out before the restart are still good until they expire.
  EXPECT_EQ(service.Balance(player), balance);
  EXPECT_EQ(service.Inventory(player), inventory);
  EXPECT_EQ(service.GetObjects(player, player.EntityKey()).Data()["Objects"]["Notes"]["DataObject"], json({1, 2}));
  // Guards the comparison above: two equal but empty inventories would pass it, while the
  // unclaimed 123 credits show that there was data to keep.
  EXPECT_EQ(inventory["PendingCredits"], 123);
}

TEST(PersistenceTest, UnusableDatabasePathIsAClearError) {
  ServiceOptions options;
  options.DatabasePath = "/nonexistent-folder/deckstar/service.sqlite";
  try {
    // The constructor itself has to throw, as Start is not called here. The message must name the
    // path, so that whoever runs the service can see which setting is at fault.
    ServiceServer server(options);
    FAIL() << "a database in a missing folder was accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent-folder/deckstar/service.sqlite"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace deckstar::service::test
