#pragma once

#include <optional>
#include <string>

namespace deckstar::service {

// One call as the router sees it, independent of the HTTP library (the fuzz target and the tests
// drive the router directly through it).
struct ApiRequest {
  std::string Path;
  std::string ContentType = "application/json";
  std::string Body;
  std::optional<std::string> SessionTicket;
  std::optional<std::string> EntityToken;
};

struct ApiResponse {
  int Status = 200;
  std::string Body;
};

// Who is calling: decided by the ticket or token, never by the request body.
struct Caller {
  std::string PlayerId;
  std::string EntityId;
};

}  // namespace deckstar::service
