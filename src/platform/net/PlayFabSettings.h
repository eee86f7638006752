#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace deckstar {

// Where the backend client sends its calls. Read once at start-up from the backend settings
// file, then from the command line (--backend URL, --title-id ID, --backend-timeout SECONDS),
// the command line winning. An empty BaseUrl means the embedded local service: whoever links
// that service registers a starter that brings it up and returns its address.
struct PlayFabSettings {
    static constexpr const char* DefaultTitleId = "DECK1";
    static constexpr double DefaultTimeoutSeconds = 10.0;

    std::string TitleId = DefaultTitleId;
    std::string BaseUrl;
    double TimeoutSeconds = DefaultTimeoutSeconds;

    // Reads {"TitleId": text, "BaseUrl": text, "TimeoutSeconds": number} over the current values;
    // a missing file changes nothing, an unreadable one is reported and changes nothing.
    bool ReadFile(const std::string& path);
    // Applies the options above; other arguments are left for others to read.
    void ReadCommandLine(const std::vector<std::string>& args);
    // Removes the options above (as "--option VALUE" or "--option=VALUE") from args and returns
    // them as "--option", "VALUE" pairs, so a program's own parser never sees them.
    static std::vector<std::string> TakeCommandLine(std::vector<std::string>& args);

    // The address to use: BaseUrl, or the embedded service's address when it is empty and a
    // starter is registered; empty when neither is available.
    std::string ResolveBaseUrl() const;

    // The process-wide settings the backend hub uses.
    static PlayFabSettings& Shared();
    static void SetEmbeddedServiceStarter(std::function<std::string()> starter);
    // Forgets the started service's address, so the next ResolveBaseUrl starts it again (after it stopped).
    static void ForgetEmbeddedAddress();
};

}  // namespace deckstar
