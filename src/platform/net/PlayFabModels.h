/*
 * Declares the records exchanged with the service and the converters between them and JSON. A
 * request record becomes a body through its ToJson, and the answer is read into the matching
 * result record by FromJson. Optional members keep "not there" apart from an empty or zero value:
 * unset in a request, they are left out of the body; unset in a result, the answer held no usable
 * value for them. Plain members cannot show that difference, so an empty string may mean either.
 */
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The request and result records of the backend service's operations, with the members the
// game sends and reads. Plain data kept together because they are one wire vocabulary;
// ToJson/FromJson (PlayFabModels.cpp) map them to the wire's member names.
namespace deckstar {

using Json = nlohmann::json;

struct EntityKey {
    std::string Id;
    std::string Type;
    // Keys are equal only when both Id and Type match, compared case-sensitively.
    bool operator==(const EntityKey&) const = default;
};

struct PlayerProfileViewConstraints {
    bool ShowContactEmailAddresses = false;
};

struct GetPlayerCombinedInfoRequestParams {
    bool GetPlayerProfile = false;
    bool GetTitleData = false;
    bool GetUserAccountInfo = false;
    bool GetUserData = false;
    bool GetUserReadOnlyData = false;
    bool GetUserInventory = false;
    bool GetUserVirtualCurrency = false;
    std::optional<PlayerProfileViewConstraints> ProfileConstraints;
};

struct LoginWithAndroidDeviceIDRequest {
    std::string TitleId;
    std::string AndroidDeviceId;
    std::string AndroidDevice;
    std::string OS;
    // Must be set to true for an unknown device to get an account; LoginResult's NewlyCreated then
    // tells whether one was made.
    bool CreateAccount = false;
    GetPlayerCombinedInfoRequestParams InfoRequestParameters;
};

struct LoginWithPlayFabRequest {
    std::string TitleId;
    std::string Username;
    // Goes into the body as it stands, so it has to be among the secrets blanked from the call's
    // error report.
    std::string Password;
    GetPlayerCombinedInfoRequestParams InfoRequestParameters;
};

struct LoginWithEmailAddressRequest {
    std::string TitleId;
    std::string Email;
    std::string Password;
    GetPlayerCombinedInfoRequestParams InfoRequestParameters;
};

struct ContactEmailInfo {
    std::string EmailAddress;
    std::string Name;
    std::string VerificationStatus;
};

struct PlayerProfile {
    std::string PlayerId;
    std::string TitleId;
    std::string DisplayName;
    std::vector<ContactEmailInfo> ContactEmailAddresses;
};

// Flattens the nested objects of the answer into one record; a part the answer lacks leaves its
// strings empty.
struct UserAccountInfo {
    std::string PlayFabId;
    std::string Username;
    std::string PrivateEmail;       // PrivateInfo.Email
    std::string TitleDisplayName;   // TitleInfo.DisplayName
    EntityKey TitlePlayerAccount;   // TitleInfo.TitlePlayerAccount
};

struct GetPlayerCombinedInfoResultPayload {
    std::optional<UserAccountInfo> AccountInfo;
    std::optional<PlayerProfile> Profile;  // absent for a player created by this very login
    // Holds string values only; entries of other types are dropped on reading.
    std::map<std::string, std::string> TitleData;
    // Amounts beyond the 32-bit range are clamped to its ends.
    std::map<std::string, int32_t> UserVirtualCurrency;
};

struct EntityTokenResponse {
    EntityKey Entity;
    std::string EntityToken;
    // Kept as the text the service sent, not parsed into a time.
    std::string TokenExpiration;
};

// Carries two separate credentials, the session ticket and the entity token, which the client
// keeps for the headers of later calls.
struct LoginResult {
    std::string PlayFabId;
    std::string SessionTicket;
    bool NewlyCreated = false;
    std::string LastLoginTime;
    std::optional<EntityTokenResponse> EntityToken;
    // Being set does not promise an account or profile inside; check those optionals too.
    std::optional<GetPlayerCombinedInfoResultPayload> InfoResultPayload;
};

struct AddUsernamePasswordRequest {
    std::string Username;
    std::string Email;
    std::string Password;
};
struct AddUsernamePasswordResult {
    std::string Username;
};

struct UpdateUserTitleDisplayNameRequest {
    std::string DisplayName;
};
struct UpdateUserTitleDisplayNameResult {
    std::string DisplayName;
};

struct AddOrUpdateContactEmailRequest {
    std::string EmailAddress;
};
struct AddOrUpdateContactEmailResult {};

struct GetUserInventoryRequest {};
// Only the balances are read; owned items in the answer are not kept.
struct GetUserInventoryResult {
    std::map<std::string, int32_t> VirtualCurrency;
};

struct ExecuteCloudScriptRequest {
    std::string FunctionName;
    // Any JSON value; left alone, it is sent as null.
    Json FunctionParameter;
    std::optional<std::string> RevisionSelection;
};

struct LogStatement {
    std::string Level;
    std::string Message;
    Json Data;
};

struct ScriptExecutionError {
    std::string Error;
    std::string Message;
    std::string StackTrace;
};

struct ExecuteCloudScriptResult {
    std::string FunctionName;
    int32_t Revision = 0;
    Json FunctionResult;  // null when the function threw
    std::vector<LogStatement> Logs;
    double ExecutionTimeSeconds = 0;
    // Set when the script itself failed. The call can still count as answered, so a result handler
    // has to look here before using FunctionResult.
    std::optional<ScriptExecutionError> Error;
};

struct GetObjectsRequest {
    EntityKey Entity;
    // Three states: true and false are both sent, while unset leaves the choice to the service.
    std::optional<bool> EscapeObject;
};

struct ObjectResult {
    std::string ObjectName;
    Json DataObject;                          // null when escaped
    std::optional<std::string> EscapedDataObject;
};

struct GetObjectsResult {
    int32_t ProfileVersion = 0;
    EntityKey Entity;
    // Keyed by the member name in the answer, and empty when there were no objects.
    std::map<std::string, ObjectResult> Objects;
};

struct SetObject {
    std::string ObjectName;
    Json DataObject;
    // When true, DataObject is not sent.
    bool DeleteObject = false;
};

struct SetObjectsRequest {
    EntityKey Entity;
    std::vector<SetObject> Objects;
    // Guards against overwriting someone else's change: after reading ProfileVersion 7, sending 7
    // makes the service refuse the write if the profile has moved on since.
    std::optional<int32_t> ExpectedProfileVersion;
};

struct SetObjectInfo {
    std::string ObjectName;
    // The outcome for this one object, as the service's own text.
    std::string SetResult;
    std::string OperationReason;
};

struct SetObjectsResult {
    int32_t ProfileVersion = 0;
    std::vector<SetObjectInfo> SetResults;
};

Json ToJson(const EntityKey& value);
Json ToJson(const GetPlayerCombinedInfoRequestParams& value);
Json ToJson(const LoginWithAndroidDeviceIDRequest& value);
Json ToJson(const LoginWithPlayFabRequest& value);
Json ToJson(const LoginWithEmailAddressRequest& value);
Json ToJson(const AddUsernamePasswordRequest& value);
Json ToJson(const UpdateUserTitleDisplayNameRequest& value);
Json ToJson(const AddOrUpdateContactEmailRequest& value);
Json ToJson(const GetUserInventoryRequest& value);
Json ToJson(const ExecuteCloudScriptRequest& value);
Json ToJson(const GetObjectsRequest& value);
Json ToJson(const SetObjectsRequest& value);

// Readers are tolerant: a missing or mistyped member leaves the field at its default.
void FromJson(const Json& json, EntityKey& out);
// Leaves both optionals untouched when their objects are absent, so a reused record would keep the
// token and payload of an earlier login.
void FromJson(const Json& json, LoginResult& out);
void FromJson(const Json& json, AddUsernamePasswordResult& out);
void FromJson(const Json& json, UpdateUserTitleDisplayNameResult& out);
void FromJson(const Json& json, AddOrUpdateContactEmailResult& out);
void FromJson(const Json& json, GetUserInventoryResult& out);
// Appends to Logs without clearing it, so pass a fresh record.
void FromJson(const Json& json, ExecuteCloudScriptResult& out);
void FromJson(const Json& json, GetObjectsResult& out);
void FromJson(const Json& json, SetObjectsResult& out);

}  // namespace deckstar
