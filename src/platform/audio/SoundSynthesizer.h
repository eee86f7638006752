#pragma once

#include <optional>
#include <string>

#include "platform/audio/WavCodec.h"

namespace deckstar {

// Renders a sound described in JSON to mono 16-bit samples, so the game's effects and music
// are written by us as data. The description:
//   { "sampleRate": 22050, "volume": 0.8,
//     "layers": [ { "wave": "square", "start": 0, "duration": 0.2, "frequency": 880,
//                   "frequencyEnd": 220, "volume": 0.5, "attack": 0.005, "release": 0.1,
//                   "duty": 0.5 } ],
//     "tempo": 120,
//     "tracks": [ { "wave": "triangle", "volume": 0.3, "notes": "C4:1 E4:1 G4:2 R:1",
//                   "attack": 0.01, "release": 0.05, "repeat": 2 } ] }
// Waves: sine, square, triangle, saw, noise. Notes are a name with optional # or b and an
// octave, or R for a rest, each with an optional length in beats after ':'.
class SoundSynthesizer {
public:
    static std::optional<PcmData> Synthesize(const std::string& json, std::string* error = nullptr);
    // Frequency in Hz of a note name ("A4" = 440), nullopt if malformed; 0 for a rest.
    static std::optional<float> NoteFrequency(const std::string& note);
};

}  // namespace deckstar
