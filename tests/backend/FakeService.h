#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/PlayFabModels.h"
#include "platform/net/ServiceTransport.h"

namespace deckstar::testing {

// A scripted stand-in for the service behind the hub's client. Every call is recorded; each
// path answers from its script (in order) and, once that is used up, like a small service
// with one player: logins succeed, the stored object and the balance are kept here.
// With HoldReplies the answers wait until Release, so a test decides when calls complete.
class FakeService {
public:
    struct Call {
        std::string Path;
        Json Body;
        std::map<std::string, std::string> Headers;
    };

    static ServiceReply Ok(const Json& data);
    static ServiceReply Fail(const std::string& error, int code, const std::string& message, int http = 400);
    static ServiceReply Unreachable();
    static Json LoginAnswer(const std::string& playFabId = "PLAYER1", const std::string& username = "",
                            const std::string& titleDisplayName = "");
    static ServiceReply ScriptError(const std::string& message);
    static ServiceReply FunctionResult(const Json& result);

    // A transport for the hub's client that forwards to this service.
    std::unique_ptr<ServiceTransport> MakeTransport();

    void Script(const std::string& path, std::vector<ServiceReply> replies);
    std::vector<std::string> Paths() const;
    int Count(const std::string& path) const;
    const Call& Last(const std::string& path) const;
    // Answers every held call, in the order they came.
    void Release();
    size_t Held() const { return held_.size(); }

    bool HoldReplies = false;
    std::vector<Call> Calls;
    // The one player's state.
    Json LoginData = LoginAnswer();
    std::optional<Json> StoredObject;
    std::optional<int> Credits = 0;
    int ProfileVersion = 0;

private:
    void Receive(ServiceCall call, ServiceTransport::ReplyHandler onReply);
    ServiceReply Answer(const Call& call);

    std::map<std::string, std::deque<ServiceReply>> scripts_;
    std::vector<std::pair<ServiceReply, ServiceTransport::ReplyHandler>> held_;
};

}  // namespace deckstar::testing
