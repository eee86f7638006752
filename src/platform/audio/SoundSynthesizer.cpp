/*
 * Turns a JSON description into one float buffer, then scales, clips and rounds that to 16-bit
 * samples. Synthesize places layers at their own start times, then walks each track's notes with a
 * running time. Both go through Render, which adds into the shared buffer, so overlapping sounds
 * sum. Rejected values return through Fail, while wrong JSON types throw and are caught once at
 * the end.
 */
#include "platform/audio/SoundSynthesizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

namespace deckstar {

namespace {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// Times are in seconds and frequencies in Hz. The initial values double as the JSON defaults,
// since the readers pass the current field as the fallback.
struct Tone {
    Wave Shape = Wave::Sine;
    float Start = 0, Duration = 0.1f, Frequency = 440, FrequencyEnd = 440, Volume = 0.5f;
    float Attack = 0.005f, Release = 0.05f, Duty = 0.5f;
};

std::optional<Wave> ParseWave(const std::string& name) {
    if (name == "sine") return Wave::Sine;
    if (name == "square") return Wave::Square;
    if (name == "triangle") return Wave::Triangle;
    if (name == "saw") return Wave::Saw;
    if (name == "noise") return Wave::Noise;
    return std::nullopt;
}

// Deterministic noise so a clip renders the same bytes every time.
struct Noise {
    uint32_t State = 0x12345678u;
    float Next() {
        // Unsigned arithmetic wraps modulo 2^32, which the generator relies on.
        State = State * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly. Dividing by 2^23 gives 0 up to just below 2, so the
        // result lies in [-1, 1).
        return static_cast<float>(State >> 8) / 8388608.0f - 1.0f;
    }
};

float Oscillator(Wave wave, double phase, float duty, Noise& noise) {
    // Phase counts cycles, and only the fraction matters: 3.25 is a quarter of the way through a
    // cycle. Noise ignores it, so frequency has no effect on that wave.
    double f = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine: return static_cast<float>(std::sin(2.0 * std::numbers::pi * f));
        case Wave::Square: return f < duty ? 1.0f : -1.0f;
        // Rises from -1 at f = 0 to 1 at f = 0.5, then falls back; f = 0.75 gives 0.
        case Wave::Triangle: return static_cast<float>(f < 0.5 ? 4.0 * f - 1.0 : 3.0 - 4.0 * f);
        case Wave::Saw: return static_cast<float>(2.0 * f - 1.0);
        case Wave::Noise: return noise.Next();
    }
    return 0.0f;
}

void Render(const Tone& t, int rate, std::vector<float>& mix) {
    auto first = static_cast<std::size_t>(t.Start * rate);
    auto count = static_cast<std::size_t>(t.Duration * rate);
    // The buffer only grows here, so samples already mixed in by earlier tones stay.
    if (mix.size() < first + count) mix.resize(first + count, 0.0f);
    Noise noise;
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        float time = static_cast<float>(i) / rate;
        // Dividing by count - 1 makes the last sample reach FrequencyEnd, and a single sample
        // avoids division by zero. Halfway from 880 to 220 the glide is at 440.
        float progress = count > 1 ? static_cast<float>(i) / (count - 1) : 0.0f;
        // Exponential glide sounds even across octaves.
        float freq = t.Frequency > 0 && t.FrequencyEnd > 0 ? t.Frequency * std::pow(t.FrequencyEnd / t.Frequency, progress)
                                                           : t.Frequency;
        float env = 1.0f;
        if (t.Attack > 0 && time < t.Attack) env = time / t.Attack;
        float left = t.Duration - time;
        // Taking the smaller value lets attack and release overlap in a short tone. With the
        // default 0.1 s duration and 0.05 s release, the level at 0.075 s is 0.5.
        if (t.Release > 0 && left < t.Release) env = std::min(env, left / t.Release);
        mix[first + i] += Oscillator(t.Shape, phase, t.Duty, noise) * env * t.Volume;
        // Adding up the phase keeps the wave continuous while the frequency glides; frequency
        // times elapsed time would give the wrong pitch. At 440 Hz and rate 22050 each step is
        // about 0.02 cycles.
        phase += freq / rate;
    }
}

bool ReadToneCommon(const nlohmann::json& j, Tone& t, std::string& error) {
    // A missing wave means sine, but an unknown name is an error.
    std::optional<Wave> wave = ParseWave(j.value("wave", std::string("sine")));
    if (!wave) {
        error = "unknown wave \"" + j.value("wave", std::string()) + "\"";
        return false;
    }
    t.Shape = *wave;
    t.Volume = j.value("volume", t.Volume);
    t.Attack = j.value("attack", t.Attack);
    t.Release = j.value("release", t.Release);
    t.Duty = j.value("duty", t.Duty);
    return true;
}

std::optional<PcmData> Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return std::nullopt;
}

}  // namespace

