/*
 * Spends power on hits, regains it over time, and switches renderer and collider along with the up
 * state. The hit that uses up the power calls Deactivate and returns Failed; later ones return
 * Down until Activate refills the shield. Hits and recharge steps share lastChange, so a hit
 * restarts the wait.
 */
#include "combat/SimpleShield.h"

#include "platform/audio/AudioClipField.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"

namespace deckstar {

DECKSTAR_REGISTER(SimpleShield, DECKSTAR_FIELD(RepairTime), DECKSTAR_FIELD(ShieldUp), DECKSTAR_FIELD(ShieldDown))

Shield::ImpactStatus SimpleShield::TakeImpact(DamageImpact impact) {
    if (!IsUp()) return ImpactStatus::Down;
    SetPower(Power() - impact.power);
    lastChange = Time::Now();
    if (Power() > 0) return ImpactStatus::Up;
    // A hit of 5 on 3 points leaves -2, which is reset to 0 here.
    SetPower(0);
    Deactivate();
    return ImpactStatus::Failed;
}

void SimpleShield::Update() {
    if (RepairTime > 0.0f && IsUp() && Power() < MaxPower && Time::Now() - lastChange >= RepairTime) Recharge(1);
}

void SimpleShield::Recharge(int) {
    lastChange = Time::Now();
    SetPower(Power() + 1);
}

void SimpleShield::Activate() {
    // Tested before SetIsUp, so the sound plays only when the shield was down.
    if (!IsUp()) Play(ShieldUp);
    SetIsUp(true);
    SetPower(MaxPower);
    SwitchParts(true);
}

void SimpleShield::Deactivate() {
    SetIsUp(false);
    SwitchParts(false);
    Play(ShieldDown);
}

void SimpleShield::SwitchParts(bool on) {
    if (Renderer* renderer = GetComponent<Renderer>()) renderer->SetEnabled(on);
    if (Collider* collider = GetComponent<Collider>()) collider->SetEnabled(on);
}

void SimpleShield::Play(const std::shared_ptr<const AudioClip>& clip) {
    if (!clip) return;
    AudioSource::Of(*GetGameObject()).PlayOneShot(clip, 1.0f);
}

}  // namespace deckstar
