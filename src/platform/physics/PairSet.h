#pragma once

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <utility>
#include <vector>

namespace deckstar {

// A set of collider pairs (two 32-bit serials packed into a key, never 0), open addressing with
// linear probing: the contact tracker rebuilds one every frame, so clearing and inserting must be
// cheap and allocation-free once warmed up.
class PairSet {
public:
    static std::uint64_t Key(std::uint32_t a, std::uint32_t b) {
        if (a > b) std::swap(a, b);
        return (static_cast<std::uint64_t>(a) << 32) | b;
    }

    // Empties the set and makes room for about `expected` keys.
    void Reset(std::size_t expected) {
        std::size_t want = 16;
        while (want < expected * 2) want <<= 1;
        if (slots_.size() != want) slots_.assign(want, 0);
        else if (size_ > 0) std::fill(slots_.begin(), slots_.end(), 0);
        size_ = 0;
    }

    bool Contains(std::uint64_t key) const {
        if (size_ == 0) return false;
        std::size_t mask = slots_.size() - 1;
        for (std::size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
            if (slots_[i] == key) return true;
            if (slots_[i] == 0) return false;
        }
    }

    // Asks for the memory where the key would be looked up, without waiting for it.
    void Prefetch(std::uint64_t key) const {
        if (!slots_.empty()) __builtin_prefetch(&slots_[Hash(key) & (slots_.size() - 1)]);
    }

    // False if the key was already there.
    bool Insert(std::uint64_t key) {
        if (slots_.empty() || (size_ + 1) * 2 > slots_.size()) Grow();
        std::size_t mask = slots_.size() - 1;
        for (std::size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
            if (slots_[i] == key) return false;
            if (slots_[i] == 0) {
                slots_[i] = key;
                ++size_;
                return true;
            }
        }
    }

    std::size_t Size() const { return size_; }
    void Swap(PairSet& other) {
        slots_.swap(other.slots_);
        std::swap(size_, other.size_);
    }

private:
    static std::size_t Hash(std::uint64_t key) {
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdULL;
        key ^= key >> 33;
        return static_cast<std::size_t>(key);
    }
    void Grow() {
        std::vector<std::uint64_t> old;
        old.swap(slots_);
        slots_.assign(old.empty() ? 16 : old.size() * 2, 0);
        size_ = 0;
        for (std::uint64_t k : old)
            if (k != 0) Insert(k);
    }

    std::vector<std::uint64_t> slots_;
    std::size_t size_ = 0;
};

}  // namespace deckstar
