#pragma once

#include <functional>
#include <string>

#include "level/LevelManager.h"
#include "platform/core/Component.h"

namespace deckstar {

class AnalyticsEventLog;

// Reports what the player does to the analytics events service (AnalyticsEventLog: the file
// analytics.jsonl in the data folder). It only forwards and keeps no state; every report is
// class-wide and works without an instance.
class AnalyticsManager : public Component {
    DECKSTAR_COMPONENT(AnalyticsManager, Component)
public:
    // The recorded manager; made on a new "AnalyticsManager" object when there is none.
    static AnalyticsManager* Instance();
    // Writes what is queued and forgets the record and the events file (tests, a new engine).
    static void ResetClassState();
    // Blocks until every event reported so far is in the file (at quit).
    static void Flush();
    // The events service, opened in the current data folder on first use, posting to the
    // endpoint of AnalyticsSettings (the folder's analytics.json, or SetEndpoint) when one is named.
    static AnalyticsEventLog& Events();
    // An endpoint that wins over the settings file (the command line), for logs opened from now on.
    static void SetEndpoint(const std::string& url);
    // Called with each event line as it is sent, by this and every later events log.
    static void SetEventObserver(std::function<void(const std::string& line)> observer);

    // "level_start" with "length" and "difficulty", then "card_loaded" with "id" per card of
    // the current deck, in deck order.
    static void ReportLevelStarted(LevelManager::LevelLength length, LevelManager::LevelDifficulty difficulty);
    static void ReportLevelComplete(LevelManager::LevelLength length, LevelManager::LevelDifficulty difficulty);
    static void ReportLevelFailed(LevelManager::LevelLength length, LevelManager::LevelDifficulty difficulty);
    static void ReportLevelSkip(LevelManager::LevelLength length, LevelManager::LevelDifficulty difficulty);
    // "screen_visit" with the screen's name.
    static void ReportVisitScreen(const std::string& name);

    void Start() override;
    void OnApplicationQuit() override;
};

}  // namespace deckstar
