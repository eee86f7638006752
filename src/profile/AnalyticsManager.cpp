#include "profile/AnalyticsManager.h"

#include <string>

#include "platform/core/TypeInfo.h"
#include "platform/util/Log.h"

namespace deckstar {

DECKSTAR_REGISTER(AnalyticsManager)

namespace {

// The standard level events carry the level index 0 and "length", then "difficulty".
void SendLevelEvent(const char* event, LevelManager::LevelLength length, LevelManager::LevelDifficulty difficulty) {
    Log::Info(std::string("Analytics ") + event + " (level 0): length " + LevelManager::NameOf(length) +
              ", difficulty " + LevelManager::NameOf(difficulty));
}

}  // namespace

void AnalyticsManager::ReportLevelStarted(LevelManager::LevelLength length, LevelManager::LevelDifficulty difficulty) {
    SendLevelEvent("level_start", length, difficulty);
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

}  // namespace deckstar
