/*
 * Forwards every draw to the engine's Random; the default source is one shared object built on
 * first use.
 */
#include "level/RandomSource.h"

#include "platform/util/Random.h"

namespace deckstar {

float RandomSource::Value() { return Random::Value(); }
float RandomSource::Range(float a, float b) { return Random::Range(a, b); }
int RandomSource::Range(int a, int b) { return Random::Range(a, b); }

RandomSource& RandomSource::Default() {
    static RandomSource source;
    return source;
}

}  // namespace deckstar
