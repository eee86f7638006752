/*
 * Converts the player record between JSON and InventoryData. Reading goes member by member through
 * small helpers that turn a missing or unusable value into a default, so one bad member does not
 * cost the others. Writing puts out the full record in one fixed shape, which FromJson can read
 * back.
 */
#include "backend/InventoryData.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/util/Log.h"

namespace deckstar {

namespace {

// Cuts toward zero, so 3.9 gives 3 and -3.9 gives -3; NaN and infinity give 0.
int32_t Truncate(double value) {
    if (!std::isfinite(value)) return 0;
    value = std::trunc(value);
    // The limits are tested before the cast, because casting a double outside the int32_t range is
    // undefined: 3e9 becomes 2147483647.
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// The text of a scalar element: strings as they are, numbers as written; nothing otherwise.
std::optional<std::string> ElementText(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number()) return value.dump();
    return std::nullopt;
}

std::vector<std::string> TextList(const Json& json, const char* name) {
    std::vector<std::string> out;
    auto it = json.find(name);
    if (it == json.end() || !it->is_array()) return out;
    // Elements that are neither text nor number are dropped, so the list can be shorter than the
    // array: ["a", 7, null] gives "a" and "7".
    for (const Json& element : *it)
        if (auto text = ElementText(element)) out.push_back(std::move(*text));
    return out;
}

int32_t WholeNumberMember(const Json& json, const char* name) {
    auto it = json.find(name);
    return it == json.end() ? 0 : InventoryData::ReadWholeNumber(*it);
}

Json StringArray(const std::vector<std::string>& values) {
    // Starting from Json::array() keeps an empty list as []; a default Json would stay null.
    Json array = Json::array();
    for (const auto& value : values) array.push_back(value);
    return array;
}

}  // namespace

int32_t InventoryData::ReadWholeNumber(const Json& value) {
    if (value.is_number()) return Truncate(value.get<double>());
    if (!value.is_string()) return 0;
    const std::string& text = value.get_ref<const std::string&>();
    const char* begin = text.c_str();
    char* end = nullptr;
    double number = std::strtod(begin, &end);
    // No digits were consumed, so the text is not a number.
    if (end == begin) return 0;
    while (*end == ' ' || *end == '\t') ++end;
    // Text after the number rejects the whole value: "12.7 " gives 12, but "12abc" gives 0.
    if (*end != '\0') return 0;
    return Truncate(number);
}

InventoryData InventoryData::FromJson(const Json& json) {
    InventoryData data;
    if (!json.is_object()) return data;
    if (auto decks = json.find("Decks"); decks != json.end()) {
        if (decks->is_array()) {
            for (const Json& element : *decks) {
                DeckData deck;
                // An element that is not an object still adds an empty deck, so the decks after it
                // keep their positions.
                if (element.is_object()) deck.CardIds = TextList(element, "CardIds");
                data.Decks.push_back(std::move(deck));
            }
        } else {
            Log::Warning("Player data member \"Decks\" is not an array; no decks were read");
        }
    }
    data.PendingCredits = WholeNumberMember(json, "PendingCredits");
    data.UnopenedLootBoxes = WholeNumberMember(json, "UnopenedLootBoxes");
    data.CurrentDeck = WholeNumberMember(json, "CurrentDeck");
    data.OwnedCardIds = TextList(json, "OwnedCardIds");
    data.NewCardIds = TextList(json, "NewCardIds");
    data.OwnedShipIds = TextList(json, "OwnedShipIds");
    data.NewShipIds = TextList(json, "NewShipIds");
    if (auto ship = json.find("SelectedShip"); ship != json.end()) data.SelectedShip = ElementText(*ship);
    return data;
}

Json InventoryData::ToJson() const {
    Json decks = Json::array();
    for (const auto& deck : Decks) decks.push_back(Json{{"CardIds", StringArray(deck.CardIds)}});
    Json json{{"Decks", std::move(decks)},
              {"CurrentDeck", CurrentDeck},
              {"OwnedCardIds", StringArray(OwnedCardIds)},
              {"NewCardIds", StringArray(NewCardIds)},
              {"OwnedShipIds", StringArray(OwnedShipIds)},
              {"NewShipIds", StringArray(NewShipIds)},
              {"PendingCredits", PendingCredits},
              {"UnopenedLootBoxes", UnopenedLootBoxes}};
    if (SelectedShip) json["SelectedShip"] = *SelectedShip;
    return json;
}

}  // namespace deckstar
