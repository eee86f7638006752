/*
 * Polls the enemy manager on each update and rewrites the counter from it, leaving the text as it
 * was while there is no manager.
 */
#include "level/WavesLabel.h"

#include <string>

#include "level/EnemyManager.h"
#include "platform/core/TypeInfo.h"
#include "platform/ui/Text.h"

namespace deckstar {

DECKSTAR_REGISTER(WavesLabel)

void WavesLabel::Update() {
    EnemyManager* runner = EnemyManager::Instance();
    Text* text = GetComponent<Text>();
    if (!runner || !text) return;
    text->SetText("Waves: " + std::to_string(runner->CurrentWave()) + "/" + std::to_string(runner->NumWaves()));
}

}  // namespace deckstar
