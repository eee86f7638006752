#pragma once

#include <cstddef>
#include <string_view>

namespace deckstar {

// The tests that the account screens run on what the player typed.
class AccountValidator {
public:
    // 245 characters; \w is a word character of any script (see IsValidEmail).
    static constexpr std::string_view MatchEmailPattern =
        R"(^(([\w-]+\.)+[\w-]+|([a-zA-Z]{1}|[\w-]{2,}))@((([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])){1}|([a-zA-Z]+[\w-]+\.)+[a-zA-Z]{2,4})$)";

    // True when the whole text (UTF-8) matches the pattern, case-sensitively. A word character
    // is a letter of any script, a combining mark, a decimal digit of any script or a connector
    // such as the underscore. False for empty or malformed UTF-8 text.
    static bool IsValidEmail(std::string_view email);
    // 3 to 100 UTF-16 code units, both ends included.
    static bool IsValidUsername(std::string_view username);
    // 6 to 100 UTF-16 code units, both ends included.
    static bool IsValidPassword(std::string_view password);

    // The text's length in UTF-16 code units (a byte that is not valid UTF-8 counts as one).
    static std::size_t Utf16Length(std::string_view text);
};

}  // namespace deckstar
