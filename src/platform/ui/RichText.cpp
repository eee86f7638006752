/*
 * Tokenize cuts the text into plain pieces and tags, then marks each tag without a partner as
 * literal. Parse and StripTags both read that token list, so they agree on which markup took
 * effect. Parse tracks a stack of colours, a stack of sizes and a bold counter, and pops without
 * checking because every closer that is not literal has an earlier opener of its kind. Kinds pair
 * independently, so bold and colour spans may overlap without nesting.
 */
#include "platform/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <utility>

namespace deckstar {

namespace {

enum class TokenKind { Text, Open, Close };
enum class TagKind { None, Color, Bold, Size };
// Must match the number of TagKind values: it sizes the array of stacks that Tokenize indexes by
// kind.
constexpr std::size_t TagKinds = 4;

// Source is a view into the text being parsed, so tokens must not outlive that text.
struct Token {
    TokenKind Kind = TokenKind::Text;
    TagKind Tag = TagKind::None;
    std::string_view Source;  // the characters as written
    Color TagColor;
    float TagSize = 0.0f;
    bool Literal = false;     // a tag that did not pair up
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter because std::tolower is undefined for negative values, which a
               // plain char can hold for non-ASCII bytes.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool StartsWithIgnoreCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && EqualsIgnoreCase(s.substr(0, prefix.size()), prefix);
}

std::string_view Unquoted(std::string_view value) {
    // The length check stops a single quote character from counting as both the opening and the
    // closing one.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// A size of 1 to 400 units: digits with at most one decimal point, nothing else.
std::optional<float> ParseSize(std::string_view value) {
    if (value.empty() || value.size() > 8) return std::nullopt;
    float whole = 0.0f;
    float scale = 0.0f;  // 0 while before the point
    bool digits = false;
    for (char c : value) {
        // A second point finds scale already set, falls through to the last branch and rejects the
        // value.
        if (c == '.' && scale == 0.0f) {
            scale = 0.1f;
        } else if (c >= '0' && c <= '9') {
            digits = true;
            if (scale == 0.0f) {
                whole = whole * 10.0f + static_cast<float>(c - '0');
            } else {
                // For 12.5 the digits before the point build 12, then the 5 adds 5 * 0.1. Each
                // further digit weighs a tenth of the one before.
                whole += static_cast<float>(c - '0') * scale;
                scale *= 0.1f;
            }
        } else {
            return std::nullopt;
        }
    }
    if (!digits || whole < 1.0f || whole > 400.0f) return std::nullopt;
    return whole;
}

// Reads the tag starting at text[0] == '<' into a token; returns false if it is not one of ours.
bool ReadTag(std::string_view text, Token& token) {
    // Takes the nearest closing bracket even if another opening one lies between. Such a candidate
    // matches no tag, and Tokenize then retries from the next character, so a stray bracket does
    // not hide a real tag after it.
    std::size_t end = text.find('>');
    if (end == std::string_view::npos) return false;
    std::string_view inner = text.substr(1, end - 1);
    token.Source = text.substr(0, end + 1);
    static const std::pair<std::string_view, TagKind> closers[] = {
        {"/color", TagKind::Color}, {"/b", TagKind::Bold}, {"/size", TagKind::Size}};
    for (const auto& [name, kind] : closers) {
        if (EqualsIgnoreCase(inner, name)) {
            token.Kind = TokenKind::Close;
            token.Tag = kind;
            return true;
        }
    }
    if (EqualsIgnoreCase(inner, "b")) {
        token.Kind = TokenKind::Open;
        token.Tag = TagKind::Bold;
        return true;
    }
    if (StartsWithIgnoreCase(inner, "size=")) {
        std::optional<float> size = ParseSize(Unquoted(inner.substr(5)));
        if (!size) return false;
        token.Kind = TokenKind::Open;
        token.Tag = TagKind::Size;
        token.TagSize = *size;
        return true;
    }
    if (!StartsWithIgnoreCase(inner, "color=")) return false;
    std::optional<Color> color = RichText::ParseColor(Unquoted(inner.substr(6)));
    if (!color) return false;
    token.Kind = TokenKind::Open;
    token.Tag = TagKind::Color;
    token.TagColor = *color;
    return true;
}

std::vector<Token> Tokenize(std::string_view text) {
    std::vector<Token> tokens;
    std::size_t textStart = 0;
    auto flushText = [&](std::size_t upTo) {
        if (upTo <= textStart) return;
        Token plain;
        plain.Source = text.substr(textStart, upTo - textStart);
        tokens.push_back(plain);
    };
    std::size_t i = 0;
    while (i < text.size()) {
        Token tag;
        if (text[i] == '<' && ReadTag(text.substr(i), tag)) {
            flushText(i);
            tokens.push_back(tag);
            i += tag.Source.size();
            textStart = i;
        } else {
            // A bracket that starts no known tag is simply stepped over and stays part of the
            // pending plain text.
            ++i;
        }
    }
    flushText(text.size());

    // Pair the tags, each kind with its own kind; whatever is left unpaired reads as plain text.
    std::vector<std::size_t> open[TagKinds];
    for (std::size_t t = 0; t < tokens.size(); ++t) {
        // Plain text tokens select the None stack but never push to it.
        auto& stack = open[static_cast<std::size_t>(tokens[t].Tag)];
        if (tokens[t].Kind == TokenKind::Open) {
            stack.push_back(t);
        } else if (tokens[t].Kind == TokenKind::Close) {
            if (stack.empty()) {
                tokens[t].Literal = true;
            } else {
                // A closer takes the most recent opener of its kind. With two bold openers and one
                // closer, the second opener takes effect and the first is left on the stack to
                // become literal.
                stack.pop_back();
            }
        }
    }
    for (const auto& stack : open) {
        for (std::size_t t : stack) tokens[t].Literal = true;
    }
    return tokens;
}

}  // namespace

std::optional<Color> RichText::ParseColor(std::string_view value) {
    if (!value.empty() && value.front() == '#') {
        std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        // Alpha starts at 1, so the six-digit form is opaque.
        float parts[4] = {1, 1, 1, 1};
        for (std::size_t p = 0; p < hex.size() / 2; ++p) {
            int hi = HexDigit(hex[2 * p]);
            int lo = HexDigit(hex[2 * p + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // Two hex digits make one channel: 80 is 8 * 16 + 0 = 128, and 128 / 255 is about
            // 0.502.
            parts[p] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return Color(parts[0], parts[1], parts[2], parts[3]);
    }
    static const std::pair<std::string_view, Color> names[] = {
        {"white", Color::White()}, {"black", Color::Black()}, {"red", Color::Red()},
        {"green", Color::Green()}, {"blue", Color::Blue()},   {"yellow", Color::Yellow()},
        {"orange", {1.0f, 0.647f, 0.0f, 1.0f}}, {"grey", {0.5f, 0.5f, 0.5f, 1.0f}},
        {"gray", {0.5f, 0.5f, 0.5f, 1.0f}},     {"cyan", {0.0f, 1.0f, 1.0f, 1.0f}},
        {"magenta", {1.0f, 0.0f, 1.0f, 1.0f}},
    };
    for (const auto& [name, color] : names) {
        if (EqualsIgnoreCase(value, name)) return color;
    }
    return std::nullopt;
}

std::vector<TextRun> RichText::Parse(std::string_view text, Color baseColor, TextStyle baseStyle) {
    std::vector<TextRun> runs;
    // The base values sit at the bottom and are never popped, so back() is valid throughout.
    std::vector<Color> colors{baseColor};
    std::vector<float> sizes{baseStyle.Size};
    // A counter rather than a flag, so closing an inner bold span leaves the outer one, or a bold
    // base style, in force.
    int bold = baseStyle.Bold ? 1 : 0;
    auto append = [&](std::string_view piece) {
        if (piece.empty()) return;
        TextStyle style{bold > 0, sizes.back()};
        const Color& c = colors.back();
        // Merges pieces that look alike, such as the text on both sides of a literal tag, or a
        // bold span inside bold text.
        if (!runs.empty() && runs.back().RunColor == c && runs.back().Style == style) {
            runs.back().Text.append(piece);
        } else {
            runs.push_back({std::string(piece), c, style});
        }
    };
    for (const Token& token : Tokenize(text)) {
        if (token.Kind == TokenKind::Text || token.Literal) {
            append(token.Source);
            continue;
        }
        bool opening = token.Kind == TokenKind::Open;
        switch (token.Tag) {
            case TagKind::Color:
                if (opening) {
                    Color c = token.TagColor;
                    // Uses the base alpha, not that of the enclosing colour, so nested colours do
                    // not fade each other: with base 0.5, an opaque tag gives 0.5 at any depth.
                    c.a *= baseColor.a;
                    colors.push_back(c);
                } else {
                    colors.pop_back();
                }
                break;
            case TagKind::Bold: bold += opening ? 1 : -1; break;
            case TagKind::Size:
                if (opening) {
                    sizes.push_back(token.TagSize);
                } else {
                    sizes.pop_back();
                }
                break;
            case TagKind::None: break;
        }
    }
    return runs;
}

std::string RichText::StripTags(std::string_view text) {
    std::string plain;
    for (const Token& token : Tokenize(text)) {
        // The tokens cover the whole input in order, so text without effective tags comes back
        // unchanged.
        if (token.Kind == TokenKind::Text || token.Literal) plain.append(token.Source);
    }
    return plain;
}

}  // namespace deckstar
