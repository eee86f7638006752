#include "level/WaveContainer.h"

#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(WaveContainer, DECKSTAR_FIELD(SubWaves), DECKSTAR_FIELD(SpawnCooldown),
                  DECKSTAR_FIELD(OverlapEnemyCount))

void WaveContainer::Update() {
    if (!Active()) return;
    float allowance = SubWaves.empty() ? 0.0f : OverlapEnemyCount;
    if (SpawnCooldown > Time::Now() - LastSpawnTime) return;
    EnemyWave* current = activeWave_.Get();
    if (current && allowance < static_cast<float>(current->NumEnemiesRemaining())) return;
    if (SubWaves.empty()) {
        SetEnabled(false);
        OnFinished.Invoke();
        return;
    }
    EnemyWave* next = SubWaves.front().Get();
    SubWaves.erase(SubWaves.begin());
    activeWave_ = Ref<EnemyWave>(next);
    if (!next) return;  // a sub-wave destroyed before its turn counts as done
    next->OnFinished.Add(this, &WaveContainer::EndWave);
    next->Activate();
}

void WaveContainer::EndWave() {
    EnemyWave* current = activeWave_.Get();
    if (!current || current->NumEnemiesRemaining() > 0) return;
    current->OnFinished.Remove(this, &WaveContainer::EndWave);
    Destroy(current->GetGameObject());
    activeWave_ = Ref<EnemyWave>();
}

void WaveContainer::OnDestroy() {
    // Sub-waves are children and die with the container; drop the binding all the same so
    // that nothing calls back into a container being torn down.
    if (EnemyWave* current = activeWave_.Get()) current->OnFinished.Remove(this, &WaveContainer::EndWave);
}

}  // namespace deckstar
