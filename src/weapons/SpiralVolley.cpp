/*
 * Builds a ring of rounds under Center, then reveals them as the carrier flies. Start leaves the
 * first round active and queues the others, inactive, in Rounds. Update moves the carrier, takes
 * rounds off the queue by distance travelled and spins Center.
 */
#include "weapons/SpiralVolley.h"

#include <cmath>

#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Mathf.h"
#include "platform/util/Log.h"

namespace deckstar {

DECKSTAR_REGISTER(SpiralVolley, DECKSTAR_FIELD(Center), DECKSTAR_FIELD(RotationSpeed), DECKSTAR_FIELD(Bullet),
                  DECKSTAR_FIELD(NumRounds), DECKSTAR_FIELD(Radius), DECKSTAR_FIELD(Offset),
                  DECKSTAR_FIELD(AngleOffset))

void SpiralVolley::Start() {
    SimpleBullet::Start();
    GameObject* center = Center.Get();
    const GameObject* round = Bullet.Get();
    if (!center || !round) {
        Log::Error("Spiral volley " + GetGameObject()->Name() + " needs a Center and a round template");
        return;
    }
    for (int32_t i = 0; i < NumRounds; ++i) {
        GameObject* copy = Instantiate(*round, &center->GetTransform(), false);
        copy->SetLayer(GetGameObject()->Layer());
        // With AngleOffset 120, Radius 12 and Offset 6, round 1 is shifted by about x 10.4, y -6,
        // z 6.
        float a = static_cast<float>(i) * AngleOffset * Mathf::Deg2Rad;
        Transform& t = copy->GetTransform();
        t.SetPosition(t.Position() + Vector3(Radius * std::sin(a), Radius * std::cos(a), static_cast<float>(i) * Offset));
        if (i == 0) continue;
        copy->SetActive(false);
        Rounds.emplace_back(copy->GetComponent<deckstar::Bullet>());
    }
}

void SpiralVolley::Update() {
    SimpleBullet::Update();
    distanceTravelled += Speed * Time::DeltaTime();
    // The right side counts the rounds already taken off the queue, plus the first. With three
    // rounds and Offset 6, the second appears past 6 units and the third past 12, at most one per
    // frame.
    if (!Rounds.empty() && distanceTravelled / Offset > static_cast<float>(NumRounds) - static_cast<float>(Rounds.size())) {
        if (deckstar::Bullet* next = Rounds.front().Get()) next->GetGameObject()->SetActive(true);
        Rounds.erase(Rounds.begin());
    }
    if (GameObject* center = Center.Get()) center->GetTransform().Rotate(Vector3::Forward(), RotationSpeed * Time::DeltaTime());
}

}  // namespace deckstar
