/*
 * Keeps the client's list of ships in step with the player data held by the backend hub. Instance
 * builds the catalogue and loads its text, and Start then subscribes to the hub and copies titles
 * and descriptions into the ship templates. Inventory data from the hub replaces the owned and new
 * lists and may change the selected ship, while selections and new marks changed here go back
 * through Save. Detach ends the subscriptions on quit or destruction, whichever comes first.
 */
#include "profile/PlayerShipManager.h"

#include <algorithm>
#include <cctype>

#include "backend/InventoryData.h"
#include "backend/ItemId.h"
#include "platform/core/ManagerRecord.h"
#include "backend/PlayFabManager.h"
#include "backend/UnlockShipRequest.h"
#include "combat/PlayerShip.h"
#include "platform/core/Resources.h"
#include "platform/core/TypeInfo.h"
#include "platform/util/Log.h"

namespace deckstar {

DECKSTAR_REGISTER(PlayerShipManager, DECKSTAR_FIELD(PlayerShips))

namespace {

// Being a function-local static, the record is built on first use, so it does not depend on the
// initialization order of other source files.
ManagerRecord<PlayerShipManager>& Record() {
    static ManagerRecord<PlayerShipManager> record;
    return record;
}

// The cast to unsigned char matters because std::tolower is undefined for negative values, which a
// plain char may hold for non-ASCII bytes.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool Contains(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// An absent member and one that is not a string both give nullopt, which lets PopulateShipData
// tell bad data from a text that is present but empty.
std::optional<std::string> TextMember(const Json& entry, const char* key) {
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

}  // namespace

PlayerShipManager* PlayerShipManager::Instance() {
    if (PlayerShipManager* existing = Record().Get()) return existing;
    PlayerShipManager* made = Record().GetOrCreate("PlayerShipManager");
    made->PlayerShips = {TemplateRef(DefaultShipPath), TemplateRef(LaserShipPath)};
    for (const TemplateRef& ship : made->PlayerShips) ship.Get();  // loaded now, in this order
    made->currentShip_ = made->PlayerShips.front();
    made->PlayerShipChanged.Invoke();
    made->ShipData = Resources::LoadText(ShipDataPath);
    return made;
}

bool PlayerShipManager::InstanceDestroyed() { return Record().Destroyed(); }

void PlayerShipManager::ResetClassState() { Record().Reset(); }

std::string PlayerShipManager::CurrentShipId() { return ItemId(CurrentShip()); }

// Not const because the fallback is stored on first use; storing it does not fire
// PlayerShipChanged.
const TemplateRef& PlayerShipManager::CurrentShip() {
    if (currentShip_.Path().empty()) currentShip_ = TemplateRef(DefaultShipPath);
    return currentShip_;
}

void PlayerShipManager::Start() {
    // A component whose claim is refused stops here, so it never subscribes or touches the
    // templates.
    if (!Record().Claim(this)) return;
    PlayFabManager* hub = PlayFabManager::Instance();
    hub->OnInventoryDataReceived.Add(this, &PlayerShipManager::OnInventoryUpdated);
    hub->UnlockShipRequest->OnShipUnlocked.Add(this, &PlayerShipManager::OnShipUnlocked);
    if (ShipData)
        PopulateShipData();
    else
        Log::Warning("No ship data: the ships keep the titles of their templates");
}

void PlayerShipManager::OnDestroy() {
    Detach();
    Record().Release(this);
}

void PlayerShipManager::OnApplicationQuit() { Detach(); }

void PlayerShipManager::Detach() {
    // Both OnApplicationQuit and OnDestroy come through here; the flag turns the second call into
    // a no-op.
    if (HasDetached) return;
    HasDetached = true;
    // Checked before Instance() so that teardown does not ask for a hub that has already been
    // destroyed.
    if (PlayFabManager::InstanceDestroyed()) return;
    PlayFabManager* hub = PlayFabManager::Instance();
    hub->OnInventoryDataReceived.Remove(this, &PlayerShipManager::OnInventoryUpdated);
    hub->UnlockShipRequest->OnShipUnlocked.Remove(this, &PlayerShipManager::OnShipUnlocked);
}

void PlayerShipManager::Save() { PlayFabManager::Instance()->SaveData(false); }

bool PlayerShipManager::IsOwned(const TemplateRef& ship) const { return Contains(OwnedShipIds, ItemId(ship)); }

bool PlayerShipManager::IsNew(const TemplateRef& ship) const { return Contains(NewShipIds, ItemId(ship)); }

void PlayerShipManager::SelectCurrentShip(const TemplateRef& ship) {
    currentShip_ = ship;
    PlayerShipChanged.Invoke();
    UnsetShipAsNew(ship);
    // Needed even though UnsetShipAsNew saves too, because that call returns early for a ship
    // without a new mark.
    Save();
}

void PlayerShipManager::UnsetShipAsNew(const TemplateRef& ship) {
    auto found = std::find(NewShipIds.begin(), NewShipIds.end(), ItemId(ship));
    if (found == NewShipIds.end()) return;
    // Erased before the event fires, so a listener that calls IsNew already gets false.
    NewShipIds.erase(found);
    ShipUnsetAsNew.Invoke(ship);
    Save();
}

// Only the new mark is added here; OwnedShipIds changes when inventory data arrives. A repeated
// unlock of a marked ship neither duplicates the mark nor saves.
void PlayerShipManager::OnShipUnlocked(const std::string& shipId) {
    if (Contains(NewShipIds, shipId)) return;
    NewShipIds.push_back(shipId);
    Save();
}

// Ids are compared in lower case. The expected list starts with every ship and loses each one that
// an entry fills in, so with two ships and one matching entry, one "Missing Ship Data" warning
// remains.
void PlayerShipManager::PopulateShipData() {
    std::vector<std::string> expected;
    for (const TemplateRef& ship : PlayerShips) expected.push_back(Lower(ItemId(ship)));
    // With exceptions turned off, malformed text gives a discarded value that fails is_object()
    // instead of throwing.
    Json document = Json::parse(ShipData.value_or(""), nullptr, false);
    // Text that is not a JSON object counts as a catalogue without entries.
    const Json* entries = nullptr;
    if (document.is_object()) {
        auto it = document.find("playerships");
        if (it != document.end() && it->is_array()) entries = &*it;
    }
    if (entries) {
        for (const Json& entry : *entries) {
            if (!entry.is_object()) continue;
            const std::string id = TextMember(entry, "id").value_or("");
            PlayerShip* ship = nullptr;
            for (const TemplateRef& candidate : PlayerShips) {
                if (Lower(ItemId(candidate)) != Lower(id)) continue;
                if (const GameObject* object = candidate.Get()) ship = object->GetComponent<PlayerShip>();
                break;
            }
            // Also reached when the id matched but the template gave no PlayerShip. The id then
            // stays in expected, so that ship is reported as missing as well.
            if (!ship) {
                Log::Warning("Unmatched ship data: " + id);
                continue;
            }
            auto left = std::find(expected.begin(), expected.end(), Lower(id));
            if (left != expected.end()) expected.erase(left);
            std::optional<std::string> title = TextMember(entry, "title");
            std::optional<std::string> description = TextMember(entry, "description");
            // A member that is missing blanks the template's text instead of keeping it, and the
            // warning below reports it.
            ship->Title = title.value_or("");
            ship->Description = description.value_or("");
            if (!title || !description) Log::Warning("Bad data for Ship: " + id);
        }
    }
    for (const std::string& name : expected) Log::Warning("Missing Ship Data: " + name);
}

// Ids are matched exactly here, unlike in PopulateShipData. The current id is read before the
// selection is applied: flying A, with data that owns and selects only B, leaves B and A owned and
// B current.
void PlayerShipManager::OnInventoryUpdated(const InventoryData& data) {
    // The ship flown when the data arrives always stays owned.
    const std::string current = CurrentShipId();
    if (!data.OwnedShipIds.empty())
        OwnedShipIds = data.OwnedShipIds;
    else
        OwnedShipIds.clear();
    if (std::find(OwnedShipIds.begin(), OwnedShipIds.end(), current) == OwnedShipIds.end())
        OwnedShipIds.push_back(current);
    NewShipIds = data.NewShipIds;
    // Without a selection, or with one that matches no catalogue ship, the current ship stays and
    // no event fires.
    if (!data.SelectedShip) return;
    for (const TemplateRef& ship : PlayerShips) {
        if (ItemId(ship) == *data.SelectedShip) {
            currentShip_ = ship;
            PlayerShipChanged.Invoke();
            return;
        }
    }
}

}  // namespace deckstar
