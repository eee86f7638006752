#include "platform/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <utility>

namespace deckstar {

namespace {

enum class TokenKind { Text, Open, Close };

struct Token {
    TokenKind Kind = TokenKind::Text;
    std::string_view Source;  // the characters as written
    Color TagColor;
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
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool StartsWithIgnoreCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && EqualsIgnoreCase(s.substr(0, prefix.size()), prefix);
}

// Reads the tag starting at text[0] == '<' into a token; returns false if it is not one of ours.
bool ReadTag(std::string_view text, Token& token) {
    std::size_t end = text.find('>');
    if (end == std::string_view::npos) return false;
    std::string_view inner = text.substr(1, end - 1);
    token.Source = text.substr(0, end + 1);
    if (EqualsIgnoreCase(inner, "/color")) {
        token.Kind = TokenKind::Close;
        return true;
    }
    if (!StartsWithIgnoreCase(inner, "color=")) return false;
    std::string_view value = inner.substr(6);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    std::optional<Color> color = RichText::ParseColor(value);
    if (!color) return false;
    token.Kind = TokenKind::Open;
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
            ++i;
        }
    }
    flushText(text.size());

    // Pair the tags; whatever is left unpaired reads as plain text.
    std::vector<std::size_t> open;
    for (std::size_t t = 0; t < tokens.size(); ++t) {
        if (tokens[t].Kind == TokenKind::Open) {
            open.push_back(t);
        } else if (tokens[t].Kind == TokenKind::Close) {
            if (open.empty()) {
                tokens[t].Literal = true;
            } else {
                open.pop_back();
            }
        }
    }
    for (std::size_t t : open) tokens[t].Literal = true;
    return tokens;
}

}  // namespace

std::optional<Color> RichText::ParseColor(std::string_view value) {
    if (!value.empty() && value.front() == '#') {
        std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        float parts[4] = {1, 1, 1, 1};
        for (std::size_t p = 0; p < hex.size() / 2; ++p) {
            int hi = HexDigit(hex[2 * p]);
            int lo = HexDigit(hex[2 * p + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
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

std::vector<TextRun> RichText::Parse(std::string_view text, Color baseColor) {
    std::vector<TextRun> runs;
    std::vector<Color> colors{baseColor};
    auto append = [&](std::string_view piece) {
        if (piece.empty()) return;
        const Color& c = colors.back();
        if (!runs.empty() && runs.back().RunColor == c) {
            runs.back().Text.append(piece);
        } else {
            runs.push_back({std::string(piece), c});
        }
    };
    for (const Token& token : Tokenize(text)) {
        if (token.Kind == TokenKind::Text || token.Literal) {
            append(token.Source);
        } else if (token.Kind == TokenKind::Open) {
            Color c = token.TagColor;
            c.a *= baseColor.a;
            colors.push_back(c);
        } else {
            colors.pop_back();
        }
    }
    return runs;
}

std::string RichText::StripTags(std::string_view text) {
    std::string plain;
    for (const Token& token : Tokenize(text)) {
        if (token.Kind == TokenKind::Text || token.Literal) plain.append(token.Source);
    }
    return plain;
}

}  // namespace deckstar
