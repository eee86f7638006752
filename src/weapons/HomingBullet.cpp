#include "weapons/HomingBullet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "combat/Enemy.h"
#include "combat/PlayerShip.h"
#include "weapons/SceneLookup.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/physics/Collision.h"
#include "platform/util/Log.h"
#include "weapons/DamageResolvers.h"
#include "weapons/FlightFrame.h"
#include "weapons/HomingCluster.h"

namespace deckstar {

DECKSTAR_REGISTER(HomingBullet, DECKSTAR_FIELD(ExhaustEffect), DECKSTAR_FIELD(Accelaration),
                  DECKSTAR_FIELD(StartMoveSpeed), DECKSTAR_FIELD(MaxMoveSpeed), DECKSTAR_FIELD(RotateSpeed),
                  DECKSTAR_FIELD(RotateTune), DECKSTAR_FIELD(Deceleration), DECKSTAR_FIELD(MoveSpeed),
                  DECKSTAR_FIELD(LifeTime))

namespace {
// The warning for a sudden change of the turn, its numbers as a stream writes a float by default
// (six significant digits, %g): one formatting call and one string, without building a stream.
std::string BigDifference(float previous, float turn) {
    char text[96];
    const int n = std::snprintf(text, sizeof text, "Big difference: %g - %g", static_cast<double>(previous),
                                static_cast<double>(turn));
    return std::string(text, n > 0 ? std::min(static_cast<size_t>(n), sizeof text - 1) : 0);
}
}  // namespace

void HomingBullet::SetTarget(deckstar::Enemy* enemy) {
    targetConnection_.Disconnect();
    target_ = Ref<deckstar::Enemy>(enemy);
    if (enemy) targetConnection_ = enemy->OnFinished.Add(this, &HomingBullet::OnTargetDestroyed);
}

HomingCluster* HomingBullet::Cluster() const { return cluster_.Get(); }

void HomingBullet::SetCluster(HomingCluster* cluster) { cluster_ = Ref<HomingCluster>(cluster); }

void HomingBullet::OnTargetDestroyed(deckstar::Enemy*) { SetTarget(nullptr); }

void HomingBullet::OnDestroy() { targetConnection_.Disconnect(); }

deckstar::Enemy* HomingBullet::SelectTarget() {
    const std::vector<deckstar::Enemy*>& enemies = deckstar::Enemy::ActiveEnemies();
    if (enemies.empty()) return nullptr;
    PlayerShip* ship = FindLevelObject<PlayerShip>();
    if (!ship) return enemies.front();
    Vector3 from = ship->GetTransform().Position();
    deckstar::Enemy* best = nullptr;
    float bestDistance = 0.0f;
    float bestSquared = 0.0f;
    for (deckstar::Enemy* enemy : enemies) {
        // The root is taken only for an enemy whose squared distance is below the best one's: the
        // root never falls as its argument grows, so no other enemy can be nearer. The distances
        // compared are the same roots as ever, equal ones included (the first one stays).
        const float squared = (enemy->GetTransform().Position() - from).SqrMagnitude();
        if (best && !(squared < bestSquared)) continue;
        const float d = std::sqrt(squared);
        if (!best || d < bestDistance) {
            best = enemy;
            bestDistance = d;
            bestSquared = squared;
        }
    }
    return best;
}

void HomingBullet::Start() {
    MoveSpeed = StartMoveSpeed;
    // A missile fired straight from a gun was never handed a launch point: it launches here,
    // so its lifetime does not count from the start of the game clock.
    if (!launched_) Spawn(GetTransform());
}

void HomingBullet::Spawn(const Transform& spawnPoint) {
    Bullet::Spawn(spawnPoint);
    previousPoint = GetTransform().Position();
    nextRotation = GetTransform().Rotation();
    spawnTime = Time::Now();
    launched_ = true;
}

void HomingBullet::ShowExhaust(bool show) {
    if (show == exhaustShown_ && ExhaustEffect == shownExhaust_) return;
    if (GameObject* exhaust = ExhaustEffect.Get()) exhaust->SetActive(show);
    shownExhaust_ = ExhaustEffect;
    exhaustShown_ = show;
}

void HomingBullet::Update() {
    Transform& t = GetTransform();
    float dt = Time::DeltaTime();
    if (Time::Now() - spawnTime > LifeTime) Destroy(GetGameObject());

    deckstar::Enemy* target = Target();
    if (!target) {
        HomingCluster* cluster = Cluster();
        SetTarget(cluster ? cluster->SelectTarget() : SelectTarget());
        target = Target();
    }
    if (!target) {
        velocity *= Deceleration;
        FlightFrame frame(t);
        frame.SetPosition(frame.Position() + frame.Rotation() * velocity);
        ShowExhaust(false);
        return;
    }

    ShowExhaust(true);
    MoveSpeed = std::min(MaxMoveSpeed, MoveSpeed + Accelaration * dt);
    FlightFrame frame(t);
    frame.SetRotation(nextRotation);
    // Taken once: the position is not changed by turning.
    const Quaternion rotation = frame.Rotation();
    const Vector3 position = frame.Position();

    Vector3 toTarget = target->GetTransform().Position() - position;
    toTarget.y = 0.0f;
    toTarget.Normalize();
    velocity = Vector3(0.0f, 0.0f, MoveSpeed * dt);

    Vector3 forward = rotation * Vector3::Forward();
    forward.y = 0.0f;
    float turn = Vector3::Angle(forward, toTarget) * RotateTune;
    if (std::fabs(previousRotation - turn) > 5.0f)
        Log::Warning(BigDifference(previousRotation, turn));
    previousRotation = turn;
    turn = std::min(turn, RotateSpeed * dt);
    float signedTurn = Vector3::Dot(rotation * Vector3::Right(), toTarget) < 0.0f ? -turn : turn;
    nextRotation = rotation * Quaternion::AngleAxis(signedTurn, Vector3::Up());

    frame.SetPosition(position + nextRotation * velocity);
    const Vector3 moved = frame.Position();
    Vector3 step = moved - previousPoint;
    // The missile faces along its step; a frame without movement keeps the turned heading.
    frame.SetRotation(step.SqrMagnitude() > 0.0f ? Quaternion::LookRotation(step, Vector3::Up()) : nextRotation);
    previousPoint = moved;
}

void HomingBullet::OnCollisionEnter(const Collision& collision) {
    if (!collision.Other) return;
    deckstar::Enemy* enemy = collision.Other->GetComponentInParent<deckstar::Enemy>();
    if (!enemy) return;
    for (const ContactPoint& contact : collision.Contacts)
        if (UnitHitResolver* resolver = UnitHitResolver::Find())
            resolver->ResolveBulletDamage(*this, *enemy, ImpactPoint{contact.Point, contact.Normal});
}

}  // namespace deckstar
