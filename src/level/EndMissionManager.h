#pragma once

#include "platform/core/Component.h"

namespace deckstar {

// Raises the end-of-level screen and sends the player back to the mission list when that
// screen is acknowledged. Lives on the LevelManager object.
class EndMissionManager : public Component {
    DECKSTAR_COMPONENT(EndMissionManager, Component)

    void EndLevel(bool succeeded);
    void EndAcknowledged();
    void ResetLevel() { LevelEnded = false; }
    bool HasLevelEnded() const { return LevelEnded; }

private:
    bool LevelEnded = false;
};

}  // namespace deckstar
