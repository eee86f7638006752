/*
 * Reads a title configuration from built-in text, a string or a file, and refuses it with Invalid
 * at the first broken rule. All three ways end in FromJson, which fills a local object and returns
 * it only when every check has passed, so no half-read configuration gets out. Error messages name
 * the place by a path such as $.Defaults.Decks[0]. ToJson writes the same shape back.
 */
#include "core/TitleConfig.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <set>
#include <sstream>

#include "core/BuiltinTitleConfig.h"

namespace deckstar::service {

namespace {

using nlohmann::json;

// Returns a reference into `object`, which must therefore outlive it. Only absence is checked
// here; a member holding null is returned, and the caller's type check refuses it.
const json& Member(const json& object, const std::string& name, const std::string& where) {
  auto it = object.find(name);
  if (it == object.end()) throw TitleConfig::Invalid(where + "." + name + " is missing");
  return *it;
}

// Keeps the order of the array; the set serves only to spot duplicates. An empty array is
// accepted.
std::vector<std::string> IdList(const json& value, const std::string& where) {
  if (!value.is_array()) throw TitleConfig::Invalid(where + " must be an array of strings");
  std::vector<std::string> ids;
  std::set<std::string> seen;
  for (const json& item : value) {
    if (!item.is_string() || item.get<std::string>().empty()) {
      throw TitleConfig::Invalid(where + " must hold non-empty strings");
    }
    if (!seen.insert(item.get<std::string>()).second) {
      throw TitleConfig::Invalid(where + " names " + item.get<std::string>() + " twice");
    }
    ids.push_back(item.get<std::string>());
  }
  return ids;
}

// Accepts spaces around the number and one leading '+', which from_chars does not skip itself: "
// +250 " gives 250. Note that `out` may be changed even when the result is false.
bool ParsePrice(const std::string& text, int32_t& out) {
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  while (begin < end && *begin == ' ') ++begin;
  while (end > begin && end[-1] == ' ') --end;
  if (begin < end && *begin == '+') ++begin;
  auto [ptr, ec] = std::from_chars(begin, end, out);
  // Requiring ptr == end refuses "12.5" and "12x", which stop early. Empty text and 2147483648,
  // one above the int32_t range, fail through ec, and "-1" parses but is negative.
  return ec == std::errc() && ptr == end && out >= 0;
}

// An empty `items` passes, so defaults may own no cards.
void RequireSubset(const std::vector<std::string>& items, const std::vector<std::string>& of,
                   const std::string& where, const std::string& what) {
  for (const auto& id : items) {
    if (std::find(of.begin(), of.end(), id) == of.end()) {
      throw TitleConfig::Invalid(where + " names " + id + ", which is not one of " + what);
    }
  }
}

}  // namespace

TitleConfig TitleConfig::Builtin() { return FromJsonText(BuiltinTitleConfigText()); }

TitleConfig TitleConfig::FromJsonText(const std::string& text) {
  // The false turns off parse exceptions; bad text gives a discarded value, reported as Invalid
  // like other faults.
  json parsed = json::parse(text, nullptr, false);
  if (parsed.is_discarded()) throw Invalid("the title configuration is not valid JSON");
  return FromJson(parsed);
}

TitleConfig TitleConfig::FromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Invalid("cannot read the title configuration " + path);
  std::stringstream text;
  text << in.rdbuf();
  try {
    return FromJsonText(text.str());
  } catch (const Invalid& e) {
    // Adds the file's path, which FromJsonText does not know, to the message.
    throw Invalid(path + ": " + e.what());
  }
}

