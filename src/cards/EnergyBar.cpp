/*
 * Copies the energy level into an image's fill each frame, using the manager looked up once in
 * Start.
 */
#include "cards/EnergyBar.h"

#include "cards/EnergyManager.h"
#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace deckstar {

DECKSTAR_REGISTER(EnergyBar, DECKSTAR_FIELD(Fill), DECKSTAR_FIELD(CellUI))

void EnergyBar::Start() { manager = FindObjectOfType<EnergyManager>(); }

void EnergyBar::Update() {
    EnergyManager* energy = manager.Get();
    Image* fill = Fill.Get();
    if (!energy || !fill || energy->MaxEnergy <= 0) return;
    // The cast keeps the fraction: 4 energy out of 10 gives a fill of 0.4.
    fill->SetFillAmount(energy->Energy() / static_cast<float>(energy->MaxEnergy));
}

}  // namespace deckstar
