/*
 * Reads the named fields from the request body, then leases a connection and works on the player's
 * row through PlayerStore. The logins end in the shared LoginResponder, which writes its sessions
 * on the same connection, so each login commits only after the answer has been built. Password
 * work sits between two leases: look up or check, release, hash, then lease again and re-read
 * before writing. Operations that receive a Caller take the player id from it and not from the
 * body. Refusals leave as ServiceError exceptions.
 */
#include "api/AccountOperations.h"

#include "auth/FieldRules.h"
#include "auth/PasswordHasher.h"
#include "core/ServiceError.h"
#include "core/Timestamp.h"
#include "store/PlayerStore.h"
#include "store/Transaction.h"

namespace deckstar::service {

namespace {

using nlohmann::json;

// A size of 128 passes and 129 is refused. The error text at the check repeats the number
// literally, so change both together.
constexpr size_t MaxDeviceIdLength = 128;

}  // namespace

json AccountOperations::LoginWithAndroidDeviceID(const RequestBody& request) const {
  std::string deviceId = request.String("AndroidDeviceId");
  if (deviceId.empty() || deviceId.size() > MaxDeviceIdLength) {
    throw ServiceError::InvalidField("AndroidDeviceId", "AndroidDeviceId must be 1 to 128 characters.");
  }
  // The values are not used; these two calls refuse a request in which either field is present but
  // is not a string.
  request.OptionalString("AndroidDevice");
  request.OptionalString("OS");
  bool create = request.Bool("CreateAccount", false);

  auto lease = context.Store.Acquire();
  Transaction transaction(*lease);
  PlayerStore players(*lease);
  // Lookup, creation and linking share one transaction, so a new player is not committed without
  // the device link by which later logins find it.
  auto player = players.FindByDevice(deviceId);
  bool newlyCreated = false;
  if (!player) {
    if (!create) throw ServiceError(ErrorCode::AccountNotFound, "User not found");
    player = players.Create(context.Config.StartingCredits, Timestamp::NowSeconds());
    players.LinkDevice(deviceId, player->Id);
    newlyCreated = true;
  }
  // Respond still has InfoRequestParameters to validate and can throw after the player was
  // created. Because the commit follows it, such a request ends before the new account is
  // committed.
  json data = responder.Respond(*lease, *player, newlyCreated, request);
  transaction.Commit();
  return data;
}

json AccountOperations::LoginWithPlayFab(const RequestBody& request) const {
  std::string username = request.String("Username");
  std::string password = request.String("Password");
  std::optional<PlayerRow> player;
  {
    // The inner scope returns the lease before the password check, while the row found stays
    // available outside it.
    auto lease = context.Store.Acquire();
    player = PlayerStore(*lease).FindByUsername(username);
  }
  if (!player) throw ServiceError(ErrorCode::AccountNotFound, "User not found");
  // The slow hash runs outside any transaction, so it never holds the write lock.
  if (!player->PasswordHash || !PasswordHasher::Verify(*player->PasswordHash, password)) {
    throw ServiceError(ErrorCode::InvalidUsernameOrPassword, "Invalid username or password");
  }
  return LoginExisting(player->Id, request);
}

json AccountOperations::LoginWithEmailAddress(const RequestBody& request) const {
  std::string email = request.String("Email");
  std::string password = request.String("Password");
  std::optional<PlayerRow> player;
  {
    auto lease = context.Store.Acquire();
    player = PlayerStore(*lease).FindByEmail(email);
  }
  if (!player) throw ServiceError(ErrorCode::AccountNotFound, "User not found");
  // A player without a password hash gets the same answer as a wrong password. The null test has
  // to come first because Verify receives the dereferenced hash.
  if (!player->PasswordHash || !PasswordHasher::Verify(*player->PasswordHash, password)) {
    throw ServiceError(ErrorCode::InvalidEmailOrPassword, "Invalid email address or password");
  }
  return LoginExisting(player->Id, request);
}

json AccountOperations::LoginExisting(const std::string& playerId, const RequestBody& request) const {
  auto lease = context.Store.Acquire();
  Transaction transaction(*lease);
  // Reads the row again because the one used for the password check came from an earlier lease.
  // The answer then reflects the row as it is inside this transaction, and a player gone in the
  // meantime is reported as not found.
  auto player = PlayerStore(*lease).FindById(playerId);
  if (!player) throw ServiceError(ErrorCode::AccountNotFound, "User not found");
  json data = responder.Respond(*lease, *player, false, request);
  transaction.Commit();
  return data;
}

json AccountOperations::AddUsernamePassword(const Caller& caller, const RequestBody& request) const {
  std::string username = request.String("Username");
  std::string email = request.String("Email");
  std::string password = request.String("Password");
  FieldRules::CheckUsername("Username", username);
  FieldRules::CheckEmail("Email", email);
  FieldRules::CheckPassword("Password", password);

  // Checked before hashing so refusals stay cheap, and again under the write lock.
  auto refuseUnavailable = [&](PlayerStore& players) {
    // The caller's own row is tested first, so repeating a request that already succeeded reports
    // AccountAlreadyLinked and not that the name is taken.
    auto self = players.FindById(caller.PlayerId);
    if (!self) throw ServiceError(ErrorCode::AccountNotFound, "User not found");
    if (self->Username || self->PasswordHash) {
      throw ServiceError(ErrorCode::AccountAlreadyLinked, "This account already has a user name and password");
    }
    if (players.FindByUsername(username)) throw ServiceError(ErrorCode::UsernameNotAvailable, "Username not available");
    if (players.FindByEmail(email)) {
      throw ServiceError(ErrorCode::EmailAddressNotAvailable, "Email address not available");
    }
  };
  {
    auto lease = context.Store.Acquire();
    PlayerStore players(*lease);
    refuseUnavailable(players);
  }
  std::string hash = PasswordHasher::Hash(password);
  auto lease = context.Store.Acquire();
  Transaction transaction(*lease);
  PlayerStore players(*lease);
  // Two callers asking for the same free name can both pass the first check while neither has
  // written. Whoever enters the transaction second finds the name here and is refused before
  // SetCredentials.
  refuseUnavailable(players);
  players.SetCredentials(caller.PlayerId, username, email, hash);
  transaction.Commit();
  return {{"Username", username}};
}

json AccountOperations::UpdateUserTitleDisplayName(const Caller& caller, const RequestBody& request) const {
  std::string name = request.String("DisplayName");
  FieldRules::CheckDisplayName("DisplayName", name);
  auto lease = context.Store.Acquire();
  PlayerStore(*lease).SetDisplayName(caller.PlayerId, name);
  return {{"DisplayName", name}};
}

json AccountOperations::AddOrUpdateContactEmail(const Caller& caller, const RequestBody& request) const {
  std::string email = request.String("EmailAddress");
  FieldRules::CheckEmail("EmailAddress", email);
  auto lease = context.Store.Acquire();
  // The contact address is separate from the login address set by AddUsernamePassword, so
  // LoginWithEmailAddress is not affected by it, and no check for use by another player is made
  // here.
  PlayerStore(*lease).SetContactEmail(caller.PlayerId, email);
  return json::object();
}

json AccountOperations::GetUserInventory(const Caller& caller, const RequestBody&) const {
  auto lease = context.Store.Acquire();
  // The balance is the one stored value in this answer; the item list and recharge times are
  // constant and empty, and the request body is ignored.
  int64_t credits = PlayerStore(*lease).Credits(caller.PlayerId);
  return {{"Inventory", json::array()},
          {"VirtualCurrency", {{"CR", credits}}},
          {"VirtualCurrencyRechargeTimes", json::object()}};
}

}  // namespace deckstar::service
