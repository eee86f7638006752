/*
 * Keeps energy as a float so that small per-frame gains add up, while costs are whole numbers.
 */
#include "cards/EnergyManager.h"

#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/util/Log.h"

namespace deckstar {

DECKSTAR_REGISTER(EnergyManager, DECKSTAR_FIELD(MaxEnergy), DECKSTAR_FIELD(RechargeRate))

void EnergyManager::Start() { energy_ = static_cast<float>(MaxEnergy); }

void EnergyManager::Update() {
    const float next = energy_ + RechargeRate * Time::DeltaTime();
    // Clamps only at the top: 9.99 plus 0.02 becomes 10.
    energy_ = next > static_cast<float>(MaxEnergy) ? static_cast<float>(MaxEnergy) : next;
}

void EnergyManager::SpendEnergy(int amount) {
    if (energy_ < static_cast<float>(amount)) Log::Error("Spending too much energy");
    // The pool can go below zero: 2 minus 3 leaves -1, and recharging climbs from there.
    energy_ -= static_cast<float>(amount);
}

}  // namespace deckstar
