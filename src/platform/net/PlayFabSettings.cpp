/*
 * Fills the backend settings from a JSON file and from command-line options, and works out the
 * address that calls go to. Both readers write over the current values, so whichever runs last
 * wins. When BaseUrl is empty, the address comes from a starter record that belongs to the
 * process, not to one settings object, and has its own mutex.
 */
#include "platform/net/PlayFabSettings.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <mutex>

#include "platform/util/Log.h"

namespace deckstar {

namespace {

struct EmbeddedStarter {
    std::mutex Mutex;
    std::function<std::string()> Start;
    std::string Address;  // started once per process
};

EmbeddedStarter& Starter() {
    static EmbeddedStarter starter;
    return starter;
}

}  // namespace

bool PlayFabSettings::ReadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return false;
    // With exceptions turned off, a syntax error yields a discarded value, which is not an object
    // and so ends in the warning below.
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (!json.is_object()) {
        Log::Warning("Backend settings file is not a JSON object: " + path);
        return false;
    }
    if (auto it = json.find("TitleId"); it != json.end() && it->is_string()) TitleId = it->get<std::string>();
    if (auto it = json.find("BaseUrl"); it != json.end() && it->is_string()) BaseUrl = it->get<std::string>();
    // A zero or negative time-out is skipped, leaving the value set before.
    if (auto it = json.find("TimeoutSeconds"); it != json.end() && it->is_number() && it->get<double>() > 0)
        TimeoutSeconds = it->get<double>();
    return true;
}

void PlayFabSettings::ReadCommandLine(const std::vector<std::string>& args) {
    // Stops one short of the end, because an option in last place has no value to read.
    for (size_t i = 0; i + 1 < args.size(); ++i) {
        const std::string& option = args[i];
        const std::string& value = args[i + 1];
        if (option == "--backend") {
            BaseUrl = value;
        } else if (option == "--title-id") {
            TitleId = value;
        } else if (option == "--backend-timeout") {
            try {
                double seconds = std::stod(value);
                if (seconds > 0) TimeoutSeconds = seconds;
            } catch (const std::exception&) {
                Log::Warning("Ignoring --backend-timeout " + value + ": not a number of seconds");
            }
        } else {
            continue;
        }
        // Steps over the value, so that it is not read as an option itself.
        ++i;
    }
}

std::vector<std::string> PlayFabSettings::TakeCommandLine(std::vector<std::string>& args) {
    static const char* const options[] = {"--backend", "--title-id", "--backend-timeout"};
    std::vector<std::string> taken, rest;
    for (size_t i = 0; i < args.size(); ++i) {
        bool matched = false;
        for (const char* option : options) {
            // The "=" in the prefix test keeps --backend from claiming "--backend-timeout=5". An
            // option in last place without a value matches neither form and stays in args.
            const std::string name = option;
            if (args[i] == name && i + 1 < args.size()) {
                taken.push_back(name);
                taken.push_back(args[++i]);
                matched = true;
            } else if (args[i].rfind(name + "=", 0) == 0) {
                taken.push_back(name);
                taken.push_back(args[i].substr(name.size() + 1));
                matched = true;
            }
            if (matched) break;
        }
        if (!matched) rest.push_back(args[i]);
    }
    args = std::move(rest);
    return taken;
}

std::string PlayFabSettings::ResolveBaseUrl() const {
    if (!BaseUrl.empty()) return BaseUrl;
    auto& starter = Starter();
    // Held while Start runs, so concurrent callers wait and share one address; the starter must
    // not call back into functions that take this mutex. An empty result is not remembered, and
    // the next call tries again.
    std::lock_guard lock(starter.Mutex);
    if (starter.Address.empty() && starter.Start) starter.Address = starter.Start();
    return starter.Address;
}

PlayFabSettings& PlayFabSettings::Shared() {
    static PlayFabSettings settings;
    return settings;
}

void PlayFabSettings::SetEmbeddedServiceStarter(std::function<std::string()> starter) {
    auto& embedded = Starter();
    std::lock_guard lock(embedded.Mutex);
    embedded.Start = std::move(starter);
    // Drops the previous starter's address; otherwise the new starter would not run.
    embedded.Address.clear();
}

void PlayFabSettings::ForgetEmbeddedAddress() {
    auto& embedded = Starter();
    std::lock_guard lock(embedded.Mutex);
    embedded.Address.clear();
}

}  // namespace deckstar
