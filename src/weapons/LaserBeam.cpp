/*
 * Runs a lasting beam that eases its length towards a requested value and turns continuous contact
 * into whole-number hits. The gun sets the wanted length and calls TickDamage with the touched
 * object; Accumulate collects fractions until a whole amount is due, and the resolvers then apply
 * it. CurrentTarget and CumulativeDamage carry that state between frames. MultiplyFireRate relies
 * on the colour and intensity Start read from the material.
 */
#include "weapons/LaserBeam.h"

#include <cmath>
#include <limits>

#include "combat/Unit.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Mathf.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "weapons/DamageResolvers.h"

namespace deckstar {

DECKSTAR_REGISTER(LaserBeam, DECKSTAR_FIELD(Beam), DECKSTAR_FIELD(PowerMultiplier), DECKSTAR_FIELD(Length),
                  DECKSTAR_FIELD(CurrentLength), DECKSTAR_FIELD(ShootSpeed))

namespace {
const std::string BeamColor = "Color_1EBFCD7D";
}

void LaserBeam::Start() {
    Bullet::Start();
    if (LineRenderer* line = Beam.Get()) BaseColor = line->GetMaterial()->GetColor(BeamColor);
    BaseIntensity = std::sqrt(BaseColor.r + BaseColor.g + BaseColor.b);
}

void LaserBeam::Update() {
    // Refilled each frame, so durability lost to hits never adds up over the beam's life.
    CurrentDurability = std::numeric_limits<int32_t>::max();
    float step = ShootSpeed * Time::DeltaTime();
    if (CurrentLength < Length) CurrentLength = std::min(Length, CurrentLength + step);
    else if (CurrentLength > Length) CurrentLength = std::max(Length, CurrentLength - step);
    Transform& t = GetTransform();
    Vector3 scale = t.LocalScale();
    // Scale 1 stands for a length of 100, so a CurrentLength of 50 gives a z scale of 0.5.
    scale.z = CurrentLength / 100.0f;
    t.SetLocalScale(scale);
}

Bullet::ImpactStatus LaserBeam::TakeImpact(DamageImpact) { return ImpactStatus::Full; }

void LaserBeam::MultiplyFireRate(float multiplier) {
    PowerMultiplier *= multiplier;
    // Brightness is computed from the stored base colour, so repeated calls do not compound it,
    // although PowerMultiplier does accumulate. With BaseIntensity 1 and PowerMultiplier 2, k is
    // 2^2 = 4.
    float k = std::pow(2.0f, BaseIntensity + PowerMultiplier - 1.0f);
    if (LineRenderer* line = Beam.Get())
        line->GetMaterial()->SetColor(BeamColor, Color(k * BaseColor.r, k * BaseColor.g, k * BaseColor.b, BaseColor.a));
}

bool LaserBeam::Accumulate(GameObject* target, float rate, int32_t& amount) {
    if (CurrentTarget.Get() != target) {
        CurrentTarget = Ref<GameObject>(target);
        CumulativeDamage = 0.0f;
        return false;
    }
    CumulativeDamage += rate * Time::DeltaTime();
    // Exactly 1 still waits. At rate 10 with 0.25 s frames, 2.5 deals 2 and keeps 0.5; the next
    // frame reaches 3.0 and deals 3.
    if (CumulativeDamage <= 1.0f) return false;
    amount = static_cast<int32_t>(std::floor(CumulativeDamage));
    CumulativeDamage -= static_cast<float>(amount);
    return true;
}

ImpactPoint LaserBeam::Contact() const {
    const Transform& t = GetTransform();
    LineRenderer* line = Beam.Get();
    float d = line ? line->GetPosition(1).z : 0.0f;
    return ImpactPoint{t.Position() + t.Forward() * d, -t.Forward()};
}

void LaserBeam::TickDamage(GameObject* target) {
    int32_t amount = 0;
    if (!target || !Accumulate(target, PowerMultiplier * static_cast<float>(Power), amount)) return;
    int32_t power = Power;
    // The resolver receives the beam itself, so Power holds this hit's amount during the call and
    // must be restored afterwards, or the next frame's rate would be wrong.
    Power = amount;
    ImpactPoint contact = Contact();
    if (Unit* unit = target->GetComponentInParent<Unit>()) {
        if (UnitHitResolver* resolver = UnitHitResolver::Find()) resolver->ResolveBulletDamage(*this, *unit, contact);
    } else if (Bullet* bullet = target->GetComponentInParent<Bullet>()) {
        if (BulletHitResolver* resolver = BulletHitResolver::Find()) resolver->ResolveBulletDamage(*this, *bullet, contact);
    }
    Power = power;
}

}  // namespace deckstar
