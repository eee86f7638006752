/*
 * Parses a request body into a JSON object and reads typed fields from it. Parse measures nesting,
 * parses, and insists on an object at the top. The accessors all go through Find, which makes a
 * null field the same as a missing one, and they refuse a wrong type without converting it.
 */
#include "api/RequestBody.h"

#include "core/ServiceError.h"

namespace deckstar::service {

namespace {

using nlohmann::json;

// The parser itself does not bound nesting; a deep enough document would exhaust the stack when it
// is later copied or printed, so depth is measured before parsing.
bool NestingWithin(const std::string& text, int limit) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (char c : text) {
    if (inString) {
      // An escaped character is skipped whatever it is. In "a\"[" the inner quote does not end the
      // string, so the bracket is not counted; after a double backslash the next quote does end
      // it.
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // Depth counts open brackets, so {"a":[1]} reaches 2. With a limit of 64, the 65th open
      // level is refused.
      if (++depth > limit) return false;
    } else if (c == ']' || c == '}') {
      // Stray closing brackets can take the count below zero, but the parser stops at the first of
      // them and refuses the text.
      --depth;
    }
  }
  return true;
}

ServiceError InvalidJson(const std::string& text) {
  return ServiceError(ErrorCode::InvalidJSONContent, "The request body is not valid JSON",
                      json{{"body", json::array({text})}});
}

}  // namespace

RequestBody RequestBody::Parse(const std::string& text) {
  // A blank body counts as an empty object, so operations without required fields can be called
  // without one.
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return RequestBody(json::object());
  if (!NestingWithin(text, MaxDepth)) {
    throw InvalidJson("nested deeper than " + std::to_string(MaxDepth) + " levels");
  }
  json parsed;
  try {
    parsed = json::parse(text);
  } catch (const json::parse_error& e) {
    throw InvalidJson(e.what());
  }
  if (!parsed.is_object()) throw InvalidJson("the body must be a JSON object");
  return RequestBody(std::move(parsed));
}

bool RequestBody::Has(const std::string& name) const { return Find(name) != nullptr; }

const json* RequestBody::Find(const std::string& name) const {
  auto it = object.find(name);
  // The pointer returned refers into this object and is valid only while the RequestBody lives
  // unchanged.
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

// An empty string satisfies this; callers that need content check for it themselves.
std::string RequestBody::String(const std::string& name) const {
  auto value = OptionalString(name);
  if (!value) throw ServiceError::InvalidField(name, "The " + name + " field is required.");
  return *value;
}

std::optional<std::string> RequestBody::OptionalString(const std::string& name) const {
  const json* value = Find(name);
  if (!value) return std::nullopt;
  if (!value->is_string()) throw ServiceError::InvalidField(name, "The " + name + " field must be a string.");
  return value->get<std::string>();
}

bool RequestBody::Bool(const std::string& name, bool fallback) const {
  const json* value = Find(name);
  if (!value) return fallback;
  if (!value->is_boolean()) throw ServiceError::InvalidField(name, "The " + name + " field must be true or false.");
  return value->get<bool>();
}

std::optional<int64_t> RequestBody::OptionalInt(const std::string& name) const {
  const json* value = Find(name);
  if (!value) return std::nullopt;
  // Non-negative integers parse as unsigned, so 9223372036854775808 would turn negative when read
  // as int64_t and is refused. So is 5.0, which parses as floating point.
  if (!value->is_number_integer() || (value->is_number_unsigned() && value->get<uint64_t>() > INT64_MAX)) {
    throw ServiceError::InvalidField(name, "The " + name + " field must be a whole number.");
  }
  return value->get<int64_t>();
}

RequestBody RequestBody::Object(const std::string& name) const {
  const json* value = Find(name);
  if (!value) throw ServiceError::InvalidField(name, "The " + name + " field is required.");
  if (!value->is_object()) throw ServiceError::InvalidField(name, "The " + name + " field must be an object.");
  // Copies the member, so the result can outlive the body it came from.
  return RequestBody(*value);
}

}  // namespace deckstar::service
