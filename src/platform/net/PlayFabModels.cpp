/*
 * Writes the request records as JSON bodies and reads JSON answers back into the result records.
 * Shared parts have their own overloads, which the larger ones call: the login requests embed the
 * info parameters, and a login answer reads its entity keys through the EntityKey reader. Reading
 * goes through Member and the small typed readers built on it, which give an empty, false or zero
 * value for something absent or of another type. Several readers append to lists or leave absent
 * parts untouched, so they expect a freshly made record.
 */
#include "platform/net/PlayFabModels.h"

#include <cmath>
#include <limits>

namespace deckstar {

namespace {

// Returns a pointer into json itself, so it must not outlive that value. A json that is not an
// object gives null just like a missing name, which lets callers descend without checking each
// level. A member that is present as JSON null still gives a non-null pointer.
const Json* Member(const Json& json, const char* name) {
    if (!json.is_object()) return nullptr;
    auto it = json.find(name);
    return it == json.end() ? nullptr : &*it;
}

std::string Text(const Json& json, const char* name) {
    const Json* member = Member(json, name);
    return member && member->is_string() ? member->get<std::string>() : std::string();
}

bool Flag(const Json& json, const char* name) {
    const Json* member = Member(json, name);
    return member && member->is_boolean() && member->get<bool>();
}

// Goes through double so that whole and fractional numbers take one path. The range checks must
// come before the cast, because casting an out-of-range double to an integer is undefined. So
// 3000000000 gives 2147483647, -2.9 gives -2, and a string gives 0.
int32_t Int32(const Json& json) {
    if (!json.is_number()) return 0;
    double value = json.get<double>();
    if (!std::isfinite(value)) return 0;
    value = std::trunc(value);
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

int32_t Int32(const Json& json, const char* name) {
    const Json* member = Member(json, name);
    return member ? Int32(*member) : 0;
}

// Takes a pointer so that Member's result can be passed straight in; null gives an empty map. A
// currency whose value is not a number is kept with amount 0 rather than dropped.
std::map<std::string, int32_t> Currencies(const Json* json) {
    std::map<std::string, int32_t> out;
    if (json && json->is_object())
        for (auto it = json->begin(); it != json->end(); ++it) out[it.key()] = Int32(it.value());
    return out;
}

}  // namespace

// nlohmann turns a brace list whose items are all pairs starting with a string into an object,
// even with a single pair. The other writers rely on this too.
Json ToJson(const EntityKey& value) { return Json{{"Id", value.Id}, {"Type", value.Type}}; }

Json ToJson(const GetPlayerCombinedInfoRequestParams& value) {
    Json json{{"GetPlayerProfile", value.GetPlayerProfile},         {"GetTitleData", value.GetTitleData},
              {"GetUserAccountInfo", value.GetUserAccountInfo},     {"GetUserData", value.GetUserData},
              {"GetUserReadOnlyData", value.GetUserReadOnlyData},   {"GetUserInventory", value.GetUserInventory},
              {"GetUserVirtualCurrency", value.GetUserVirtualCurrency}};
    // The flags above are sent even when false, but the constraints appear in the body only when
    // set.
    if (value.ProfileConstraints)
        json["ProfileConstraints"] = Json{{"ShowContactEmailAddresses", value.ProfileConstraints->ShowContactEmailAddresses}};
    return json;
}

Json ToJson(const LoginWithAndroidDeviceIDRequest& value) {
    return Json{{"TitleId", value.TitleId},
                {"AndroidDeviceId", value.AndroidDeviceId},
                {"AndroidDevice", value.AndroidDevice},
                {"OS", value.OS},
                {"CreateAccount", value.CreateAccount},
                {"InfoRequestParameters", ToJson(value.InfoRequestParameters)}};
}

Json ToJson(const LoginWithPlayFabRequest& value) {
    return Json{{"TitleId", value.TitleId},
                {"Username", value.Username},
                {"Password", value.Password},
                {"InfoRequestParameters", ToJson(value.InfoRequestParameters)}};
}

Json ToJson(const LoginWithEmailAddressRequest& value) {
    return Json{{"TitleId", value.TitleId},
                {"Email", value.Email},
                {"Password", value.Password},
                {"InfoRequestParameters", ToJson(value.InfoRequestParameters)}};
}

Json ToJson(const AddUsernamePasswordRequest& value) {
    return Json{{"Username", value.Username}, {"Email", value.Email}, {"Password", value.Password}};
}

Json ToJson(const UpdateUserTitleDisplayNameRequest& value) { return Json{{"DisplayName", value.DisplayName}}; }

Json ToJson(const AddOrUpdateContactEmailRequest& value) { return Json{{"EmailAddress", value.EmailAddress}}; }

// An explicit empty object, since a default-made Json would be sent as null instead of {}.
Json ToJson(const GetUserInventoryRequest&) { return Json::object(); }

Json ToJson(const ExecuteCloudScriptRequest& value) {
    Json json{{"FunctionName", value.FunctionName}, {"FunctionParameter", value.FunctionParameter}};
    // The test is for presence, not content: a selection set to an empty string is still sent.
    if (value.RevisionSelection) json["RevisionSelection"] = *value.RevisionSelection;
    return json;
}

Json ToJson(const GetObjectsRequest& value) {
    Json json{{"Entity", ToJson(value.Entity)}};
    if (value.EscapeObject) json["EscapeObject"] = *value.EscapeObject;
    return json;
}

Json ToJson(const SetObjectsRequest& value) {
    // Starts as an array so that a request without objects sends [] and not null.
    Json objects = Json::array();
    for (const auto& object : value.Objects) {
        Json entry{{"ObjectName", object.ObjectName}};
        // A deletion carries only the name and the mark; any DataObject in the record is ignored.
        if (object.DeleteObject)
            entry["DeleteObject"] = true;
        else
            entry["DataObject"] = object.DataObject;
        objects.push_back(std::move(entry));
    }
    Json json{{"Entity", ToJson(value.Entity)}, {"Objects", std::move(objects)}};
    // An expected version of 0 is sent as well, because only an unset optional is left out.
    if (value.ExpectedProfileVersion) json["ExpectedProfileVersion"] = *value.ExpectedProfileVersion;
    return json;
}

void FromJson(const Json& json, EntityKey& out) {
    out.Id = Text(json, "Id");
    out.Type = Text(json, "Type");
}

void FromJson(const Json& json, LoginResult& out) {
    out.PlayFabId = Text(json, "PlayFabId");
    out.SessionTicket = Text(json, "SessionTicket");
    out.NewlyCreated = Flag(json, "NewlyCreated");
    out.LastLoginTime = Text(json, "LastLoginTime");
    // The outer EntityToken is an object that holds the token string under the same name, next to
    // its owner and expiry. Anything but an object leaves the optional as it was.
    if (const Json* token = Member(json, "EntityToken"); token && token->is_object()) {
        EntityTokenResponse response;
        if (const Json* entity = Member(*token, "Entity")) FromJson(*entity, response.Entity);
        response.EntityToken = Text(*token, "EntityToken");
        response.TokenExpiration = Text(*token, "TokenExpiration");
        out.EntityToken = std::move(response);
    }
    const Json* payload = Member(json, "InfoResultPayload");
    // Everything below belongs to the payload. A new top-level field of the answer has to be read
    // above this return, or it would be skipped for logins without a payload.
    if (!payload || !payload->is_object()) return;
    GetPlayerCombinedInfoResultPayload info;
    if (const Json* account = Member(*payload, "AccountInfo"); account && account->is_object()) {
        UserAccountInfo accountInfo;
        accountInfo.PlayFabId = Text(*account, "PlayFabId");
        accountInfo.Username = Text(*account, "Username");
        // No object check is needed here or for TitleInfo, as Text and Member treat any other type
        // as having no members.
        if (const Json* privateInfo = Member(*account, "PrivateInfo")) accountInfo.PrivateEmail = Text(*privateInfo, "Email");
        if (const Json* titleInfo = Member(*account, "TitleInfo")) {
            accountInfo.TitleDisplayName = Text(*titleInfo, "DisplayName");
            if (const Json* player = Member(*titleInfo, "TitlePlayerAccount")) FromJson(*player, accountInfo.TitlePlayerAccount);
        }
        info.AccountInfo = std::move(accountInfo);
    }
    if (const Json* profile = Member(*payload, "PlayerProfile"); profile && profile->is_object()) {
        PlayerProfile playerProfile;
        playerProfile.PlayerId = Text(*profile, "PlayerId");
        playerProfile.TitleId = Text(*profile, "TitleId");
        playerProfile.DisplayName = Text(*profile, "DisplayName");
        if (const Json* contacts = Member(*profile, "ContactEmailAddresses"); contacts && contacts->is_array()) {
            for (const Json& contact : *contacts) {
                // Each array element gives one entry, so an element that is not an object becomes
                // a contact with three empty strings.
                playerProfile.ContactEmailAddresses.push_back(ContactEmailInfo{
                    Text(contact, "EmailAddress"), Text(contact, "Name"), Text(contact, "VerificationStatus")});
            }
        }
        info.Profile = std::move(playerProfile);
    }
    if (const Json* titleData = Member(*payload, "TitleData"); titleData && titleData->is_object()) {
        // Unlike the currencies, an entry of the wrong type is left out entirely, so a key found
        // in the map always had a string value.
        for (auto it = titleData->begin(); it != titleData->end(); ++it)
            if (it.value().is_string()) info.TitleData[it.key()] = it.value().get<std::string>();
    }
    info.UserVirtualCurrency = Currencies(Member(*payload, "UserVirtualCurrency"));
    // Reached even for an empty payload object: the payload is then set while its account and
    // profile stay unset.
    out.InfoResultPayload = std::move(info);
}

void FromJson(const Json& json, AddUsernamePasswordResult& out) { out.Username = Text(json, "Username"); }

void FromJson(const Json& json, UpdateUserTitleDisplayNameResult& out) { out.DisplayName = Text(json, "DisplayName"); }

void FromJson(const Json&, AddOrUpdateContactEmailResult&) {}

void FromJson(const Json& json, GetUserInventoryResult& out) {
    out.VirtualCurrency = Currencies(Member(json, "VirtualCurrency"));
}

void FromJson(const Json& json, ExecuteCloudScriptResult& out) {
    out.FunctionName = Text(json, "FunctionName");
    out.Revision = Int32(json, "Revision");
    // The script's return value is copied as raw JSON of whatever type; a missing member leaves
    // the field null.
    if (const Json* result = Member(json, "FunctionResult")) out.FunctionResult = *result;
    if (const Json* logs = Member(json, "Logs"); logs && logs->is_array()) {
        for (const Json& entry : *logs) {
            // Data starts as JSON null and stays so when the log entry brought none.
            LogStatement statement{Text(entry, "Level"), Text(entry, "Message"), Json()};
            if (const Json* data = Member(entry, "Data")) statement.Data = *data;
            out.Logs.push_back(std::move(statement));
        }
    }
    if (const Json* seconds = Member(json, "ExecutionTimeSeconds"); seconds && seconds->is_number())
        out.ExecutionTimeSeconds = seconds->get<double>();
    // An "Error" that is null or absent leaves the optional unset, so its presence alone tells
    // that the script reported a failure.
    if (const Json* error = Member(json, "Error"); error && error->is_object())
        out.Error = ScriptExecutionError{Text(*error, "Error"), Text(*error, "Message"), Text(*error, "StackTrace")};
}

void FromJson(const Json& json, GetObjectsResult& out) {
    out.ProfileVersion = Int32(json, "ProfileVersion");
    if (const Json* entity = Member(json, "Entity")) FromJson(*entity, out.Entity);
    const Json* objects = Member(json, "Objects");
    // The version and entity are already read by now, so an answer without objects still delivers
    // both.
    if (!objects || !objects->is_object()) return;
    for (auto it = objects->begin(); it != objects->end(); ++it) {
        ObjectResult object;
        object.ObjectName = Text(it.value(), "ObjectName");
        // The name falls back to the key the object is filed under: {"deck": {"DataObject": 5}}
        // gives an ObjectName of "deck".
        if (object.ObjectName.empty()) object.ObjectName = it.key();
        if (const Json* data = Member(it.value(), "DataObject")) object.DataObject = *data;
        // Read independently of DataObject. An empty string still sets the optional, which keeps
        // "escaped but empty" apart from "not escaped".
        if (const Json* escaped = Member(it.value(), "EscapedDataObject"); escaped && escaped->is_string())
            object.EscapedDataObject = escaped->get<std::string>();
        // Filed under the answer's own key, even where ObjectName says something else.
        out.Objects[it.key()] = std::move(object);
    }
}

void FromJson(const Json& json, SetObjectsResult& out) {
    out.ProfileVersion = Int32(json, "ProfileVersion");
    if (const Json* results = Member(json, "SetResults"); results && results->is_array()) {
        // Results keep the order of the answer; they carry the object's name, so match them by
        // that and not by position in the request.
        for (const Json& result : *results)
            out.SetResults.push_back(
                SetObjectInfo{Text(result, "ObjectName"), Text(result, "SetResult"), Text(result, "OperationReason")});
    }
}

}  // namespace deckstar
