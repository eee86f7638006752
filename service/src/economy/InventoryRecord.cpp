/*
 * Turns the player's inventory into JSON and back, and merges a client's version into it. The two
 * readers differ in strictness: the stored object is read leniently, so a bad value costs only
 * itself, while a client's object is refused as soon as a member has the wrong shape. Ids the
 * player does not own are no error in a client write; they are dropped without a word. Ownership
 * is judged by the record's own lists, so the record must be loaded before a client write is
 * applied.
 */
#include "economy/InventoryRecord.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/ServiceError.h"

namespace deckstar::service {

namespace {

using nlohmann::json;

const std::string ObjectField = "Objects";

bool Contains(const std::vector<std::string>& list, const std::string& id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

// Accepts a number or numeric text and drops the fraction: 12.9 reads as 12, "-3.7" as -3.
// Missing, unreadable, infinite or NaN values read as 0.
int32_t StoredWholeNumber(const json& object, const char* name) {
  auto it = object.find(name);
  if (it == object.end()) return 0;
  double value = 0;
  if (it->is_number()) {
    value = it->get<double>();
  } else if (it->is_string()) {
    try {
      value = std::stod(it->get<std::string>());
    } catch (...) {
      return 0;
    }
  } else {
    return 0;
  }
  if (!std::isfinite(value)) return 0;
  value = std::trunc(value);
  // Clamping has to come before the cast, because casting a double outside the int32 range is
  // undefined behaviour. A stored 1e12 becomes 2147483647.
  value = std::clamp(value, static_cast<double>(std::numeric_limits<int32_t>::min()),
                     static_cast<double>(std::numeric_limits<int32_t>::max()));
  return static_cast<int32_t>(value);
}

std::vector<std::string> StoredList(const json& object, const char* name) {
  std::vector<std::string> list;
  auto it = object.find(name);
  if (it == object.end() || !it->is_array()) return list;
  for (const json& item : *it) {
    if (item.is_string()) list.push_back(item.get<std::string>());
  }
  return list;
}

[[noreturn]] void BadMember(const std::string& member, const std::string& text) {
  throw ServiceError::InvalidField(ObjectField, std::string(InventoryRecord::SaveId) + "." + member + " " + text);
}

std::vector<std::string> ClientList(const json& value, const std::string& member) {
  if (!value.is_array()) BadMember(member, "must be an array of strings");
  std::vector<std::string> list;
  for (const json& item : value) {
    if (!item.is_string()) BadMember(member, "must be an array of strings");
    list.push_back(item.get<std::string>());
  }
  return list;
}

// Keeps the order of the ids and the first of any duplicates: ids b, x, b, a with a and b owned
// give b, a.
std::vector<std::string> OwnedOnly(std::vector<std::string> ids, const std::vector<std::string>& owned) {
  std::vector<std::string> kept;
  for (auto& id : ids) {
    if (Contains(owned, id) && !Contains(kept, id)) kept.push_back(std::move(id));
  }
  return kept;
}

}  // namespace

InventoryRecord InventoryRecord::Defaults(const TitleConfig& config) {
  InventoryRecord record;
  for (const auto& deck : config.DefaultDecks) record.Decks.push_back(StoredDeck{deck});
  record.OwnedCardIds = config.DefaultCardIds;
  record.OwnedShipIds = config.DefaultShipIds;
  record.SelectedShip = config.DefaultSelectedShip;
  return record;
}

// Anything but an object gives an empty record, not the title's starting inventory; that comes
// only from Defaults.
InventoryRecord InventoryRecord::FromStored(const json& object) {
  InventoryRecord record;
  if (!object.is_object()) return record;
  if (auto decks = object.find("Decks"); decks != object.end() && decks->is_array()) {
    for (const json& deck : *decks) {
      StoredDeck data;
      // A deck of the wrong type is kept as an empty deck rather than skipped, since CurrentDeck
      // is an index and the decks after it would otherwise move down by one.
      if (deck.is_object()) data.CardIds = StoredList(deck, "CardIds");
      record.Decks.push_back(std::move(data));
    }
  }
  record.CurrentDeck = StoredWholeNumber(object, "CurrentDeck");
  record.OwnedCardIds = StoredList(object, "OwnedCardIds");
  record.NewCardIds = StoredList(object, "NewCardIds");
  record.OwnedShipIds = StoredList(object, "OwnedShipIds");
  record.NewShipIds = StoredList(object, "NewShipIds");
  if (auto ship = object.find("SelectedShip"); ship != object.end() && ship->is_string()) {
    record.SelectedShip = ship->get<std::string>();
  }
  record.PendingCredits = StoredWholeNumber(object, "PendingCredits");
  record.UnopenedLootBoxes = StoredWholeNumber(object, "UnopenedLootBoxes");
  return record;
}

json InventoryRecord::ToJson() const {
  json decks = json::array();
  for (const auto& deck : Decks) decks.push_back({{"CardIds", deck.CardIds}});
  json object = {
      {"Decks", decks},
      {"CurrentDeck", CurrentDeck},
      {"OwnedCardIds", OwnedCardIds},
      {"NewCardIds", NewCardIds},
      {"OwnedShipIds", OwnedShipIds},
      {"NewShipIds", NewShipIds},
      {"PendingCredits", PendingCredits},
      {"UnopenedLootBoxes", UnopenedLootBoxes},
  };
  // Left out when no ship is selected, so that FromStored reads it back as unset rather than as an
  // empty id.
  if (SelectedShip) object["SelectedShip"] = *SelectedShip;
  return object;
}

void InventoryRecord::ApplyClientWrite(const json& client) {
  if (!client.is_object()) BadMember("", "must be a JSON object");
  if (auto decks = client.find("Decks"); decks != client.end()) {
    if (!decks->is_array()) BadMember("Decks", "must be an array of decks");
    // Collected apart from Decks, so that a bad deck late in the list throws before any stored
    // deck is replaced.
    std::vector<StoredDeck> kept;
    for (const json& deck : *decks) {
      if (!deck.is_object()) BadMember("Decks", "must hold objects with CardIds");
      StoredDeck data;
      if (auto ids = deck.find("CardIds"); ids != deck.end()) {
        // A deck may hold a card more than once, so only ownership filters it.
        for (auto& id : ClientList(*ids, "Decks.CardIds")) {
          if (OwnsCard(id)) data.CardIds.push_back(std::move(id));
        }
      }
      kept.push_back(std::move(data));
    }
    Decks = std::move(kept);
  }
  if (auto current = client.find("CurrentDeck"); current != client.end()) {
    if (!current->is_number_integer()) BadMember("CurrentDeck", "must be a whole number");
    int64_t index = current->get<int64_t>();
    // Checked against the decks as they stand after the step above, so Decks must be taken over
    // first. With three decks, 2 is kept while 3 and -1 become 0. Counting an empty list as one
    // deck lets index 0 stand there too.
    CurrentDeck = (index >= 0 && index < static_cast<int64_t>(std::max<size_t>(Decks.size(), 1)))
                      ? static_cast<int32_t>(index)
                      : 0;
  } else if (CurrentDeck < 0 || CurrentDeck >= static_cast<int32_t>(std::max<size_t>(Decks.size(), 1))) {
    // Reached when the client sends no CurrentDeck but the kept index no longer fits, such as
    // index 4 after the list was cut to two decks.
    CurrentDeck = 0;
  }
  if (auto marks = client.find("NewCardIds"); marks != client.end()) {
    NewCardIds = OwnedOnly(ClientList(*marks, "NewCardIds"), OwnedCardIds);
  }
  if (auto marks = client.find("NewShipIds"); marks != client.end()) {
    NewShipIds = OwnedOnly(ClientList(*marks, "NewShipIds"), OwnedShipIds);
  }
  if (auto ship = client.find("SelectedShip"); ship != client.end()) {
    if (!ship->is_string()) BadMember("SelectedShip", "must be a string");
    // A ship the player does not own leaves the earlier selection in place.
    if (OwnsShip(ship->get<std::string>())) SelectedShip = ship->get<std::string>();
  }
}

bool InventoryRecord::OwnsCard(const std::string& id) const { return Contains(OwnedCardIds, id); }

bool InventoryRecord::OwnsShip(const std::string& id) const { return Contains(OwnedShipIds, id); }

}  // namespace deckstar::service
