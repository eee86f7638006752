#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace deckstar {

// One HTTP POST to the game-backend service: a path below the base address, extra headers
// (authentication) and a JSON body.
struct ServiceCall {
    std::string Path;
    std::vector<std::pair<std::string, std::string>> Headers;
    std::string Body;
};

// What came back. Reached is false when no HTTP answer arrived at all (refused connection,
// unknown host, time-out); TransportMessage then says why.
struct ServiceReply {
    bool Reached = false;
    bool TimedOut = false;
    int HttpCode = 0;
    std::string Body;
    std::string TransportMessage;
};

// Moves calls to the service and back. Implementations may answer on any thread: the typed
// client hands every answer over to the main thread itself.
class ServiceTransport {
public:
    using ReplyHandler = std::function<void(ServiceReply)>;

    virtual ~ServiceTransport() = default;
    virtual void Send(ServiceCall call, ReplyHandler onReply) = 0;
};

}  // namespace deckstar
