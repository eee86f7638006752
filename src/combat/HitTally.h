#pragma once

#include <cstdint>

namespace deckstar {

class Unit;

// Hits the damage rules resolved, by the side that was hit, for run reports such as the
// headless simulator's. Counts live until Reset.
class HitTally {
public:
    enum class Target { Player = 0, Enemy = 1, Other = 2 };

    struct Counts {
        int64_t Hits = 0;          // hits that reached a shield or a hull
        int64_t ShieldDamage = 0;  // power taken by shields (a breaking hit counts whole)
        int64_t HullDamage = 0;    // power taken by hulls
        int64_t Destroyed = 0;     // units whose hull failed
    };

    // The side of a unit: the player's ship, an enemy, or anything else (a friendly turret).
    static Target TargetOf(const Unit& unit);

    static void RecordShieldHit(Target target, int32_t power);
    static void RecordHullHit(Target target, int32_t power, bool destroyed);

    static const Counts& Of(Target target);
    static void Reset();
};

}  // namespace deckstar
