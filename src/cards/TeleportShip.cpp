/*
 * Moves the ship between two fades, run as a small state machine. Activate picks the destination,
 * stops the ship's movement and starts the first fade. Update then advances the fade each frame,
 * moves the ship at the turning point, plays the fade backwards and gives movement back. State,
 * FadeTween and the chosen position carry the progress from frame to frame.
 */
#include "cards/TeleportShip.h"

#include "cards/TeleportLocation.h"
#include "combat/PlayerShip.h"
#include "combat/SimplePlayerMovement.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/render/Renderer.h"

namespace deckstar {

DECKSTAR_REGISTER(TeleportShip, DECKSTAR_FIELD(TransitionTime))

bool TeleportShip::Activate() {
    Player = FindObjectOfType<PlayerShip>();
    PlayerShip* ship = Player.Get();
    if (!ship) return false;
    // A level without teleport points gives nowhere to go: the tap is refused.
    const Vector3 from = ship->GetTransform().Position();
    bool found = false;
    float best = 0.0f;
    // The class needs its full name here because the member TeleportLocation, a position, hides
    // it.
    for (::deckstar::TeleportLocation* point : FindObjectsOfType<::deckstar::TeleportLocation>()) {
        const Vector3 at = point->GetTransform().Position();
        const float distance = Vector3::Distance(from, at);
        // The first point is taken at any distance, even 0. After that only a strictly farther one
        // replaces it, so distances 40, 90, 90 keep the second.
        if (!found || distance > best) {
            found = true;
            best = distance;
            TeleportLocation = at;
        }
    }
    if (!found) return false;
    FadeTween.Start(0.0f, 1.0f, TransitionTime, Easing::CubicInOut);
    State = ActiveState::FadingOut;
    // The ship stands still until it is visible again.
    if (SimplePlayerMovement* movement = ship->GetComponent<SimplePlayerMovement>()) {
        movement->SetSpeed(0.0f);
        movement->SetEnabled(false);
    }
    return true;
}

void TeleportShip::FadeStep() {
    FadeTween.Advance(Time::DeltaTime());
    PlayerShip* ship = Player.Get();
    if (!ship) return;
    for (Renderer* renderer : ship->GetComponentsInChildren<Renderer>(true)) {
        Material* material = renderer->GetMaterial();
        // Materials without the property are left alone, so mixed renderers under the ship are
        // fine.
        if (material && material->HasProperty(ThresholdProperty)) material->SetFloat(ThresholdProperty, FadeTween.Value());
    }
}

void TeleportShip::Update() {
    PlayerShip* ship = Player.Get();
    if (!ship) return;
    if (State == ActiveState::FadingOut) {
        FadeStep();
        // FadeStep has already run for this frame, so the ship jumps only after the whole fade-out
        // time. With 0.25 seconds each way, a teleport takes about half a second.
        if (FadeTween.Elapsed() >= TransitionTime) {
            ship->GetTransform().SetPosition(TeleportLocation);
            State = ActiveState::FadingIn;
            FadeTween.Start(1.0f, 0.0f, TransitionTime, Easing::CubicInOut);
        }
    } else if (State == ActiveState::FadingIn) {
        FadeStep();
        if (FadeTween.Elapsed() >= TransitionTime) {
            State = ActiveState::Off;
            if (SimplePlayerMovement* movement = ship->GetComponent<SimplePlayerMovement>()) movement->SetEnabled(true);
        }
    }
}

}  // namespace deckstar
