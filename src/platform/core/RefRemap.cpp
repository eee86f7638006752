/*
 * Keeps original-to-copy address pairs and finds a copy by scanning the list, or by binary search
 * once Seal has sorted more than 32 pairs.
 */
#include "platform/core/RefRemap.h"

#include <algorithm>

namespace deckstar {

void RefRemap::Put(const void* original, void* copy) {
    pairs_.emplace_back(original, copy);
    // A pair appended at the end may break the order that the binary search relies on, so Find
    // scans until the next Seal.
    sorted_ = false;
}

void RefRemap::Seal() {
    if (pairs_.size() <= ScanLimit || sorted_) return;
    std::sort(pairs_.begin(), pairs_.end(), [](const auto& a, const auto& b) { return std::less<>()(a.first, b.first); });
    sorted_ = true;
}

void* RefRemap::Find(const void* original) const {
    if (sorted_) {
        auto it = std::lower_bound(pairs_.begin(), pairs_.end(), original,
                                   [](const auto& p, const void* key) { return std::less<>()(p.first, key); });
        return it != pairs_.end() && it->first == original ? it->second : nullptr;
    }
    for (const auto& [from, to] : pairs_)
        if (from == original) return to;
    return nullptr;
}

}  // namespace deckstar
