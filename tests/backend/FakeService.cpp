/*
 * Plays the remote service in memory, without a network. A request enters through the transport
 * from MakeTransport; Receive records it, gets its reply from Answer and either delivers that at
 * once, while Send is still running, or keeps it in held_ until Release. Answer prefers a scripted
 * reply and otherwise builds one from the public state fields, which a test may set directly. The
 * transports point back to this object, so it must outlive them.
 */
#include "FakeService.h"

#include <algorithm>
#include <stdexcept>

namespace deckstar::testing {

namespace {

// Passes each call on to a callback, so the client can own its transport while the test goes on
// owning the service.
class ForwardingTransport : public ServiceTransport {
public:
    explicit ForwardingTransport(std::function<void(ServiceCall, ReplyHandler)> receive) : receive_(std::move(receive)) {}
    void Send(ServiceCall call, ReplyHandler onReply) override { receive_(std::move(call), std::move(onReply)); }

private:
    std::function<void(ServiceCall, ReplyHandler)> receive_;
};

}  // namespace

ServiceReply FakeService::Ok(const Json& data) {
    return ServiceReply{true, false, 200, Json{{"code", 200}, {"status", "OK"}, {"data", data}}.dump(), ""};
}

// The first field stays true as in Ok, because an answer did arrive; the failure shows in the HTTP
// status and the body. In the body, "code" repeats the HTTP status and "errorCode" carries the
// service's own number.
ServiceReply FakeService::Fail(const std::string& error, int code, const std::string& message, int http) {
    Json body{{"code", http}, {"status", "BadRequest"}, {"error", error}, {"errorCode", code}, {"errorMessage", message}};
    return ServiceReply{true, false, http, body.dump(), ""};
}

ServiceReply FakeService::Unreachable() { return ServiceReply{false, false, 0, "", "Connection refused"}; }

// A script that throws still counts as a successful call with status 200. The error lies inside
// the data, so a client that checks only the status would miss it.
ServiceReply FakeService::ScriptError(const std::string& message) {
    return Ok(Json{{"FunctionName", "f"},
                   {"Error", {{"Error", "JavascriptException"}, {"Message", message}, {"StackTrace", "at f"}}}});
}

ServiceReply FakeService::FunctionResult(const Json& result) {
    return Ok(Json{{"FunctionName", "f"}, {"FunctionResult", result}, {"Logs", Json::array()}});
}

// The ticket and entity values are built from playFabId, so a test can predict them: PLAYER1 gives
// "ticket-PLAYER1" and "entity-PLAYER1".
Json FakeService::LoginAnswer(const std::string& playFabId, const std::string& username,
                              const std::string& titleDisplayName) {
    return Json{{"PlayFabId", playFabId},
                {"SessionTicket", "ticket-" + playFabId},
                {"NewlyCreated", false},
                {"EntityToken",
                 {{"Entity", {{"Id", "entity-" + playFabId}, {"Type", "title_player_account"}}},
                  {"EntityToken", "token-" + playFabId}}},
                {"InfoResultPayload",
                 {{"AccountInfo",
                   {{"PlayFabId", playFabId},
                    {"Username", username},
                    {"PrivateInfo", Json::object()},
                    {"TitleInfo", {{"DisplayName", titleDisplayName}}}}},
                  {"TitleData", {{"LootBoxCost", "100"}}}}}};
}

std::unique_ptr<ServiceTransport> FakeService::MakeTransport() {
    return std::make_unique<ForwardingTransport>(
        [this](ServiceCall call, ServiceTransport::ReplyHandler onReply) { Receive(std::move(call), std::move(onReply)); });
}

// Replies are appended, so scripting the same path again queues the new ones behind those still
// unused.
void FakeService::Script(const std::string& path, std::vector<ServiceReply> replies) {
    auto& script = scripts_[path];
    for (auto& reply : replies) script.push_back(std::move(reply));
}

std::vector<std::string> FakeService::Paths() const {
    std::vector<std::string> paths;
    for (const auto& call : Calls) paths.push_back(call.Path);
    return paths;
}

int FakeService::Count(const std::string& path) const {
    return static_cast<int>(std::count_if(Calls.begin(), Calls.end(), [&](const Call& c) { return c.Path == path; }));
}

// Searches from the newest call back and throws if the path was not called. The reference points
// into Calls, so another recorded call may invalidate it; copy what must last.
const FakeService::Call& FakeService::Last(const std::string& path) const {
    for (auto it = Calls.rbegin(); it != Calls.rend(); ++it)
        if (it->Path == path) return *it;
    throw std::runtime_error("no call to " + path);
}

void FakeService::Release() {
    // The queue is moved out before any handler runs, because a handler may send another call and
    // so add to held_ during the loop. A call sent that way while HoldReplies is on waits for the
    // next Release.
    auto held = std::move(held_);
    held_.clear();
    for (auto& [reply, onReply] : held) onReply(std::move(reply));
}

void FakeService::Receive(ServiceCall serviceCall, ServiceTransport::ReplyHandler onReply) {
    Call call;
    call.Path = serviceCall.Path;
    call.Body = Json::parse(serviceCall.Body);
    for (auto& [name, value] : serviceCall.Headers) call.Headers[name] = value;
    // Recorded before the reply goes out, so a handler that looks at Calls already finds its own
    // request there.
    Calls.push_back(call);
    // The reply is built on arrival even when it is held, so it shows the stored state at the time
    // of the call, not at Release.
    ServiceReply reply = Answer(call);
    if (HoldReplies)
        held_.emplace_back(std::move(reply), std::move(onReply));
    else
        onReply(std::move(reply));
}

ServiceReply FakeService::Answer(const Call& call) {
    // A used-up script leaves an empty queue in the map, so finding the path is not enough to take
    // a reply.
    if (auto script = scripts_.find(call.Path); script != scripts_.end() && !script->second.empty()) {
        ServiceReply reply = std::move(script->second.front());
        script->second.pop_front();
        return reply;
    }
    const std::string& path = call.Path;
    // A prefix match: every path that begins this way gets LoginData, whichever login method it
    // names.
    if (path.rfind("/Client/Login", 0) == 0) return Ok(LoginData);
    if (path == "/Client/GetUserInventory") {
        Json currencies = Json::object();
        // With Credits unset the currency is missing from the answer, which differs from a balance
        // of 0, sent as 0.
        if (Credits) currencies["CR"] = *Credits;
        return Ok(Json{{"Inventory", Json::array()}, {"VirtualCurrency", currencies}});
    }
    if (path == "/Object/GetObjects") {
        Json objects = Json::object();
        if (StoredObject) objects["InventoryData"] = Json{{"ObjectName", "InventoryData"}, {"DataObject", *StoredObject}};
        return Ok(Json{{"ProfileVersion", ProfileVersion}, {"Entity", call.Body["Entity"]}, {"Objects", objects}});
    }
    if (path == "/Object/SetObjects") {
        // Only the first object of the request is kept, replacing the stored one. The version then
        // rises by one, so the first save answers with 1 and a later GetObjects returns the same
        // object and number.
        StoredObject = call.Body["Objects"][0]["DataObject"];
        ++ProfileVersion;
        return Ok(Json{{"ProfileVersion", ProfileVersion},
                       {"SetResults", Json::array({{{"ObjectName", "InventoryData"}, {"SetResult", "Updated"}}})}});
    }
    if (path == "/Client/AddUsernamePassword") return Ok(Json{{"Username", call.Body["Username"]}});
    if (path == "/Client/UpdateUserTitleDisplayName") return Ok(Json{{"DisplayName", call.Body["DisplayName"]}});
    if (path == "/Client/AddOrUpdateContactEmail") return Ok(Json::object());
    if (path == "/Client/ExecuteCloudScript") return FunctionResult(Json::object());
    // An unknown path gets an ordinary error reply with status 400 rather than an exception, so
    // the client's own error handling runs.
    return Fail("InvalidRequest", 1071, "Unknown path " + path);
}

}  // namespace deckstar::testing
