#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace deckstar {

// A set of addresses that can say "certainly not in it" from a table of bits, without reading
// the memory the addresses point at: walking a long list of pointers for the few entries of a
// set then reads each pointer's target only when the filter cannot rule it out. Answers may be
// false positives (the caller checks those), never false negatives.
class AddressFilter {
public:
    void Clear() { words_.fill(0); }
    void Add(const void* p) {
        const std::size_t s = Slot(p);
        words_[s / 64] |= uint64_t{1} << (s % 64);
    }
    bool MayContain(const void* p) const {
        const std::size_t s = Slot(p);
        return (words_[s / 64] >> (s % 64)) & 1;
    }

private:
    static constexpr unsigned BitsLog2 = 16;  // 8 KiB of bits

    static std::size_t Slot(const void* p) {
        // A full multiply-xorshift mix: evenly spaced addresses (slots of one size) land on
        // bits that show no pattern of the spacing.
        uint64_t x = reinterpret_cast<std::uintptr_t>(p);
        x ^= x >> 33;
        x *= 0xFF51AFD7ED558CCDull;
        x ^= x >> 33;
        x *= 0xC4CEB9FE1A85EC53ull;
        x ^= x >> 33;
        return static_cast<std::size_t>(x >> (64 - BitsLog2));
    }

    std::array<uint64_t, (std::size_t{1} << BitsLog2) / 64> words_{};
};

}  // namespace deckstar
