/*
 * Holds the economy's prices and replaces them from the title data the hub publishes. Start
 * subscribes to the hub and applies data that is already there; both ways end in
 * OnTitleDataReceived, which parses each price by itself, so one bad value does not hold back the
 * others.
 */
#include "profile/GlobalDataManager.h"

#include <cctype>
#include <charconv>

#include "platform/core/ManagerRecord.h"
#include "backend/PlayFabManager.h"
#include "platform/core/TypeInfo.h"
#include "platform/util/Log.h"

namespace deckstar {

DECKSTAR_REGISTER(GlobalDataManager)

namespace {

ManagerRecord<GlobalDataManager>& Record() {
    static ManagerRecord<GlobalDataManager> record;
    return record;
}

// A decimal whole number with optional surrounding spaces and one leading sign.
bool ParsePrice(const std::string& text, int32_t& out) {
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    size_t digits = begin < end && (text[begin] == '+' || text[begin] == '-') ? begin + 1 : begin;
    // A digit must follow the optional sign. Without this test "+-5" would pass, because the '+'
    // is skipped and from_chars accepts "-5".
    if (digits == end || !std::isdigit(static_cast<unsigned char>(text[digits]))) return false;
    if (text[begin] == '+') ++begin;  // from_chars takes '-' only
    int32_t value = 0;
    auto [last, error] = std::from_chars(text.data() + begin, text.data() + end, value);
    // "12.5" stops at the point and 3000000000 is out of range; both return before out is written,
    // so the caller's price survives.
    if (error != std::errc() || last != text.data() + end) return false;
    out = value;
    return true;
}

}  // namespace

GlobalDataManager* GlobalDataManager::Instance() { return Record().GetOrCreate("GlobalDataManager"); }

void GlobalDataManager::ResetClassState() { Record().Reset(); }

void GlobalDataManager::Start() {
    if (!Record().Claim(this)) return;
    PlayFabManager* hub = PlayFabManager::Instance();
    hub->OnTitleDataReceived.Add(this, &GlobalDataManager::OnTitleDataReceived);
    // The subscription reports later arrivals only; title data received before this start has to
    // be taken from the hub directly.
    if (hub->IsInitialized()) OnTitleDataReceived(hub->TitleData);
}

void GlobalDataManager::OnTitleDataReceived(const TitleDataMap& data) {
    const std::pair<const char*, int32_t*> prices[] = {{"AbilityUnlockCost", &abilityUnlockCost_},
                                                       {"InitialShipUnlockCost", &initialShipUnlockCost_},
                                                       {"LootBoxCost", &lootBoxCost_},
                                                       {"ShipVariantCost", &shipVariantCost_}};
    for (const auto& [key, price] : prices) {
        auto found = data.find(key);
        if (found == data.end()) continue;
        if (!ParsePrice(found->second, *price))
            Log::Warning(std::string("Title data ") + key + " is not a whole number: \"" + found->second +
                         "\"; the price stays " + std::to_string(*price));
    }
}

}  // namespace deckstar
