/*
 * Reads the system clock in whole seconds since 1970 and formats such seconds as UTC text.
 */
#include "core/Timestamp.h"

#include <chrono>
#include <ctime>

namespace deckstar::service {

int64_t Timestamp::NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string Timestamp::Iso8601(int64_t unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[32];
  // Milliseconds are a literal: 0 gives "1970-01-01T00:00:00.000Z".
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.000Z", &tm);
  return text;
}

}  // namespace deckstar::service
