#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace deckstar {

// Where the entries of a long child list stand, without reading the list or the children.
// Each child is given the next ordinal when it is appended, so the list runs in ordinal order
// as long as children are only appended and removed (a child moved to another place in the list
// ends that: its parent drops the order). The ordinals of removed children are counted in a
// Fenwick tree, so a child's position is its ordinal less the removed ordinals below it, in
// O(log n) per child.
class ChildOrder {
public:
    // An order for a list of `count` children, given the ordinals 0 .. count - 1 in list order.
    explicit ChildOrder(std::size_t count);

    // The ordinal of a child appended to the end of the list.
    uint32_t Append();
    // The child with this ordinal left the list.
    void Remove(uint32_t ordinal);
    // The position in the list of the (present) child with this ordinal.
    std::size_t PositionOf(uint32_t ordinal) const { return ordinal - RemovedBelow(ordinal); }
    // Ordinals handed out so far (present and removed).
    std::size_t Ordinals() const { return tree_.size(); }

private:
    std::size_t RemovedBelow(std::size_t ordinal) const;

    std::vector<uint32_t> tree_;  // Fenwick tree over ordinals; node i (1-based) at [i - 1]
};

}  // namespace deckstar
