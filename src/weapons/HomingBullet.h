#pragma once

#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/util/Connection.h"
#include "weapons/Bullet.h"

namespace deckstar {

class Enemy;
class GameObject;
class HomingCluster;

// Steers towards an enemy, accelerating up to a top speed with a capped turn rate, and destroys
// itself LifeTime seconds after launch. Without a target it coasts to a halt and keeps asking.
class HomingBullet : public Bullet {
    DECKSTAR_COMPONENT(HomingBullet, Bullet)

    Ref<GameObject> ExhaustEffect;
    float Accelaration = 1.5f;
    float StartMoveSpeed = 1.0f;
    float MaxMoveSpeed = 5.0f;
    float RotateSpeed = 1.0f;
    float RotateTune = 0.5f;
    float Deceleration = 0.5f;
    float MoveSpeed = 0.0f;
    float LifeTime = 10.0f;
    float spawnTime = 0.0f;
    Vector3 velocity;
    float previousRotation = 0.0f;
    Vector3 previousPoint;
    Quaternion nextRotation = Quaternion::Identity();

    deckstar::Enemy* Target() const { return target_.Get(); }
    void SetTarget(deckstar::Enemy* enemy);
    HomingCluster* Cluster() const;
    void SetCluster(HomingCluster* cluster);

    // The enemy nearest to the player's ship, or nullptr.
    static deckstar::Enemy* SelectTarget();

    void Start() override;
    void Spawn(const Transform& spawnPoint) override;
    void Update() override;
    void OnDestroy() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnTargetDestroyed(deckstar::Enemy* enemy);

private:
    // The missile alone shows and hides its exhaust: a state it has already given to the same
    // exhaust object is not given again (that would read the exhaust's handle and object, two
    // reads from memory per missile and frame, to change nothing).
    void ShowExhaust(bool show);

    Ref<deckstar::Enemy> target_;
    Connection targetConnection_;
    Ref<HomingCluster> cluster_;
    Ref<GameObject> shownExhaust_;  // the exhaust last shown or hidden, none before the first time
    bool launched_ = false;
    bool exhaustShown_ = false;     // what it was set to
};

}  // namespace deckstar
