/*
 * Keeps one process-wide table of shot counts by gun kind, created on first use.
 */
#include "weapons/ShotTally.h"

namespace deckstar {

namespace {
std::map<std::string, int64_t>& Table() {
    static std::map<std::string, int64_t> table;
    return table;
}
}  // namespace

void ShotTally::Record(const std::string& gunKind) { ++Table()[gunKind]; }
// Returns the live table, so later Record and Reset calls show through the reference.
const std::map<std::string, int64_t>& ShotTally::Counts() { return Table(); }
int64_t ShotTally::Total() {
    int64_t total = 0;
    for (const auto& [kind, count] : Table()) total += count;
    return total;
}
void ShotTally::Reset() { Table().clear(); }

}  // namespace deckstar
