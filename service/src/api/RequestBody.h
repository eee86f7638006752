#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace deckstar::service {

// A request's JSON object with typed access to its fields. Parsing and every accessor answer bad
// input with InvalidJSONContent or InvalidParams errors that name the field.
class RequestBody {
 public:
  static constexpr int MaxDepth = 64;

  static RequestBody Parse(const std::string& text);
  explicit RequestBody(nlohmann::json object) : object(std::move(object)) {}

  bool Has(const std::string& name) const;
  const nlohmann::json* Find(const std::string& name) const;
  std::string String(const std::string& name) const;
  std::optional<std::string> OptionalString(const std::string& name) const;
  bool Bool(const std::string& name, bool fallback) const;
  std::optional<int64_t> OptionalInt(const std::string& name) const;
  // A member that must be a JSON object.
  RequestBody Object(const std::string& name) const;
  const nlohmann::json& Json() const { return object; }

 private:
  nlohmann::json object;
};

}  // namespace deckstar::service
