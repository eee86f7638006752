#include "profile/AccountValidator.h"

#include <string>

#include <gtest/gtest.h>

namespace deckstar {
namespace {

TEST(AccountValidatorTest, PatternIsTheAgreedText) {
    EXPECT_EQ(AccountValidator::MatchEmailPattern.size(), 245u);
}

TEST(AccountValidatorTest, Email) {
    struct Case {
        const char* Email;
        bool Valid;
    } cases[] = {
        {"pilot@example.com", true},
        {"pilot@ex.io", true},
        {"first.last@mail.example.info", true},
        {"a@example.com", true},               // one ASCII letter
        {"x_y-z@example.org", true},
        {"pilot@example.co.uk", true},
        {"pilot@example.museu", false},        // top label of five letters
        {"pilot@example.c0m", false},          // digit in the top label
        {"pilot.example.com", false},          // no at sign
        {"pilot@@example.com", false},
        {"pilot@example", false},
        {"pilot@1example.com", false},         // a label must begin with an ASCII letter
        {"pilot@e.com", false},                // ... and have two characters
        {"Ünïcødé@example.com", true},         // letters of any script
        {"пилот@example.com", true},
        {"飛行士@example.com", true},
        {"e\xCC\x81t\xC3\xA9@example.com", true},   // combining acute accent
        {"pilot\xE2\x80\xBF" "x@example.com", true},  // connector punctuation (undertie)
        {"\xD9\xA3\xD9\xA4@example.com", true},       // Arabic-Indic digits
        {"pilot@b\xC3\xBC" "cher.de", true},         // non-ASCII inside a label, ASCII first
        {"pilot@example.c\xC3\xB6m", false},          // ... but not in the top label
        {"pi lot@example.com", false},
        {"pilot\xE2\x82\xAC@example.com", false},     // a currency sign is no word character
        {"pilot@192.168.0.1", true},           // an IPv4 form
        {"pilot@255.255.255.255", true},
        {"pilot@256.1.1.1", false},
        {"pilot@1.2.3", false},
        {"pilot@example.com\n", false},        // the whole text must match
        {"\npilot@example.com", false},
        {"pilot@Example.COM", true},
        {"", false},
        {"pilot\xFF@example.com", false},      // not UTF-8
    };
    for (const Case& c : cases) EXPECT_EQ(AccountValidator::IsValidEmail(c.Email), c.Valid) << c.Email;
}

TEST(AccountValidatorTest, HostileAddressIsRejectedQuickly) {
    std::string email = "a@";
    for (int i = 0; i < 30; ++i) email += "abcdefghijklmnop.";
    email += "x1";
    EXPECT_FALSE(AccountValidator::IsValidEmail(email));
}

TEST(AccountValidatorTest, LengthsCountUtf16CodeUnits) {
    struct Case {
        std::string Text;
        bool Username;
        bool Password;
    } cases[] = {
        {std::string(2, 'a'), false, false},
        {std::string(3, 'a'), true, false},
        {std::string(5, 'a'), true, false},
        {std::string(6, 'a'), true, true},
        {std::string(100, 'a'), true, true},
        {std::string(101, 'a'), false, false},
        {"", false, false},
        // Three two-byte characters are three units; one emoji is two units.
        {"\xC3\xA9\xC3\xA9\xC3\xA9", true, false},
        {"\xF0\x9F\x9A\x80", false, false},
        {"a\xF0\x9F\x9A\x80", true, false},
        {"\xF0\x9F\x9A\x80\xF0\x9F\x9A\x80\xF0\x9F\x9A\x80", true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AccountValidator::IsValidUsername(c.Text), c.Username) << c.Text.size() << " bytes";
        EXPECT_EQ(AccountValidator::IsValidPassword(c.Text), c.Password) << c.Text.size() << " bytes";
    }
    std::string fifty;
    for (int i = 0; i < 50; ++i) fifty += "\xF0\x9F\x9A\x80";  // 100 units
    EXPECT_TRUE(AccountValidator::IsValidPassword(fifty));
    EXPECT_FALSE(AccountValidator::IsValidPassword(fifty + "a"));
    EXPECT_EQ(AccountValidator::Utf16Length("\xE2\x82\xAC\xFF"), 2u);
}

}  // namespace
}  // namespace deckstar
