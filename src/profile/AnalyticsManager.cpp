/*
 * Turns level and screen reports into JSON events and passes them to one process-wide event log.
 * Events opens that log on first use from the data folder, the settings file and the command-line
 * endpoint, so the first report fixes the folder and endpoint until ResetClassState. This state
 * lives in a function-local static rather than in the component, which is why the static reports
 * work without an instance.
 */
#include "profile/AnalyticsManager.h"

#include <filesystem>
#include <memory>
#include <string>

#include "backend/ItemId.h"
#include "platform/core/ManagerRecord.h"
#include "cards/CardManager.h"
#include "cards/Deck.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeInfo.h"
#include "platform/services/AppDataFolder.h"
#include "profile/AnalyticsEventLog.h"
#include "profile/AnalyticsSettings.h"
#include "profile/AnalyticsUploader.h"
#include "platform/util/Log.h"

namespace deckstar {

DECKSTAR_REGISTER(AnalyticsManager)

namespace {

// Endpoint and Observer survive ResetClassState, which drops just the record and the log, so the
// next log picks them up again.
struct ClassState {
    ManagerRecord<AnalyticsManager> Record;
    std::unique_ptr<AnalyticsEventLog> Events;
    std::string Endpoint;  // from the command line
    std::function<void(const std::string&)> Observer;
};

ClassState& State() {
    static ClassState state;
    return state;
}

// The standard level events carry the level index 0, then "length" and "difficulty".
void SendLevelEvent(const char* event, LevelManager::LevelLength length, LevelManager::LevelDifficulty difficulty) {
    nlohmann::ordered_json params{{"level", 0},
                                  {"length", LevelManager::NameOf(length)},
                                  {"difficulty", LevelManager::NameOf(difficulty)}};
    AnalyticsManager::Events().Send(event, std::move(params));
}

}  // namespace

AnalyticsManager* AnalyticsManager::Instance() { return State().Record.GetOrCreate("AnalyticsManager"); }

void AnalyticsManager::ResetClassState() {
    State().Record.Reset();
    // Destroying the log joins its worker, so the queued lines have been handled before this
    // returns.
    State().Events.reset();
}

void AnalyticsManager::Flush() {
    // Looks at the pointer instead of calling Events(), so a flush does not open a log that
    // nothing has used.
    if (State().Events) State().Events->Flush();
}

AnalyticsEventLog& AnalyticsManager::Events() {
    std::unique_ptr<AnalyticsEventLog>& events = State().Events;
    if (!events) {
        Engine* engine = Engine::Current();
        // The engine's DataDir wins; with no engine or an empty DataDir, the app data folder is
        // used.
        std::string folder = engine && !engine->Options().DataDir.empty() ? engine->Options().DataDir
                                                                           : AppDataFolder::Path();
        AnalyticsSettings settings;
        // The result can be ignored: without a readable file the settings keep their defaults and
        // the log still opens.
        settings.ReadFile((std::filesystem::path(folder) / AnalyticsSettings::FileName).string());
        // Has to follow ReadFile, which would otherwise overwrite the command-line address.
        if (!State().Endpoint.empty()) settings.Endpoint = State().Endpoint;
        std::unique_ptr<AnalyticsUploader> uploader;
        if (!settings.Endpoint.empty()) {
            uploader = std::make_unique<AnalyticsUploader>(settings.Endpoint, settings.TimeoutSeconds);
            // Logged before the uploader is moved into the log, since the local pointer is null
            // afterwards.
            Log::Info("Analytics events are also posted to " + uploader->Shown());
        }
        events = std::make_unique<AnalyticsEventLog>((std::filesystem::path(folder) / AnalyticsEventLog::FileName).string(),
                                                     AnalyticsEventLog::DefaultMaxLines, std::move(uploader));
        events->Observer = State().Observer;
    }
    return *events;
}

void AnalyticsManager::SetEndpoint(const std::string& url) {
    // An empty url is accepted and removes the override, so a log opened later takes its endpoint
    // from the settings file.
    if (!url.empty() && !AnalyticsSettings::IsHttpAddress(url)) {
        Log::Warning("The analytics endpoint is not an http or https address; events go to the file only");
        State().Endpoint.clear();
        return;
    }
    State().Endpoint = url;
}

void AnalyticsManager::SetEventObserver(std::function<void(const std::string& line)> observer) {
    State().Observer = std::move(observer);
    // An open log holds its own copy of the function, so that copy is replaced too.
    if (State().Events) State().Events->Observer = State().Observer;
}

void AnalyticsManager::ReportLevelStarted(LevelManager::LevelLength length, LevelManager::LevelDifficulty difficulty) {
    SendLevelEvent("level_start", length, difficulty);
    const Deck* deck = CardManager::Instance()->CurrentDeck.Get();
    if (!deck) return;
    // One event goes out per entry, so a card listed twice is reported twice.
    for (const TemplateRef& card : deck->Cards) Events().Send("card_loaded", nlohmann::ordered_json{{"id", ItemId(card)}});
}
void AnalyticsManager::ReportLevelComplete(LevelManager::LevelLength length, LevelManager::LevelDifficulty difficulty) {
    SendLevelEvent("level_complete", length, difficulty);
}
void AnalyticsManager::ReportLevelFailed(LevelManager::LevelLength length, LevelManager::LevelDifficulty difficulty) {
    SendLevelEvent("level_fail", length, difficulty);
}
void AnalyticsManager::ReportLevelSkip(LevelManager::LevelLength length, LevelManager::LevelDifficulty difficulty) {
    SendLevelEvent("level_skip", length, difficulty);
}

void AnalyticsManager::ReportVisitScreen(const std::string& name) {
    Events().Send("screen_visit", nlohmann::ordered_json{{"screen_name", name}});
}

// The claim's result is not needed, because the reports do not depend on which instance holds the
// record.
void AnalyticsManager::Start() { State().Record.Claim(this); }

void AnalyticsManager::OnApplicationQuit() { Flush(); }

}  // namespace deckstar
