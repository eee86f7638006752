#pragma once

#include <cstdint>
#include <string>

namespace deckstar::service {

// Wall-clock seconds and the ISO 8601 UTC form the wire format uses for times.
class Timestamp {
 public:
  static int64_t NowSeconds();
  static std::string Iso8601(int64_t unixSeconds);
};

}  // namespace deckstar::service
