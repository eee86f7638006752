/*
 * Keeps one table of names and values per enum type, filled during static initialization by
 * DECKSTAR_ENUM and searched when content gives an enum by name. The macro hands over its
 * arguments twice, once as text and once as values, and Register pairs the two lists by position.
 */
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace deckstar {

// Names of an enum's values for content files (which may give either the number or the name).
// Declared once in a .cpp: DECKSTAR_ENUM(Hull::ImpactStatus, Full, Damaged, Failed)
template <class E>
class EnumNames {
public:
    static bool Register(std::string_view names, std::vector<E> values) {
        auto& table = Table();
        table.clear();
        size_t i = 0;
        // Stops at the end of the shorter list, so a name without a value is never stored.
        while (!names.empty() && i < values.size()) {
            size_t comma = names.find(',');
            std::string_view part = names.substr(0, comma);
            // Without a comma the part was the whole rest, and emptying names ends the loop.
            // "Full, Damaged" gives "Full" and then " Damaged", trimmed below.
            names = comma == std::string_view::npos ? std::string_view{} : names.substr(comma + 1);
            while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
            while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
            table.emplace_back(std::string(part), values[i++]);
        }
        return true;
    }
    // The pointer leads into the table, so another Register for the same enum invalidates it.
    static const E* Find(std::string_view name) {
        for (const auto& [n, v] : Table())
            if (n == name) return &v;
        return nullptr;
    }
    // If two names share a value, the one registered first is returned; an unregistered value
    // gives an empty string.
    static std::string NameOf(E value) {
        for (const auto& [n, v] : Table())
            if (v == value) return n;
        return {};
    }

private:
    static std::vector<std::pair<std::string, E>>& Table() {
        // Built on first use, so Register can run from a static initializer in any .cpp, whatever
        // their order.
        static std::vector<std::pair<std::string, E>> table;
        return table;
    }
};

}  // namespace deckstar

#define DECKSTAR_ENUM_CONCAT_INNER(a, b) a##b
// The extra level expands __COUNTER__ before ## pastes it, which gives each use its own variable
// name.
#define DECKSTAR_ENUM_CONCAT(a, b) DECKSTAR_ENUM_CONCAT_INNER(a, b)
#define DECKSTAR_ENUM(Type, ...)                                                              \
    [[maybe_unused]] static const bool DECKSTAR_ENUM_CONCAT(deckstarEnum, __COUNTER__) =      \
        ::deckstar::EnumNames<Type>::Register(#__VA_ARGS__, [] {                             \
            using enum Type;                                                                 \
            return std::vector<Type>{__VA_ARGS__};                                           \
        }());
