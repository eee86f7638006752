#pragma once

#include <stdexcept>

namespace deckstar::service {

// A server function that cannot go on; answered in the script-error form of ExecuteCloudScript
// (HTTP 200 with an Error member), and its transaction is rolled back.
class ScriptFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace deckstar::service
