#pragma once

namespace deckstar {

// The uniform draws the level's generators make. By default they come from the engine's
// process-wide random source; tests substitute a scripted source to check the draw order.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Uniform in [0, 1], both ends included.
    virtual float Value();
    // Uniform in [a, b], both ends included.
    virtual float Range(float a, float b);
    // Uniform integer with a <= I < b.
    virtual int Range(int a, int b);

    static RandomSource& Default();
};

}  // namespace deckstar
