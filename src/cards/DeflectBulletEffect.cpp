/*
 * Turns an enemy projectile into a friendly one when it hits a friendly unit whose shield is up.
 * ApplyEffect rejects the cases that don't apply by returning false, then redirects the
 * projectile, changes its layer and colour, and records it in affectedBullets so that it isn't
 * turned again. A round carried by another projectile is also detached and given a new bullet
 * component. The shield's hit effect is shown last, once the projectile has been dealt with.
 */
#include "cards/DeflectBulletEffect.h"

#include <algorithm>

#include "combat/BulletManager.h"
#include "combat/Shield.h"
#include "combat/ShieldHit.h"
#include "combat/Unit.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/util/Log.h"
#include "weapons/Bullet.h"
#include "weapons/ImpactPoint.h"
#include "weapons/SimpleBullet.h"
#include "weapons/SimpleEnemyBullet.h"

namespace deckstar {

DECKSTAR_REGISTER(DeflectBulletEffect, DECKSTAR_FIELD(DeflectedColor))

namespace {

// Removes the vertical part and rescales to unit length, so the deflected path stays in the
// horizontal plane.
Vector3 Flat(Vector3 v) {
    v.y = 0.0f;
    return v.Normalized();
}

// The nearest SimpleBullet on the object or above it, other than the round itself.
SimpleBullet* Carrier(const Bullet& round) {
    for (Transform* t = &round.GetTransform(); t; t = t->Parent())
        for (SimpleBullet* candidate : t->GetGameObject()->GetComponents<SimpleBullet>())
            if (candidate != &round) return candidate;
    return nullptr;
}

}  // namespace

bool DeflectBulletEffect::ApplyEffect(Bullet& bullet, Unit& spaceship, const ImpactPoint& contact) {
    if (!Enabled()) return false;
    // Drops at most one entry per call whose projectile no longer exists.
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
    // The sign of the normal makes no difference to a reflection: d = (0.6, 0, -0.8) with n = (0,
    // 0, 1) or (0, 0, -1) gives (0.6, 0, 0.8).
    const Vector3 r = Vector3::Reflect(d, n * -1.0f);
    bullet.Fire(r);
    GameObject* object = bullet.GetGameObject();
    object->SetLayer(friendly);
    for (Renderer* renderer : object->GetComponentsInChildren<Renderer>())
        if (Material* material = renderer->GetMaterial()) material->SetMainColor(DeflectedColor);

    BulletManager* manager = BulletManager::Find();
    Transform* managerTransform = manager ? &manager->GetTransform() : nullptr;
    Transform* parent = bullet.GetTransform().Parent();
    // A round with no parent, or directly under the bullet manager, flies by itself and keeps its
    // bullet component.
    if (!parent || parent == managerTransform) {
        affectedBullets.emplace_back(&bullet);
    } else {
        // A round riding on another projectile: it leaves its carrier and flies on by itself.
        SimpleBullet* carrier = Carrier(bullet);
        if (!carrier) {
            Log::Error("Unhandled parent bullet type: " + parent->GetGameObject()->Name() + "." + object->Name());
            return true;
        }
        // Passing true keeps the world position while the parent changes. Without a manager the
        // new parent is null and the round becomes a root object.
        bullet.GetTransform().SetParent(managerTransform, true);
        // The new component takes over on the same object, so strength, durability and impact
        // effect are copied from the old one, while the speed comes from the carrier that was
        // moving the round.
        SimpleEnemyBullet* freed = object->AddComponent<SimpleEnemyBullet>();
        freed->Power = bullet.Power;
        freed->Durability = bullet.Durability;
        freed->CurrentDurability = bullet.CurrentDurability;
        freed->ImpactEffect = bullet.ImpactEffect;
        freed->Speed = carrier->Speed;
        freed->Fire(r);
        object->SetLayer(friendly);
        // Records the new component, since the old one is destroyed next and its entry would no
        // longer match this projectile.
        affectedBullets.emplace_back(freed);
        Destroy(&bullet);
    }

    if (const GameObject* hitEffect = shield->HitEffect.Get()) {
        GameObject* ripple = Instantiate(*hitEffect, &shield->GetTransform());
        ripple->SetActive(true);
        if (ShieldHit* hit = ripple->GetComponent<ShieldHit>()) hit->Activate(contact);
    }
    return true;
}

}  // namespace deckstar
