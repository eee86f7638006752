/*
 * Checks content names part by part and joins them into file paths. File and Display build their
 * strings without checking, so IsSafeName has to accept a name first.
 */
#include "platform/core/ContentPaths.h"

namespace deckstar {

bool ContentPaths::IsSafeName(std::string_view name) {
    if (name.empty() || name.size() > 256) return false;
    size_t start = 0;
    // The bound is <= so that "Ship/" gets a second round with start at 5, equal to its size, and
    // is refused for the empty last part.
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        std::string_view part = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part) {
            bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                      c == '-' || c == ' ' || c == '.';
            if (!ok) return false;
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::string ContentPaths::File(const std::string& contentDir, const char* kind, const std::string& name) {
    return contentDir + "/" + kind + "/" + name + ".json";
}

std::string ContentPaths::Display(const char* kind, const std::string& name) {
    return std::string("content/") + kind + "/" + name + ".json";
}

}  // namespace deckstar
