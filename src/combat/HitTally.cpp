/*
 * Adds up resolved hits in one static table with a row for each side. Recording and reading both
 * reach their row through Entry.
 */
#include "combat/HitTally.h"

#include <array>

#include "combat/Enemy.h"
#include "combat/PlayerShip.h"

namespace deckstar {

namespace {
// The enum values 0 to 2 are used directly as indexes, so a new side also needs a larger array.
std::array<HitTally::Counts, 3>& Table() {
    static std::array<HitTally::Counts, 3> table;
    return table;
}
HitTally::Counts& Entry(HitTally::Target target) { return Table()[static_cast<size_t>(target)]; }
}  // namespace

HitTally::Target HitTally::TargetOf(const Unit& unit) {
    // Tested first, so a unit with both components counts as Player.
    if (unit.GetComponent<PlayerShip>()) return Target::Player;
    if (unit.GetComponent<Enemy>()) return Target::Enemy;
    return Target::Other;
}

void HitTally::RecordShieldHit(Target target, int32_t power) {
    Counts& c = Entry(target);
    ++c.Hits;
    c.ShieldDamage += power;
}

void HitTally::RecordHullHit(Target target, int32_t power, bool destroyed) {
    Counts& c = Entry(target);
    ++c.Hits;
    c.HullDamage += power;
    if (destroyed) ++c.Destroyed;
}

// The reference is to the live row: later hits and Reset change what it shows.
const HitTally::Counts& HitTally::Of(Target target) { return Entry(target); }

void HitTally::Reset() { Table().fill(Counts{}); }

}  // namespace deckstar
