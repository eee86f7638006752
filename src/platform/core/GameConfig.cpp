/*
 * Reads the starting scene's name from game.json, checking the file, the JSON, the member and the
 * name in turn. The first check that fails sets error and returns an empty name; on success error
 * is left untouched.
 */
#include "platform/core/GameConfig.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/ContentPaths.h"

namespace deckstar {

std::string GameConfig::FirstScene(const std::string& contentDir, std::string& error) {
    const std::string file = "content/game.json";
    std::ifstream in(contentDir + "/game.json", std::ios::binary);
    if (!in) {
        error = file + ": no such file (in " + contentDir + ")";
        return {};
    }
    // With exceptions turned off, malformed JSON yields a discarded value, tested below, instead
    // of throwing.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = file + ": expected a JSON object";
        return {};
    }
    auto it = j.find("FirstScene");
    if (it == j.end() || !it->is_string()) {
        error = file + ": /FirstScene: expected a scene name";
        return {};
    }
    std::string name = it->get<std::string>();
    if (!ContentPaths::IsSafeName(name)) {
        error = file + ": /FirstScene: \"" + name + "\" is not a valid content name";
        return {};
    }
    return name;
}

}  // namespace deckstar
