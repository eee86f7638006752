/*
 * Turns one server function call into published hub state. ExecuteImpl counts the attempt and
 * sends the call; OnResult passes a script error to the retry path and anything else to
 * HandleResult, from which kinds can use the shared balance and unlock handlers. Those check the
 * result's shape first, then publish to the hub, report success, and last request the part of the
 * state the result did not carry.
 */
#include "backend/ServerFunctionRequest.h"

#include <cstdint>

#include "backend/PlayFabManager.h"
#include "platform/util/Log.h"

namespace deckstar {

void ServerFunctionRequest::ExecuteImpl() {
    // Without this count a call that keeps failing would be retried forever.
    PlayFabRequest::ExecuteImpl();
    ExecuteCloudScriptRequest request;
    request.FunctionName = FunctionName();
    request.FunctionParameter = Parameter();
    Client().ExecuteCloudScript(
        request,
        [self = Self<ServerFunctionRequest>()](const ExecuteCloudScriptResult& result) { self->OnResult(result); },
        ErrorHandler());
}

void ServerFunctionRequest::OnResult(const ExecuteCloudScriptResult& result) {
    if (result.Error) {
        OnScriptExecutionError(*result.Error);
        return;
    }
    Log::Info(std::string(FunctionName()) + " result: " + result.FunctionResult.dump());
    HandleResult(result.FunctionResult);
}

// Reads the data back instead of retrying: the function has already run, and a repeat could apply
// its change twice.
void ServerFunctionRequest::RejectMalformed(const std::string& what) {
    Log::Error(std::string("Result of ") + FunctionName() + " " + what + "; nothing was published");
    OnRequestFailed.Invoke();
    Hub().LoadData();
}

void ServerFunctionRequest::HandleBalanceResult(const Json& result) {
    const Json* currency = result.is_object() && result.contains("VirtualCurrency") ? &result["VirtualCurrency"] : nullptr;
    if (!currency || !currency->is_object()) return RejectMalformed("has no \"VirtualCurrency\"");
    auto credits = currency->find("CR");
    int64_t balance = 0;
    // An absent "CR" is accepted and published as a balance of 0.
    if (credits != currency->end()) {
        if (!credits->is_number_integer()) return RejectMalformed("has a \"CR\" balance that is not a whole number");
        balance = credits->get<int64_t>();
        // Checked at 64 bits before the narrowing cast: 2147483648 is rejected here instead of
        // turning into a negative balance.
        if (balance < INT32_MIN || balance > INT32_MAX) return RejectMalformed("has a \"CR\" balance out of range");
    }
    Hub().DispatchCurrency(static_cast<int32_t>(balance));
    OnRequestSucceeded.Invoke();
    Hub().LoadData();
}

void ServerFunctionRequest::HandleUnlockResult(const Json& result, const char* newIdMember,
                                               const Event<const std::string&>& onUnlocked) {
    if (!result.is_object()) return RejectMalformed("is not an object");
    // The member's presence alone means refusal, even when its value is null.
    if (auto error = result.find("error"); error != result.end()) {
        Refuse(std::string(FunctionName()) + " refused: " + (error->is_string() ? error->get<std::string>() : error->dump()));
        return;
    }
    auto data = result.find("InventoryData");
    if (data == result.end() || !data->is_object()) return RejectMalformed("has no \"InventoryData\"");
    Hub().DispatchData(*data);
    std::string id;
    // Fired after the data is published, so listeners find the hub already updated.
    if (NewItemId(result, newIdMember, id)) onUnlocked.Invoke(id);
    // Optional: a missing, non-integer or out-of-range version leaves the hub's value as it was
    // and the unlock still succeeds.
    if (auto version = result.find("ProfileVersion"); version != result.end() && version->is_number_integer()) {
        int64_t value = version->get<int64_t>();
        if (value >= INT32_MIN && value <= INT32_MAX) Hub().ObjectsProfileVersion = static_cast<int32_t>(value);
    }
    OnRequestSucceeded.Invoke();
    Hub().LoadInventory();
}

Json ServerFunctionRequest::EntityJson() const { return Json{{"Id", Entity.Id}, {"Type", Entity.Type}}; }

// An identifier that is not a string is passed on as its JSON text, so the number 7 becomes "7".
bool ServerFunctionRequest::NewItemId(const Json& result, const char* member, std::string& id) {
    auto found = result.find(member);
    if (found == result.end() || found->is_null()) return false;
    id = found->is_string() ? found->get<std::string>() : found->dump();
    return true;
}

}  // namespace deckstar
