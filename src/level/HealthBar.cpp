#include "level/HealthBar.h"

#include "combat/PlayerShip.h"
#include "combat/Shield.h"
#include "combat/SimpleHull.h"
#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"
#include "platform/ui/Image.h"
#include "weapons/SceneLookup.h"

namespace deckstar {

DECKSTAR_REGISTER(HealthBar, DECKSTAR_FIELD(Player), DECKSTAR_FIELD(HealthPanel), DECKSTAR_FIELD(ShieldPanel))

namespace {
// A zero maximum shows as empty rather than dividing by zero.
float Fraction(int current, int maximum) {
    return maximum > 0 ? static_cast<float>(current) / static_cast<float>(maximum) : 0.0f;
}
}  // namespace

void HealthBar::Update() {
    // The level's ship, as a scene search every frame would find it (kept while it lives).
    Player = Ref<PlayerShip>(FindLevelObject<PlayerShip>());
    float health = 0;
    float shield = 0;
    if (PlayerShip* ship = Player.Get()) {
        if (SimpleHull* hull = ship->Hull()) health = Fraction(hull->CurrentDurability(), hull->Durability);
        if (Shield* s = ship->Shield()) shield = Fraction(s->Power(), s->MaxPower);
    }
    if (Image* image = HealthPanel.Get()) image->SetFillAmount(health);
    if (Image* image = ShieldPanel.Get()) image->SetFillAmount(shield);
}

}  // namespace deckstar
