/*
 * Checks account fields against length and character rules. The Check methods throw an error built
 * from the caller's field name, so one rule can serve differently named fields, while
 * IsWellFormedEmail only answers yes or no. Name and password lengths count characters; email
 * limits count bytes.
 */
#include "auth/FieldRules.h"

#include <cctype>

#include "core/ServiceError.h"

namespace deckstar::service {

namespace {

// Both bounds are inclusive.
void CheckLength(const std::string& field, const std::string& value, size_t min, size_t max) {
  size_t count = FieldRules::CharacterCount(value);
  if (count < min || count > max) {
    throw ServiceError::InvalidField(
        field, field + " must be between " + std::to_string(min) + " and " + std::to_string(max) + " characters.");
  }
}

bool HasControlCharacter(const std::string& text) {
  for (unsigned char c : text) {
    // Bytes from 0x80 up pass, so multi-byte UTF-8 text is not taken for control characters.
    if (c < 0x20 || c == 0x7f) return true;
  }
  return false;
}

}  // namespace

size_t FieldRules::CharacterCount(const std::string& text) {
  size_t count = 0;
  for (unsigned char c : text) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so "é" (C3 A9) counts as
    // one character.
    if ((c & 0xC0) != 0x80) ++count;
  }
  return count;
}

void FieldRules::CheckUsername(const std::string& field, const std::string& username) {
  CheckLength(field, username, 3, 20);
  for (unsigned char c : username) {
    if (!std::isalnum(c) && c != '_' && c != '-' && c != '.') {
      throw ServiceError::InvalidField(field, field + " may hold only letters, digits, '_', '-' and '.'.");
    }
  }
}

void FieldRules::CheckPassword(const std::string& field, const std::string& password) {
  CheckLength(field, password, 6, 100);
}

void FieldRules::CheckEmail(const std::string& field, const std::string& email) {
  if (!IsWellFormedEmail(email)) throw ServiceError::InvalidField(field, field + " address format is not valid.");
}

void FieldRules::CheckDisplayName(const std::string& field, const std::string& name) {
  CheckLength(field, name, 3, 25);
  if (HasControlCharacter(name)) throw ServiceError::InvalidField(field, field + " may not hold control characters.");
}

bool FieldRules::IsWellFormedEmail(const std::string& email) {
  // local@domain.tld: printable, no spaces, one '@', a dot inside the domain, no empty labels.
  if (email.size() < 5 || email.size() > 254 || HasControlCharacter(email)) return false;
  size_t at = email.find('@');
  // The index of '@' is also the length of the local part, so 64 bytes are allowed and 65 are not.
  if (at == std::string::npos || at == 0 || at > 64 || email.find('@', at + 1) != std::string::npos) return false;
  std::string domain = email.substr(at + 1);
  // This refuses "a@.com", "a@b.", "a@b..c" and "a@localhost".
  if (domain.empty() || domain.front() == '.' || domain.back() == '.' || domain.find("..") != std::string::npos ||
      domain.find('.') == std::string::npos) {
    return false;
  }
  for (unsigned char c : email) {
    if (c == ' ' || c == '"' || c == ',' || c == ';' || c == '<' || c == '>' || c == '(' || c == ')' || c == '[' ||
        c == ']' || c == '\\') {
      return false;
    }
  }
  for (unsigned char c : domain) {
    // Bytes from 0x80 up are let through, so domains written in non-ASCII letters pass.
    if (!std::isalnum(c) && c != '-' && c != '.' && c < 0x80) return false;
  }
  return true;
}

}  // namespace deckstar::service
