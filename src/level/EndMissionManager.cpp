/*
 * Marks the level as ended and shows the HUD's end screen, whose button leads to EndAcknowledged
 * and back to the menu.
 */
#include "level/EndMissionManager.h"

#include "level/EndScreen.h"
#include "level/HUD.h"
#include "level/LevelManager.h"
#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"
#include "platform/ui/Button.h"

namespace deckstar {

DECKSTAR_REGISTER(EndMissionManager)

void EndMissionManager::EndLevel(bool succeeded) {
    // Set before the screen is looked up, so HasLevelEnded is true even in a scene without a HUD.
    LevelEnded = true;
    HUD* hud = FindObjectOfType<HUD>();
    GameObject* screenObject = hud ? hud->EndScreen.Get() : nullptr;
    if (!screenObject) return;  // a scene without an end screen cannot show the end
    if (auto* button = screenObject->GetComponent<Button>()) button->OnClick.Add(this, &EndMissionManager::EndAcknowledged);
    if (auto* screen = screenObject->GetComponent<deckstar::EndScreen>()) screen->Show(succeeded);
}

void EndMissionManager::EndAcknowledged() { LevelManager::Instance()->ReturnToMenu(); }

}  // namespace deckstar
