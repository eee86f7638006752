#include "profile/AccountValidator.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>
#include <mutex>
#include <string>

#include "platform/util/Log.h"

namespace deckstar {

namespace {

// The word characters of the pattern, as PCRE2 Unicode properties.
constexpr std::string_view WordClass = R"(\p{L}\p{M}\p{Nd}\p{Pc})";

// Spells every \w of the pattern out as the word class, inside or outside brackets.
std::string ExpandWordClass(std::string_view pattern) {
    std::string out;
    bool inClass = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '\\' && i + 1 < pattern.size()) {
            const char next = pattern[++i];
            if (next == 'w') {
                if (inClass) out.append(WordClass);
                else out.append("[").append(WordClass).append("]");
            } else {
                out.push_back(c);
                out.push_back(next);
            }
            continue;
        }
        if (c == '[' && !inClass) inClass = true;
        else if (c == ']' && inClass) inClass = false;
        out.push_back(c);
    }
    return out;
}

struct CodeFree {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};

// Compiled once; the compiled pattern is safe to share between threads, match data is not.
pcre2_code* EmailCode() {
    static const std::unique_ptr<pcre2_code, CodeFree> code = [] {
        const std::string pattern = ExpandWordClass(AccountValidator::MatchEmailPattern);
        int error = 0;
        PCRE2_SIZE offset = 0;
        // The whole text must match: $ does not also accept a final line break.
        pcre2_code* compiled =
            pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                          PCRE2_UTF | PCRE2_UCP | PCRE2_DOLLAR_ENDONLY, &error, &offset, nullptr);
        if (compiled == nullptr) {
            PCRE2_UCHAR message[256];
            pcre2_get_error_message(error, message, sizeof message);
            Log::Error(std::string("The e-mail pattern does not compile: ") + reinterpret_cast<char*>(message));
        }
        return std::unique_ptr<pcre2_code, CodeFree>(compiled);
    }();
    return code.get();
}

// Labels of the address can be split between the pattern's adjacent letter and word runs in
// many ways; a bounded search keeps a hostile text from taking long (it then reads invalid).
constexpr uint32_t MatchLimit = 1000000;

}  // namespace

bool AccountValidator::IsValidEmail(std::string_view email) {
    if (email.empty()) return false;
    pcre2_code* code = EmailCode();
    if (code == nullptr) return false;
    std::unique_ptr<pcre2_match_context, decltype(&pcre2_match_context_free)> context(
        pcre2_match_context_create(nullptr), &pcre2_match_context_free);
    std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> match(
        pcre2_match_data_create_from_pattern(code, nullptr), &pcre2_match_data_free);
    if (!context || !match) return false;
    pcre2_set_match_limit(context.get(), MatchLimit);
    const int result = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(email.data()), email.size(), 0, 0,
                                   match.get(), context.get());
    return result > 0;
}

std::size_t AccountValidator::Utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        bool valid = length != 0 && i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k)
            valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (!valid) {
            ++units;
            ++i;
            continue;
        }
        units += length == 4 ? 2 : 1;  // beyond the basic plane: a surrogate pair
        i += length;
    }
    return units;
}

bool AccountValidator::IsValidUsername(std::string_view username) {
    const std::size_t length = Utf16Length(username);
    return length >= 3 && length <= 100;
}

bool AccountValidator::IsValidPassword(std::string_view password) {
    const std::size_t length = Utf16Length(password);
    return length >= 6 && length <= 100;
}

}  // namespace deckstar
