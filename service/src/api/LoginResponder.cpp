/*
 * Turns an established player into a login answer. Respond clears expired sessions, issues two
 * tokens with a common expiry, stamps the login time and then assembles the JSON, leaving the
 * commit to its caller. InfoPayload adds the optional sections, working from the player row and
 * the title configuration without further database reads. The row passed in is a snapshot from
 * before these writes, and the answer relies on that for the previous login time.
 */
#include "api/LoginResponder.h"

#include "core/Timestamp.h"
#include "store/SessionStore.h"

namespace deckstar::service {

namespace {

using nlohmann::json;

const char* const EntityType = "title_player_account";

}  // namespace

// GetObjects also builds its entity from this key and removes TypeString, so a change to the keys
// here shows in both answers.
json LoginResponder::EntityKey(const std::string& entityId) {
  return {{"Id", entityId}, {"Type", EntityType}, {"TypeString", EntityType}};
}

json LoginResponder::Respond(DatabaseConnection& connection, const PlayerRow& player, bool newlyCreated,
                             const RequestBody& request) const {
  int64_t now = Timestamp::NowSeconds();
  // One clock reading serves the expiry, the clean-up and the login stamp. With now at 1000 and a
  // lifetime of 3600, both tokens expire at 4600.
  int64_t expires = now + context.Options.SessionLifetimeSeconds;
  SessionStore sessions(connection);
  sessions.DropExpired(now);
  std::string ticket = sessions.Issue(SessionStore::Kind::SessionTicket, player.Id, expires);
  std::string entityToken = sessions.Issue(SessionStore::Kind::EntityToken, player.Id, expires);
  // Updates the stored row only; the player argument keeps its old LastLogin, which is what the
  // answer reports below. A row without an earlier login falls back to the current time.
  PlayerStore(connection).SetLastLogin(player.Id, now);

  json data = {
      {"PlayFabId", player.Id},
      {"SessionTicket", ticket},
      {"NewlyCreated", newlyCreated},
      {"LastLoginTime", Timestamp::Iso8601(player.LastLogin.value_or(now))},
      {"EntityToken",
       {{"Entity", EntityKey(player.EntityId)},
        {"EntityToken", entityToken},
        {"TokenExpiration", Timestamp::Iso8601(expires)}}},
      {"SettingsForUser", {{"NeedsAttribution", false}, {"GatherDeviceInfo", false}, {"GatherFocusInfo", false}}},
  };
  data["InfoResultPayload"] = InfoPayload(player, newlyCreated, request);
  return data;
}

json LoginResponder::InfoPayload(const PlayerRow& player, bool newlyCreated, const RequestBody& request) const {
  json payload = json::object();
  // A missing or null InfoRequestParameters gives an empty object, so InfoResultPayload is present
  // in the answer either way.
  if (!request.Has("InfoRequestParameters")) return payload;
  RequestBody info = request.Object("InfoRequestParameters");

  if (info.Bool("GetUserAccountInfo", false)) {
    json titleInfo = {{"Created", Timestamp::Iso8601(player.Created)},
                      {"TitlePlayerAccount", {{"Id", player.EntityId}, {"Type", EntityType}}},
                      {"isBanned", false}};
    if (player.DisplayName) titleInfo["DisplayName"] = *player.DisplayName;
    json account = {{"PlayFabId", player.Id}, {"Created", Timestamp::Iso8601(player.Created)}, {"TitleInfo", titleInfo}};
    // PrivateInfo is created even when there is no login address, so a client finds an empty
    // object there. Unset names, by contrast, leave their keys out.
    account["PrivateInfo"] = json::object();
    if (player.Email) account["PrivateInfo"]["Email"] = *player.Email;
    if (player.Username) account["Username"] = *player.Username;
    payload["AccountInfo"] = account;
  }
  // A player made by this very login has no profile yet.
  if (info.Bool("GetPlayerProfile", false) && !newlyCreated) {
    json profile = {{"PlayerId", player.Id}, {"TitleId", context.Config.TitleId}};
    if (player.DisplayName) profile["DisplayName"] = *player.DisplayName;
    bool showContacts = false;
    if (info.Has("ProfileConstraints")) {
      showContacts = info.Object("ProfileConstraints").Bool("ShowContactEmailAddresses", false);
    }
    if (showContacts) {
      // When contacts are asked for and none is set, the answer carries an empty array; when they
      // are not asked for, the key is absent.
      json contacts = json::array();
      if (player.ContactEmail) {
        contacts.push_back({{"EmailAddress", *player.ContactEmail}, {"Name", "email_0"}, {"VerificationStatus", "Unverified"}});
      }
      profile["ContactEmailAddresses"] = contacts;
    }
    payload["PlayerProfile"] = profile;
  }
  if (info.Bool("GetTitleData", false)) payload["TitleData"] = context.Config.TitleData;
  // The balance comes from the row handed in, so it is the value read when the player was found or
  // created.
  if (info.Bool("GetUserVirtualCurrency", false)) payload["UserVirtualCurrency"] = {{"CR", player.Credits}};
  if (info.Bool("GetUserInventory", false)) payload["UserInventory"] = json::array();
  if (info.Bool("GetUserData", false)) payload["UserData"] = json::object();
  if (info.Bool("GetUserReadOnlyData", false)) payload["UserReadOnlyData"] = json::object();
  return payload;
}

}  // namespace deckstar::service
