/*
 * Reads optional analytics settings from a JSON file, changing a field only when its entry has the
 * right type and passes its check, so earlier values survive a missing or partial file.
 */
#include "profile/AnalyticsSettings.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/util/Log.h"

namespace deckstar {

bool AnalyticsSettings::IsHttpAddress(const std::string& url) {
    // The size tests reject a bare scheme: the 7-character http prefix needs at least an eighth
    // character.
    return (url.rfind("http://", 0) == 0 && url.size() > 7) || (url.rfind("https://", 0) == 0 && url.size() > 8);
}

bool AnalyticsSettings::ReadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return false;
    // With exceptions turned off, malformed text yields a discarded value, which the is_object
    // test rejects.
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (!json.is_object()) {
        Log::Warning("Analytics settings file is not a JSON object: " + path);
        return false;
    }
    if (auto it = json.find("Endpoint"); it != json.end() && it->is_string()) {
        const std::string endpoint = it->get<std::string>();
        if (endpoint.empty() || IsHttpAddress(endpoint)) Endpoint = endpoint;
        else Log::Warning("Analytics settings: \"Endpoint\" is not an http or https address; events go to the file only");
    }
    if (auto it = json.find("TimeoutSeconds"); it != json.end() && it->is_number() && it->get<double>() > 0)
        TimeoutSeconds = it->get<double>();
    return true;
}

}  // namespace deckstar
