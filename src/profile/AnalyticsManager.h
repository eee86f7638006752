#pragma once

#include "level/LevelManager.h"
#include "platform/core/Component.h"

namespace deckstar {

// Reports what the player does to the analytics events. It only forwards and keeps no state;
// the level events can be sent without an instance.
//
// Only the four level events exist so far (no instance is needed for them). Until there is an events service they go to the
// game's log, one information line each.
class AnalyticsManager : public Component {
    DECKSTAR_COMPONENT(AnalyticsManager, Component)
public:
    static void ReportLevelStarted(LevelManager::LevelLength length, LevelManager::LevelDifficulty difficulty);
    static void ReportLevelComplete(LevelManager::LevelLength length, LevelManager::LevelDifficulty difficulty);
    static void ReportLevelFailed(LevelManager::LevelLength length, LevelManager::LevelDifficulty difficulty);
    static void ReportLevelSkip(LevelManager::LevelLength length, LevelManager::LevelDifficulty difficulty);
};

}  // namespace deckstar
