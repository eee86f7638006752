/*
 * Releases a sub-wave's enemies over time and tracks them until they are gone. Update calls
 * SpawnEnemy, which copies the enemy template, gives the copy its own movement and sends it to a
 * formation place. Each enemy's OnFinished leads back to RemoveEnemy, which ends the sub-wave
 * after the last one. The EnemyManager counts are kept in step: an enemy counted in SpawnEnemy is
 * counted as destroyed once, in RemoveEnemy or in OnDestroy.
 */
#include "level/SimpleEnemyWave.h"

#include <algorithm>

#include "combat/Enemy.h"
#include "combat/Enemy1.h"
#include "combat/EnemyMovement.h"
#include "combat/EnemyPattern.h"
#include "combat/LinearMovement.h"
#include "combat/Shield.h"
#include "level/EnemyManager.h"
#include "level/EnemyNode.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/util/Log.h"

namespace deckstar {

DECKSTAR_REGISTER(SimpleEnemyWave, DECKSTAR_FIELD(SpawnPoint), DECKSTAR_FIELD(EndPattern), DECKSTAR_FIELD(Movement),
                  DECKSTAR_FIELD(SpawnDelay))

void SimpleEnemyWave::Init(Vector3 offset, float spawnDelay) {
    if (EnemyPattern* pattern = EndPattern.Get()) pattern->WaveOffset = offset;
    // Zero or a negative delay keeps the template's own SpawnDelay.
    if (spawnDelay > 0) SpawnDelay = spawnDelay;
}

void SimpleEnemyWave::Start() {
    EnemyPattern* pattern = EndPattern.Get();
    EnemyNode* spawn = SpawnPoint.Get();
    // Entering from the right fills the formation from its far (left) end.
    if (pattern && spawn) pattern->SetReverseHorizontal(spawn->GetTransform().Position().x > 0);
}

void SimpleEnemyWave::Update() {
    // LastSPawnTime starts at 0, so a sub-wave activated once Time::Now() has reached SpawnDelay
    // releases its first enemy on its first active update. The others follow at most one per
    // update.
    if (Active() && numEnemiesSpawned_ < NumEnemies && SpawnDelay <= Time::Now() - LastSPawnTime) {
        SpawnEnemy();
        LastSPawnTime = Time::Now();
    }
}

deckstar::Enemy* SimpleEnemyWave::SpawnEnemy() {
    // Added once, then reused as the model for the later enemies.
    if (!Movement.Get()) Movement = Ref<EnemyMovement>(GetGameObject()->AddComponent<LinearMovement>());
    deckstar::Enemy* enemy = InstantiateEnemy();
    if (!enemy) {
        // Nothing to release (no enemy kind): count it as released and gone at once.
        ++numEnemiesSpawned_;
        return nullptr;
    }
    deckstar::Enemy* main = enemy->GetComponent<Enemy1>();
    GameObject* enemyObject = (main ? main : enemy)->GetGameObject();
    if (AddShield) {
        if (Shield* shield = enemyObject->GetComponentInChildren<Shield>(true)) shield->GetGameObject()->SetActive(true);
    }
    if (auto* copy = static_cast<EnemyMovement*>(CopyComponent(*Movement.Get(), *enemyObject))) {
        copy->SetTarget(&enemyObject->GetTransform());
        EnemyNode* spawn = SpawnPoint.Get();
        Vector3 start = spawn ? spawn->GetTransform().Position() : GetTransform().Position();
        EnemyPattern* pattern = EndPattern.Get();
        // The count before the increment below is the enemy's place, 0 to NumEnemies - 1 when
        // called from Update. Without a pattern the path ends where it starts.
        Vector3 finish = pattern ? pattern->GetEnemyPosition(numEnemiesSpawned_, NumEnemies) : start;
        copy->Activate(start, finish);
    }
    ++numEnemiesSpawned_;
    if (EnemyManager* runner = EnemyManager::Instance()) runner->CountSpawned();
    return enemy;
}

// Inside this class Enemy is the template field, so the component type needs its namespace. The
// copy becomes a child of the sub-wave and goes with it.
deckstar::Enemy* SimpleEnemyWave::InstantiateEnemy() {
    const GameObject* kind = Enemy.Get();
    if (!kind) {
        Log::Warning("Sub-wave \"" + GetGameObject()->Name() + "\" has no enemy kind to release");
        return nullptr;
    }
    GameObject* copy = Instantiate(*kind, &GetTransform());
    deckstar::Enemy* enemy = copy->GetComponent<deckstar::Enemy>();
    if (!enemy) {
        Log::Error("Enemy template \"" + Enemy.Path() + "\" has no Enemy component");
        Destroy(copy);
        return nullptr;
    }
    enemy->OnFinished.Add(this, &SimpleEnemyWave::RemoveEnemy);
    activeEnemies_.push_back(Ref<deckstar::Enemy>(enemy));
    return enemy;
}

void SimpleEnemyWave::RemoveEnemy(deckstar::Enemy* enemy) {
    enemy->OnFinished.Remove(this, &SimpleEnemyWave::RemoveEnemy);
    std::erase_if(activeEnemies_, [enemy](const Ref<deckstar::Enemy>& e) { return e.Get() == enemy; });
    if (EnemyManager* runner = EnemyManager::Instance()) runner->CountDestroyed();
    // Enemies that die with their sub-wave do not end it: there is nobody left to tell.
    if (IsDestroyRequested()) return;
    // An empty list alone is not enough: with 3 of 5 released and all 3 dead, 2 are still to come.
    if (activeEnemies_.empty() && numEnemiesSpawned_ >= NumEnemies) OnFinished.Invoke();
}

void SimpleEnemyWave::OnDestroy() {
    EnemyManager* runner = EnemyManager::Instance();
    for (const auto& ref : activeEnemies_) {
        deckstar::Enemy* enemy = ref.Get();
        if (!enemy) continue;
        // Unhooked so that a late OnFinished cannot reach this object or count the enemy twice.
        enemy->OnFinished.Remove(this, &SimpleEnemyWave::RemoveEnemy);
        if (runner) runner->CountDestroyed();  // it goes with its sub-wave
    }
    activeEnemies_.clear();
}

Component* SimpleEnemyWave::CopyComponent(const Component& component, GameObject& destination) {
    // The qualifier picks the free function; the bare name would call this method again without
    // end.
    return deckstar::CopyComponent(component, destination);
}

}  // namespace deckstar
