#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace deckstar {

// Projectiles launched by guns, by gun kind ("SimpleGun", "ArcGun", ...), for run reports such
// as the headless simulator's. Counts live until Reset.
class ShotTally {
public:
    static void Record(const std::string& gunKind);
    static const std::map<std::string, int64_t>& Counts();
    static int64_t Total();
    static void Reset();
};

}  // namespace deckstar
