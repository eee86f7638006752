#include "platform/core/ChildOrder.h"

namespace deckstar {

namespace {
std::size_t LowBit(std::size_t i) { return i & (~i + 1); }
}  // namespace

ChildOrder::ChildOrder(std::size_t count) : tree_(count, 0) {}

uint32_t ChildOrder::Append() {
    // Node i covers the ordinals (i - lowbit(i), i]; the new ordinal (node i) is present.
    const std::size_t i = tree_.size() + 1;
    const std::size_t covered = RemovedBelow(i - 1) - RemovedBelow(i - LowBit(i));
    tree_.push_back(static_cast<uint32_t>(covered));
    return static_cast<uint32_t>(i - 1);
}

void ChildOrder::Remove(uint32_t ordinal) {
    for (std::size_t i = std::size_t{ordinal} + 1; i <= tree_.size(); i += LowBit(i)) ++tree_[i - 1];
}

std::size_t ChildOrder::RemovedBelow(std::size_t ordinal) const {
    // The removed ordinals among 0 .. ordinal - 1: nodes 1 .. ordinal.
    std::size_t sum = 0;
    for (std::size_t i = ordinal; i > 0; i -= LowBit(i)) sum += tree_[i - 1];
    return sum;
}

}  // namespace deckstar
