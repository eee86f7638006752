/*
 * Settles a run's fixed frame time and frame limit, an explicit value first, then the default for
 * that kind of run.
 */
#include "platform/sdl/GameOptions.h"

namespace deckstar {

std::optional<double> GameOptions::FixedDeltaTime() const {
    if (DeltaTime) return DeltaTime;
    if (Headless || !ScreenshotPath.empty()) return 1.0 / 60.0;
    return std::nullopt;
}

std::optional<long long> GameOptions::FrameLimit() const {
    if (Frames) return Frames;
    if (!ScreenshotPath.empty()) return 30;
    return std::nullopt;
}

}  // namespace deckstar