TitleConfig TitleConfig::FromJson(const json& root) {
  if (!root.is_object()) throw Invalid("the title configuration must be a JSON object");
  TitleConfig config;

  const json& titleId = Member(root, "TitleId", "$");
  if (!titleId.is_string() || titleId.get<std::string>().empty()) {
    throw Invalid("$.TitleId must be a non-empty string");
  }
  config.TitleId = titleId.get<std::string>();

  const json& titleData = Member(root, "TitleData", "$");
  if (!titleData.is_object()) throw Invalid("$.TitleData must be an object of strings");
  for (const auto& [key, value] : titleData.items()) {
    if (!value.is_string()) throw Invalid("$.TitleData." + key + " must be a string");
    config.TitleData[key] = value.get<std::string>();
  }
  // Prices stay stored as strings but are parsed once here, so a bad one stops loading instead of
  // surfacing at a purchase. Other keys are kept without a price check.
  for (const char* key : {AbilityUnlockCostKey, InitialShipUnlockCostKey, LootBoxCostKey, ShipVariantCostKey}) {
    auto it = config.TitleData.find(key);
    int32_t price = 0;
    if (it == config.TitleData.end() || !ParsePrice(it->second, price)) {
      throw Invalid(std::string("$.TitleData.") + key + " must be a whole number of credits, 0 or more");
    }
  }

  // The full lists come first because the defaults below are checked against them.
  config.Cards = IdList(Member(root, "Cards", "$"), "$.Cards");
  config.Ships = IdList(Member(root, "Ships", "$"), "$.Ships");

  const json& defaults = Member(root, "Defaults", "$");
  if (!defaults.is_object()) throw Invalid("$.Defaults must be an object");
  const json& credits = Member(defaults, "StartingCredits", "$.Defaults");
  // Reading as 64 bits lets the range be tested before narrowing. An unsigned value too large for
  // int64_t turns negative and is refused as well; 500.0 is refused because it is not an integer
  // type.
  if (!credits.is_number_integer() || credits.get<int64_t>() < 0 || credits.get<int64_t>() > INT32_MAX) {
    throw Invalid("$.Defaults.StartingCredits must be a whole number, 0 or more");
  }
  config.StartingCredits = credits.get<int32_t>();
  config.DefaultCardIds = IdList(Member(defaults, "OwnedCardIds", "$.Defaults"), "$.Defaults.OwnedCardIds");
  RequireSubset(config.DefaultCardIds, config.Cards, "$.Defaults.OwnedCardIds", "$.Cards");
  const json& decks = Member(defaults, "Decks", "$.Defaults");
  if (!decks.is_array()) throw Invalid("$.Defaults.Decks must be an array");
  for (size_t i = 0; i < decks.size(); ++i) {
    std::string where = "$.Defaults.Decks[" + std::to_string(i) + "]";
    if (!decks[i].is_object()) throw Invalid(where + " must be an object");
    const json& cardIds = Member(decks[i], "CardIds", where);
    std::vector<std::string> deck;
    if (!cardIds.is_array()) throw Invalid(where + ".CardIds must be an array of strings");
    // IdList is not used here, so a deck may hold the same card twice.
    for (const json& id : cardIds) {
      if (!id.is_string()) throw Invalid(where + ".CardIds must be an array of strings");
      deck.push_back(id.get<std::string>());
    }
    // Decks are checked against the owned cards, not all cards: a card in $.Cards that is not
    // owned by default is refused.
    RequireSubset(deck, config.DefaultCardIds, where + ".CardIds", "$.Defaults.OwnedCardIds");
    config.DefaultDecks.push_back(std::move(deck));
  }
  config.DefaultShipIds = IdList(Member(defaults, "OwnedShipIds", "$.Defaults"), "$.Defaults.OwnedShipIds");
  RequireSubset(config.DefaultShipIds, config.Ships, "$.Defaults.OwnedShipIds", "$.Ships");
  const json& selected = Member(defaults, "SelectedShip", "$.Defaults");
  if (!selected.is_string()) throw Invalid("$.Defaults.SelectedShip must be a string");
  config.DefaultSelectedShip = selected.get<std::string>();
  // The braces make a one-element list. IdList admits no empty ids, so an empty selected ship is
  // refused here too.
  RequireSubset({config.DefaultSelectedShip}, config.DefaultShipIds, "$.Defaults.SelectedShip",
                "$.Defaults.OwnedShipIds");
  return config;
}

nlohmann::json TitleConfig::ToJson() const {
  // Starting from json::array() makes an empty deck list come out as [] and not null, which
  // FromJson would refuse.
  json decks = json::array();
  for (const auto& deck : DefaultDecks) decks.push_back({{"CardIds", deck}});
  return {
      {"TitleId", TitleId},
      {"TitleData", TitleData},
      {"Cards", Cards},
      {"Ships", Ships},
      {"Defaults",
       {{"StartingCredits", StartingCredits},
        {"OwnedCardIds", DefaultCardIds},
        {"Decks", decks},
        {"OwnedShipIds", DefaultShipIds},
        {"SelectedShip", DefaultSelectedShip}}},
  };
}

// Parses the stored string on each call. The four keys checked while loading succeed unless
// TitleData was changed since; another key throws when it is absent or not a price.
int32_t TitleConfig::Price(const std::string& key) const {
  auto it = TitleData.find(key);
  int32_t price = 0;
  if (it == TitleData.end() || !ParsePrice(it->second, price)) {
    throw Invalid("the title data has no usable " + key);
  }
  return price;
}

// Matching is exact, including case.
bool TitleConfig::IsCard(const std::string& id) const {
  return std::find(Cards.begin(), Cards.end(), id) != Cards.end();
}

bool TitleConfig::IsShip(const std::string& id) const {
  return std::find(Ships.begin(), Ships.end(), id) != Ships.end();
}

}  // namespace deckstar::service
