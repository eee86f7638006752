/*
 * Reads and writes a player's named JSON objects, which are stored as text beside a profile
 * version. Both operations first require that the entity in the body is the caller's own.
 * SetObjects then works in two passes: the first validates the whole list without touching the
 * store, the second applies it in request order inside one transaction. The version rises once per
 * request that changed something, which lets a client detect writes made since its last read.
 */
#include "api/ObjectOperations.h"

#include <set>

#include "api/LoginResponder.h"
#include "core/ServiceError.h"
#include "economy/InventoryRecord.h"
#include "store/ObjectStore.h"
#include "store/PlayerStore.h"
#include "store/Transaction.h"

namespace deckstar::service {

namespace {

using nlohmann::json;

// Parses without exceptions: text that is not valid JSON yields an empty object, so one unreadable
// entry does not make the whole read fail.
json ParseStored(const std::string& text) {
  json value = json::parse(text, nullptr, false);
  return value.is_discarded() ? json::object() : value;
}

struct PlannedChange {
  std::string Name;
  bool Delete = false;
  std::string Text;
};

}  // namespace

// The type is tested before the id, so a foreign id with an unsupported type reports
// InvalidEntityType. The field argument only labels the error details, and a missing Id or Type is
// already refused by String.
void ObjectOperations::RequireOwnEntity(const Caller& caller, const RequestBody& entity, const std::string& field) {
  std::string id = entity.String("Id");
  std::string type = entity.String("Type");
  if (type != "title_player_account") {
    throw ServiceError(ErrorCode::InvalidEntityType, "Only title_player_account entities are supported",
                       json{{field, json::array({"Type must be title_player_account"})}});
  }
  if (id != caller.EntityId) {
    throw ServiceError(ErrorCode::NotAuthorized, "The entity token does not grant access to this entity");
  }
}

bool ObjectOperations::IsValidObjectName(const std::string& name) {
  if (name.empty() || name.size() > MaxObjectNameLength) return false;
  // Only ASCII characters pass, so the size limit counts characters as well as bytes. A name such
  // as "deck_1(b)" is accepted, while a space, a slash or an accented letter is refused.
  for (unsigned char c : name) {
    bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '(' ||
                   c == ')' || c == '_' || c == '-' || c == '.';
    if (!allowed) return false;
  }
  return true;
}

json ObjectOperations::GetObjects(const Caller& caller, const RequestBody& request) const {
  RequireOwnEntity(caller, request.Object("Entity"), "Entity");
  bool escape = request.Bool("EscapeObject", false);
  auto lease = context.Store.Acquire();
  // One read transaction, so the version and the objects belong together.
  (*lease).Execute("BEGIN");
  json objects = json::object();
  int64_t version = 0;
  // Any exception must end the transaction before the lease goes back, or the connection would be
  // returned with it still open. The exception is then passed on unchanged.
  try {
    version = PlayerStore(*lease).ProfileVersion(caller.PlayerId);
    for (auto& [name, text] : ObjectStore(*lease).All(caller.PlayerId)) {
      json entry = {{"ObjectName", name}};
      if (escape) {
        // The escaped form hands out the stored text as a JSON string without parsing it, so text
        // that ParseStored would replace with an empty object is still returned as it is.
        entry["EscapedDataObject"] = text;
      } else {
        entry["DataObject"] = ParseStored(text);
      }
      objects[name] = std::move(entry);
    }
    (*lease).Execute("COMMIT");
  } catch (...) {
    (*lease).Execute("ROLLBACK");
    throw;
  }
  json entity = LoginResponder::EntityKey(caller.EntityId);
  entity.erase("TypeString");
  return {{"ProfileVersion", version}, {"Entity", entity}, {"Objects", objects}};
}

json ObjectOperations::SetObjects(const Caller& caller, const RequestBody& request) const {
  RequireOwnEntity(caller, request.Object("Entity"), "Entity");
  // 0 (what the game sends) or no value: write without a version check.
  std::optional<int64_t> expected = request.OptionalInt("ExpectedProfileVersion");
  const json* objectsField = request.Find("Objects");
  // Find returns null for a missing or null field, so both are refused here. An empty array is
  // accepted: it changes nothing and returns the current version.
  if (!objectsField || !objectsField->is_array()) {
    throw ServiceError::InvalidField("Objects", "The Objects field must be an array.");
  }

  std::vector<RequestBody> items;
  std::set<std::string> names;
  for (const json& item : *objectsField) {
    if (!item.is_object()) throw ServiceError::InvalidField("Objects", "Each object must be a JSON object.");
    RequestBody body(item);
    std::string name = body.String("ObjectName");
    if (!IsValidObjectName(name)) {
      throw ServiceError::InvalidField("Objects", "Object name " + name +
                                                      " must be 1 to 64 letters, digits, '(', ')', '_', '-' or '.'.");
    }
    // Each name may occur once, so a request has exactly one result per object and cannot both set
    // and delete it.
    if (!names.insert(name).second) throw ServiceError::InvalidField("Objects", "Object " + name + " is named twice.");
    bool deleting = body.Bool("DeleteObject", false);
    // A DataObject of null counts as missing, because Find treats null as absent. Removing an
    // object therefore takes DeleteObject.
    if (!deleting && !body.Find("DataObject")) {
      throw ServiceError::InvalidField("Objects", "Object " + name + " needs a DataObject or DeleteObject.");
    }
    if (deleting && name == InventoryRecord::SaveId) {
      throw ServiceError(ErrorCode::NotAuthorized, "The player data object is kept by the service and cannot be deleted");
    }
    // Measures the compact form and not the text as sent: {"a": 1} arrives as 8 bytes but counts
    // as 7. A size equal to the limit passes.
    if (!deleting && body.Find("DataObject")->dump().size() > context.Options.MaxObjectBytes) {
      throw ServiceError(ErrorCode::DataLengthExceeded,
                         "Object " + name + " is larger than " + std::to_string(context.Options.MaxObjectBytes) +
                             " bytes");
    }
    items.push_back(std::move(body));
  }

  auto lease = context.Store.Acquire();
  Transaction transaction(*lease);
  PlayerStore players(*lease);
  ObjectStore objects(*lease);
  // Read inside the transaction that later raises it. With version 7 stored, an expected 7
  // proceeds and an expected 6 is refused before any object is written.
  int64_t version = players.ProfileVersion(caller.PlayerId);
  if (expected && *expected != 0 && *expected != version) {
    throw ServiceError(ErrorCode::EntityProfileVersionMismatch,
                       "ExpectedProfileVersion " + std::to_string(*expected) + " does not match the current version " +
                           std::to_string(version));
  }

  auto stored = objects.All(caller.PlayerId);
  // Tracks the names as they stand after each step, so the limit below sees the deletions and
  // additions made earlier in this request.
  std::set<std::string> present;
  for (const auto& [name, text] : stored) present.insert(name);

  json results = json::array();
  bool changed = false;
  for (const RequestBody& body : items) {
    std::string name = body.String("ObjectName");
    auto current = objects.Find(caller.PlayerId, name);
    std::string result = "None";
    if (body.Bool("DeleteObject", false)) {
      if (current) {
        objects.Remove(caller.PlayerId, name);
        present.erase(name);
        result = "Deleted";
      }
    } else {
      std::string text;
      if (name == InventoryRecord::SaveId) {
        // A brand-new player's first save starts from the title's defaults.
        InventoryRecord record = current ? InventoryRecord::FromStored(ParseStored(*current))
                                         : InventoryRecord::Defaults(context.Config);
        // The client's data is applied to the service's record instead of replacing it, and the
        // text stored is the record's own output.
        record.ApplyClientWrite(*body.Find("DataObject"));
        text = record.ToJson().dump();
      } else {
        text = body.Find("DataObject")->dump();
      }
      // Only new names count against the limit, so a full entity can still be updated. With A, B
      // and C stored, deleting A and then creating D passes, since two remain; creating D first
      // finds three and throws before the commit.
      if (!current && present.size() >= MaxObjectsPerEntity) {
        throw ServiceError(ErrorCode::OverLimit, "An entity holds at most " + std::to_string(MaxObjectsPerEntity) +
                                                     " objects");
      }
      // Equal text is not written and reports "None". Dumping sorts the keys, so {"b":1,"a":2}
      // matches a stored {"a":2,"b":1} and does not raise the version.
      if (!current || *current != text) {
        objects.Put(caller.PlayerId, name, text);
        present.insert(name);
        result = current ? "Updated" : "Created";
      }
    }
    if (result != "None") changed = true;
    results.push_back({{"ObjectName", name}, {"SetResult", result}, {"OperationReason", result == "None" ? "Unchanged" : ""}});
  }
  // Raised once however many objects changed, and the answer carries the new value for the
  // client's next ExpectedProfileVersion.
  if (changed) version = players.RaiseProfileVersion(caller.PlayerId);
  transaction.Commit();
  return {{"ProfileVersion", version}, {"SetResults", results}};
}

}  // namespace deckstar::service
