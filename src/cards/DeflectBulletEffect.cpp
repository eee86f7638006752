#include "cards/DeflectBulletEffect.h"

#include <algorithm>

#include "combat/Shield.h"
#include "combat/SpaceShip.h"
#include "platform/core/Layers.h"
#include "platform/core/TypeInfo.h"
#include "weapons/Bullet.h"
#include "weapons/ImpactPoint.h"

namespace deckstar {

DECKSTAR_REGISTER(DeflectBulletEffect)

namespace {
Vector3 Flat(Vector3 v) {
    v.y = 0.0f;
    return v.Normalized();
}
}  // namespace

bool DeflectBulletEffect::ApplyEffect(Bullet& bullet, SpaceShip& spaceship, const ImpactPoint& contact) {
    if (!Enabled()) return false;
    auto gone = std::find_if(affectedBullets.begin(), affectedBullets.end(), [](const Ref<Bullet>& b) { return !b.Get(); });
    if (gone != affectedBullets.end()) affectedBullets.erase(gone);
    if (std::any_of(affectedBullets.begin(), affectedBullets.end(), [&](const Ref<Bullet>& b) { return b.Get() == &bullet; }))
        return false;
    const int friendly = Layers::NameToLayer("Friendly");
    if (spaceship.GetGameObject()->Layer() != friendly) return false;
    Shield* shield = spaceship.GetComponentInChildren<Shield>(true);
    if (!shield || !shield->IsUp()) return false;
    const Vector3 n = Flat(contact.normal);
    const Vector3 d = Flat(bullet.GetTransform().Forward());
    const Vector3 r = Vector3::Reflect(d, n * -1.0f);
    bullet.Fire(r);
    bullet.GetGameObject()->SetLayer(friendly);
    affectedBullets.emplace_back(&bullet);
    return true;
}

}  // namespace deckstar
