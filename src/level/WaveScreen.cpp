/*
 * Shows its object, then a delayed call hides it again and raises OnFinished, so listeners hear of
 * it only after the notice is gone.
 */
#include "level/WaveScreen.h"

#include <string>

#include "level/EnemyManager.h"
#include "platform/core/TypeInfo.h"
#include "platform/ui/Text.h"

namespace deckstar {

DECKSTAR_REGISTER(WaveScreen, DECKSTAR_FIELD(WaveCompleted), DECKSTAR_FIELD(ShowLength), DECKSTAR_FIELD(IncomingNotice))

void WaveScreen::Show(int wave) {
    EnemyManager* runner = EnemyManager::Instance();
    // With 10 waves, wave 9 shows the notice and wave 10 hides it.
    if (GameObject* incoming = IncomingNotice.Get()) incoming->SetActive(runner && wave < runner->NumWaves());
    if (Text* text = WaveCompleted.Get()) text->SetText("Wave " + std::to_string(wave) + " Completed!");
    GetGameObject()->SetActive(true);
    Invoke([this] { Complete(); }, static_cast<float>(ShowLength));
}

void WaveScreen::Complete() {
    GetGameObject()->SetActive(false);
    OnFinished.Invoke();
}

}  // namespace deckstar
