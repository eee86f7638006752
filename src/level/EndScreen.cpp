/*
 * Activates the end screen and chooses between its success and failure panels, skipping references
 * that are not set.
 */
#include "level/EndScreen.h"

#include <string>

#include "level/LevelManager.h"
#include "platform/core/TypeInfo.h"
#include "platform/ui/Text.h"

namespace deckstar {

DECKSTAR_REGISTER(EndScreen, DECKSTAR_FIELD(Success), DECKSTAR_FIELD(Failure), DECKSTAR_FIELD(RewardsPanel),
                  DECKSTAR_FIELD(RewardsNotice))

void EndScreen::Show(bool succeeded) {
    GetGameObject()->SetActive(true);
    if (GameObject* panel = Success.Get()) panel->SetActive(succeeded);
    if (GameObject* panel = Failure.Get()) panel->SetActive(!succeeded);
    // The text is filled in after a failure too. A set notice needs a LevelManager with a current
    // mission.
    if (Text* notice = RewardsNotice.Get())
        notice->SetText("Credits Earned: " + std::to_string(LevelManager::Instance()->CurrentMission->Reward));
    if (GameObject* panel = RewardsPanel.Get()) panel->SetActive(succeeded);
}

}  // namespace deckstar
