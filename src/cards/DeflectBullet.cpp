/*
 * Couples a timed ability to a DeflectBulletEffect on the same object: Start finds or adds the
 * effect, and Activate and Deactivate switch it together with the ability.
 */
#include "cards/DeflectBullet.h"

#include "cards/DeflectBulletEffect.h"
#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(DeflectBullet)

void DeflectBullet::Start() {
    DeflectBulletEffect* effect = GetComponent<DeflectBulletEffect>();
    if (!effect) effect = GetGameObject()->AddComponent<DeflectBulletEffect>();
    effect_ = effect;
    SetEnabled(false);  // no per-frame step until played
}

bool DeflectBullet::Activate() {
    if (!DurationAbility::Activate()) return false;
    // Update must run again from here, because its StepDuration is what ends the ability.
    SetEnabled(true);
    if (DeflectBulletEffect* effect = effect_.Get()) effect->AbilityEffect::Activate();
    return true;
}

void DeflectBullet::Deactivate() {
    DurationAbility::Deactivate();
    SetEnabled(false);
    if (DeflectBulletEffect* effect = effect_.Get()) effect->AbilityEffect::Deactivate();
}

}  // namespace deckstar
