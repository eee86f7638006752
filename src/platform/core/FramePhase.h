#pragma once

namespace deckstar {

// Points of the frame where the front end hooks in: Input first, Render last.
enum class FramePhase { Input, Render };

}  // namespace deckstar
