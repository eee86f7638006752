#pragma once

#include <string>
#include <string_view>

namespace deckstar {

// Where content files live and how messages name them. Names come from content and from the
// service (item identifiers name templates), so they are checked before they become paths.
class ContentPaths {
public:
    // Letters, digits, '_', '-', ' ', '.' in '/'-separated parts; no empty, "." or ".." parts.
    static bool IsSafeName(std::string_view name);
    // kind: "scenes", "templates", "text".
    static std::string File(const std::string& contentDir, const char* kind, const std::string& name);
    // "content/scenes/Demo.json"
    static std::string Display(const char* kind, const std::string& name);
};

}  // namespace deckstar
