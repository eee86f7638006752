/*
 * Checks that a sealed text can be read back with the same key and field name, and that foreign,
 * shortened or altered input yields no value at all. A sealed text is a mark followed by a body,
 * and the tests index from Mark.size() so that they can change one part and leave the other as it
 * was. Keys here are one byte value repeated, so two seals differ in key when their fills differ.
 */
#include "platform/services/PasswordSeal.h"

#include <gtest/gtest.h>

namespace deckstar {
namespace {

KeyStore::Key KeyOf(unsigned char fill) {
    KeyStore::Key key;
    key.fill(fill);
    return key;
}

TEST(PasswordSealTest, RoundTripWithAFreshNoncePerSeal) {
    const PasswordSeal seal(KeyOf(7));
    for (const std::string& plain : {std::string("secret1"), std::string("x"), std::string("pässwörd ✓"), std::string(300, 'p')}) {
        const std::string first = seal.Seal(plain, "password");
        const std::string second = seal.Seal(plain, "password");
        EXPECT_TRUE(PasswordSeal::IsSealed(first));
        EXPECT_NE(first, second) << "nonce reused";
        // A single letter such as "x" can turn up in the encoded body by chance, so short inputs
        // skip this check.
        if (plain.size() > 3) {
            EXPECT_EQ(first.find(plain), std::string::npos) << "readable";
        }
        EXPECT_EQ(seal.Unseal(first, "password"), plain);
        EXPECT_EQ(seal.Unseal(second, "password"), plain);
    }
}

TEST(PasswordSealTest, SealedTextIsPrintableAfterTheMark) {
    const std::string sealed = PasswordSeal(KeyOf(1)).Seal("secret", "password");
    for (char c : sealed.substr(PasswordSeal::Mark.size()))
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') << int(c);
}

TEST(PasswordSealTest, RefusesAnythingNotSealedByThisKeyForThisField) {
    const PasswordSeal seal(KeyOf(7));
    const std::string sealed = seal.Seal("secret1", "password");

    EXPECT_FALSE(PasswordSeal(KeyOf(8)).Unseal(sealed, "password")) << "foreign key";
    EXPECT_FALSE(seal.Unseal(sealed, "email")) << "wrong field";
    EXPECT_FALSE(seal.Unseal("secret1", "password")) << "plain value";
    EXPECT_FALSE(seal.Unseal(sealed.substr(0, sealed.size() - 1), "password")) << "truncated";
    EXPECT_FALSE(seal.Unseal(std::string(PasswordSeal::Mark) + "AAAA", "password")) << "too short";
    EXPECT_FALSE(seal.Unseal(PasswordSeal::Mark, "password")) << "mark alone";
    EXPECT_FALSE(seal.Unseal(std::string(PasswordSeal::Mark) + "!!not base64!!", "password"));

    std::string otherVersion = sealed;
    // The version character is the last but one of the mark; the body stays intact, so the refusal
    // comes from the mark.
    otherVersion[PasswordSeal::Mark.size() - 2] = '2';
    EXPECT_FALSE(seal.Unseal(otherVersion, "password")) << "unknown version";

    // Every single changed character of the body is caught by the tag.
    for (size_t i = PasswordSeal::Mark.size(); i < sealed.size(); ++i) {
        std::string tampered = sealed;
        // Writing 'B' over an 'A' and 'A' over anything else guarantees a real change at each
        // position, still with a character the body may contain.
        tampered[i] = tampered[i] == 'A' ? 'B' : 'A';
        EXPECT_FALSE(seal.Unseal(tampered, "password")) << "changed at " << i;
    }
}

TEST(PasswordSealTest, MarkCannotBeginTypedText) {
    EXPECT_LT(static_cast<unsigned char>(PasswordSeal::Mark[0]), 0x20);
    EXPECT_FALSE(PasswordSeal::IsSealed("ds1:abc"));
    // The literal is split because \x takes in every hex digit that follows: "\x01d" would be read
    // as the one character 0x1d. IsSealed accepts a version that Unseal refuses.
    EXPECT_TRUE(PasswordSeal::IsSealed("\x01" "ds7:a later format"));
    EXPECT_FALSE(PasswordSeal::IsSealed(""));
}

}  // namespace
}  // namespace deckstar
