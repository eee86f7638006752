/*
 * Turns two distances into a three-way result; a NaN distance fails both tests and compares as
 * equal.
 */
#include "combat/ComponentOrdering.h"

namespace deckstar {

int ComponentOrdering::Compare(const Component& a, const Component& b) const {
    const float da = Distance(a);
    const float db = Distance(b);
    if (da < db) return -1;
    if (da > db) return 1;
    return 0;
}

}  // namespace deckstar
