#pragma once

#include <string>

namespace deckstar {

// Where the analytics events go besides the events file: the data folder's analytics.json,
// {"Endpoint": "http://host:port/path", "TimeoutSeconds": 5}, then the program's command line
// (--analytics-endpoint URL), which wins. No endpoint: the file only.
struct AnalyticsSettings {
    static constexpr const char* FileName = "analytics.json";
    static constexpr double DefaultTimeoutSeconds = 5.0;

    std::string Endpoint;
    double TimeoutSeconds = DefaultTimeoutSeconds;

    // Reads the members above over the current values; a missing file changes nothing, a file
    // that is not a JSON object, or an endpoint that is not an http or https address, is
    // reported as a warning and changes nothing.
    bool ReadFile(const std::string& path);
    static bool IsHttpAddress(const std::string& url);
};

}  // namespace deckstar