std::optional<float> SoundSynthesizer::NoteFrequency(const std::string& note) {
    if (note == "R" || note == "r") return 0.0f;
    // Semitones above C, because octave numbers change at C and not at A.
    static const int semis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (note.empty() || note[0] < 'A' || note[0] > 'G') return std::nullopt;
    int semitone = semis[note[0] - 'A'];
    std::size_t i = 1;
    // One accidental at most. Cb4 becomes -1 semitone in octave 4, which is the pitch of B3.
    if (i < note.size() && (note[i] == '#' || note[i] == 'b')) semitone += note[i++] == '#' ? 1 : -1;
    if (i >= note.size()) return std::nullopt;
    int octave = 0;
    for (; i < note.size(); ++i) {
        if (note[i] < '0' || note[i] > '9') return std::nullopt;
        octave = octave * 10 + (note[i] - '0');
    }
    if (octave > 9) return std::nullopt;
    // A4 gives 12 * 5 + 9 = 69, hence exactly 440 Hz; C4 gives 60, about 261.6 Hz.
    int midi = 12 * (octave + 1) + semitone;
    return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f);
}

std::optional<PcmData> SoundSynthesizer::Synthesize(const std::string& text, std::string* error) {
    // Exceptions are turned off for parsing, so malformed text arrives as a discarded value.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return Fail(error, "not a JSON object");
    std::string why;
    try {
        int rate = doc.value("sampleRate", 22050);
        if (rate < 4000 || rate > 96000) return Fail(error, "sampleRate out of range");
        std::vector<float> mix;

        for (const auto& layer : doc.value("layers", nlohmann::json::array())) {
            Tone t;
            if (!ReadToneCommon(layer, t, why)) return Fail(error, "layers: " + why);
            t.Start = layer.value("start", 0.0f);
            t.Duration = layer.value("duration", t.Duration);
            t.Frequency = layer.value("frequency", t.Frequency);
            // Falls back to the frequency just read, so a layer without an end frequency holds its
            // pitch; the two reads must stay in this order.
            t.FrequencyEnd = layer.value("frequencyEnd", t.Frequency);
            if (t.Start < 0 || t.Duration <= 0 || t.Start + t.Duration > 600) return Fail(error, "layers: bad start or duration");
            Render(t, rate, mix);
        }

        float beat = 60.0f / doc.value("tempo", 120.0f);
        // Tempo 120 gives 0.5 s per beat. The negated test also rejects NaN, and tempo 0 divides
        // to infinity, which the upper bound rejects.
        if (!(beat > 0) || beat > 10) return Fail(error, "tempo out of range");
        for (const auto& track : doc.value("tracks", nlohmann::json::array())) {
            Tone base;
            if (!ReadToneCommon(track, base, why)) return Fail(error, "tracks: " + why);
            float gate = track.value("gate", 0.9f);  // part of each note that sounds
            int repeat = std::clamp(track.value("repeat", 1), 1, 64);
            float time = track.value("start", 0.0f);
            // The running time is not reset between passes, so each repeat follows the one before.
            for (int r = 0; r < repeat; ++r) {
                std::istringstream notes(track.value("notes", std::string()));
                std::string item;
                while (notes >> item) {
                    std::string name = item;
                    float beats = 1.0f;
                    if (auto colon = item.find(':'); colon != std::string::npos) {
                        name = item.substr(0, colon);
                        try {
                            beats = std::stof(item.substr(colon + 1));
                        } catch (const std::exception&) {
                            return Fail(error, "tracks: bad note length in \"" + item + "\"");
                        }
                    }
                    std::optional<float> freq = NoteFrequency(name);
                    if (!freq || !(beats > 0)) return Fail(error, "tracks: bad note \"" + item + "\"");
                    // A rest has frequency 0: it renders nothing but still moves the time on.
                    if (*freq > 0) {
                        Tone t = base;
                        t.Start = time;
                        t.Duration = beats * beat * gate;
                        t.Frequency = t.FrequencyEnd = *freq;
                        Render(t, rate, mix);
                    }
                    // Advances by the full beat, not the gated length. At tempo 120 with gate 0.9,
                    // C4:1 sounds for 0.45 s and the next note starts at 0.5 s.
                    time += beats * beat;
                    if (time > 600) return Fail(error, "tracks: longer than ten minutes");
                }
            }
            // A loop keeps its full last bar, rests included.
            auto end = static_cast<std::size_t>(time * rate);
            if (mix.size() < end) mix.resize(end, 0.0f);
        }

        if (mix.empty()) return Fail(error, "no layers or tracks");
        float master = doc.value("volume", 1.0f);
        PcmData pcm{rate, 1, {}};
        pcm.Samples.reserve(mix.size());
        for (float s : mix) {
            // Clamping must come before the conversion, since summed tones can exceed full scale
            // and would not fit in 16 bits. The extremes become 32767 and -32767.
            float v = std::clamp(s * master, -1.0f, 1.0f);
            pcm.Samples.push_back(static_cast<int16_t>(std::lround(v * 32767.0f)));
        }
        return pcm;
    } catch (const nlohmann::json::exception& e) {
        return Fail(error, std::string("wrong value type: ") + e.what());
    }
}

}  // namespace deckstar
