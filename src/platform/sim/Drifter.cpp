#include "platform/sim/Drifter.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeInfo.h"
#include "platform/physics/Collision.h"
#include "platform/util/Random.h"

namespace deckstar {

DECKSTAR_REGISTER(Drifter, DECKSTAR_FIELD(Velocity), DECKSTAR_FIELD(RandomDirection), DECKSTAR_FIELD(Speed),
                  DECKSTAR_FIELD(AreaCenter), DECKSTAR_FIELD(AreaSize))

namespace {
// Keeps the coordinate inside [low, high] and turns the velocity inwards at a wall.
void Bounce(float& position, float& velocity, float center, float size) {
    if (size <= 0.0f) return;
    float low = center - size / 2, high = center + size / 2;
    if (position < low) {
        position = low;
        if (velocity < 0) velocity = -velocity;
    } else if (position > high) {
        position = high;
        if (velocity > 0) velocity = -velocity;
    }
}
}  // namespace

void Drifter::Awake() {
    if (!RandomDirection) return;
    Vector2 d = Random::InsideUnitCircle();
    float length = d.Magnitude();
    if (length < 1e-4f) d = Vector2(1, 0), length = 1;
    Velocity = Vector3(d.x / length, 0, d.y / length) * Speed;
}

void Drifter::Update() {
    Transform& t = GetTransform();
    Vector3 p = t.Position() + Velocity * Time::DeltaTime();
    Bounce(p.x, Velocity.x, AreaCenter.x, AreaSize.x);
    Bounce(p.z, Velocity.z, AreaCenter.z, AreaSize.z);
    t.SetPosition(p);
}

void Drifter::OnCollisionEnter(const Collision& collision) {
    if (collision.Contacts.empty()) return;
    // The normal points from the other side towards this one: reflect only when heading in.
    Vector3 n = collision.Contacts.front().Normal;
    float along = Vector3::Dot(Velocity, n);
    if (along < 0) Velocity = Velocity - n * (2 * along);
}

}  // namespace deckstar
