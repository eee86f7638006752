#include <gtest/gtest.h>

#include <vector>

#include "platform/core/AddressFilter.h"

namespace deckstar {
namespace {

// Addresses as the engine's objects have them: slots of one size side by side.
std::vector<const void*> Slots(const char* base, std::size_t stride, int count) {
    std::vector<const void*> out;
    for (int i = 0; i < count; ++i) out.push_back(base + static_cast<std::size_t>(i) * stride);
    return out;
}

TEST(AddressFilter, FindsEveryAddedAddressAndRulesOutMostOthersUntilCleared) {
    static char arena[192 * 12000];
    for (std::size_t stride : {16u, 64u, 192u}) {
        const std::vector<const void*> slots = Slots(arena, stride, 12000);
        AddressFilter filter;
        std::vector<bool> added(slots.size());
        for (std::size_t i = 0; i < slots.size(); i += 40) {  // a few hundred of many
            filter.Add(slots[i]);
            added[i] = true;
        }
        int falsePositives = 0;
        for (std::size_t i = 0; i < slots.size(); ++i) {
            if (added[i]) EXPECT_TRUE(filter.MayContain(slots[i])) << "slot " << i << " stride " << stride;
            else if (filter.MayContain(slots[i])) ++falsePositives;
        }
        // 300 addresses in 65,536 bits: about 0.5 % of the others may pass.
        EXPECT_LT(falsePositives, 120) << "stride " << stride;
        filter.Clear();
        for (const void* p : slots) ASSERT_FALSE(filter.MayContain(p));
    }
}

}  // namespace
}  // namespace deckstar
