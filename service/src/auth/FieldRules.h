#pragma once

#include <string>

namespace deckstar::service {

// The service's limits on account fields. Each check throws an InvalidParams error naming the
// field and what is wrong with it.
class FieldRules {
 public:
  static void CheckUsername(const std::string& field, const std::string& username);
  static void CheckPassword(const std::string& field, const std::string& password);
  static void CheckEmail(const std::string& field, const std::string& email);
  static void CheckDisplayName(const std::string& field, const std::string& name);

  static bool IsWellFormedEmail(const std::string& email);
  // Length in characters of UTF-8 text (the parser has already refused invalid UTF-8).
  static size_t CharacterCount(const std::string& text);
};

}  // namespace deckstar::service
