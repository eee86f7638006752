/*
 * Drives a beam and its hum from a ray cast along the gun's facing every frame. On a hit, Update
 * stretches the beam to the hit distance, ticks damage on the object and fades the sound in;
 * otherwise the beam returns to DefaultLength and the sound fades out. The gun only requests
 * lengths, and the beam moves towards them in its own Update. Fire rate changes and bullet effects
 * are passed straight to the beam.
 */
#include "weapons/LaserGun.h"

#include <algorithm>

#include "combat/Shield.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "weapons/BulletEffect.h"
#include "weapons/LaserBeam.h"

namespace deckstar {

DECKSTAR_REGISTER(LaserGun, DECKSTAR_FIELD(Beam), DECKSTAR_FIELD(LaserSound), DECKSTAR_FIELD(LayerTarget),
                  DECKSTAR_FIELD(DefaultLength), DECKSTAR_FIELD(RequireHull), DECKSTAR_FIELD(AudioTransitionTime),
                  DECKSTAR_FIELD(AudioSwitchTime), DECKSTAR_FIELD(AudioSwitchedTime))

namespace {
// The player's effects volume: the hum never grows louder than it.
float EffectsVolume() { return AudioMixer::IsChannel("Effects") ? AudioMixer::Volume("Effects") : 1.0f; }
}  // namespace

void LaserGun::SetActive(bool active) {
    Weapon::SetActive(active);
    // Length 0 is a request too: the beam shrinks to it at its own speed instead of vanishing at
    // once.
    if (!active)
        if (LaserBeam* beam = Beam.Get()) beam->SetBeamLength(0.0f);
}

void LaserGun::MultiplyFireRate(float multiplier) {
    if (LaserBeam* beam = Beam.Get()) beam->MultiplyFireRate(multiplier);
}

void LaserGun::AddBulletEffect(BulletEffect* effect) {
    Weapon::AddBulletEffect(effect);
    // The beam is already in flight, so the effect must act on it now; SimpleGun can instead apply
    // effects to each new projectile.
    if (LaserBeam* beam = Beam.Get(); beam && effect) effect->Activate(*beam);
}

void LaserGun::RemoveBulletEffect(BulletEffect* effect) {
    Weapon::RemoveBulletEffect(effect);
    if (LaserBeam* beam = Beam.Get(); beam && effect) effect->Deactivate(*beam);
}

bool LaserGun::GetHit(RaycastHit& hit) const {
    uint32_t mask = Layers::Mask({LayerTarget});
    const Transform& t = GetTransform();
    if (!RequireHull) return Physics::Raycast(t.Position(), t.Forward(), hit, Physics::Infinity, mask);
    // With RequireHull, hits on shields are passed over and the first other hit in the returned
    // order counts. Without it, a shield on the target layer stops the ray like anything else.
    for (const RaycastHit& h : Physics::RaycastAll(t.Position(), t.Forward(), Physics::Infinity, mask)) {
        if (h.Object && h.Object->GetComponent<Shield>()) continue;
        hit = h;
        return true;
    }
    return false;
}

void LaserGun::Start() {
    if (LaserBeam* beam = Beam.Get()) beam->SetBeamLength(DefaultLength);
    if (AudioSource* sound = LaserSound.Get()) sound->SetVolume(0.0f);
}

void LaserGun::Update() {
    LaserBeam* beam = Beam.Get();
    AudioSource* sound = LaserSound.Get();
    float dt = Time::DeltaTime();
    RaycastHit hit;
    if (GetHit(hit)) {
        if (beam) {
            beam->SetBeamLength(hit.Distance);
            beam->TickDamage(hit.Object);
        }
        if (sound) {
            if (!sound->IsPlaying()) {
                sound->Play();
                // Stamped only when playback starts, so the minimum run is measured from there,
                // not from the last frame with a target.
                AudioSwitchedTime = Time::Now();
            }
            float limit = std::min(1.0f, EffectsVolume());
            // AudioTransitionTime is the time for a full 0 to 1 fade: at 0.1 s, a 0.02 s frame
            // adds 0.2.
            if (sound->Volume < limit) sound->SetVolume(std::min(limit, sound->Volume + dt / AudioTransitionTime));
        }
        return;
    }
    if (sound && Time::Now() - AudioSwitchedTime > AudioSwitchTime) {
        if (sound->Volume > 0.0f) sound->SetVolume(std::max(0.0f, sound->Volume - dt / AudioTransitionTime));
        // Pausing at silence makes IsPlaying false, so the next hit restarts playback and the
        // minimum run.
        if (sound->IsPlaying() && sound->Volume <= 0.0f) sound->Pause();
    }
    if (beam) beam->SetBeamLength(DefaultLength);
}

}  // namespace deckstar
