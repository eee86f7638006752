/*
 * Works out how many frames a run takes.
 */
#include "platform/sim/SimOptions.h"

#include <cmath>

namespace deckstar {

long long SimOptions::FrameCount() const {
    if (Frames) return *Frames;
    double seconds = Seconds ? *Seconds : UntilEnd ? UntilEndCapSeconds : 1.0;
    // Subtracting 1e-9 absorbs division error: one second at 1/60 gives 60 frames even if the
    // quotient lands just above 60.
    return static_cast<long long>(std::ceil(seconds / DeltaTime - 1e-9));
}

}  // namespace deckstar
