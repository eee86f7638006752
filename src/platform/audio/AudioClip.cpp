/*
 * Loads sounds by path into shared clips and resamples them for pitch. Load looks in the cache
 * first, then reduces the path to a name inside the audio folder and gets the samples from the
 * synthesizer or the WAV decoder. The cache and the content folder override are process-wide and
 * used without a lock. Failures are logged but not cached, so a later call tries again.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "platform/audio/SoundSynthesizer.h"
#include "platform/audio/WavCodec.h"
#include "platform/core/Engine.h"
#include "platform/util/Log.h"

namespace deckstar {

namespace {

struct ClipCache {
    std::optional<std::string> ContentDir;  // set explicitly; else the engine's
    std::map<std::string, std::shared_ptr<const AudioClip>> Clips;
};

ClipCache& Cache() {
    static ClipCache cache;
    return cache;
}

// "Audio/Laser" and "Laser" both name content/audio/Laser.*; a path may not climb out.
std::optional<std::string> RelativeName(const std::string& path) {
    std::string name = path;
    std::string lower = path.substr(0, 6);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // Only the prefix test ignores case; the rest of the name keeps its case for the file system.
    if (lower == "audio/") name = path.substr(6);
    if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos || name.find('\\') != std::string::npos) {
        return std::nullopt;
    }
    return name;
}

std::optional<std::string> ReadFile(const std::filesystem::path& file, std::ios::openmode mode = {}) {
    std::ifstream in(file, std::ios::in | mode);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// At least one channel is enforced because frame counts divide by it.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(std::max(1, channels)), samples_(std::move(samples)) {}

float AudioClip::Length() const {
    return sampleRate_ > 0 ? static_cast<float>(Frames()) / static_cast<float>(sampleRate_) : 0.0f;
}

std::vector<int16_t> AudioClip::Resampled(float pitch) const {
    // Written as a negated comparison so that NaN also returns the samples unchanged, as do tiny,
    // negative and near-1 pitches.
    if (!(pitch > 0.01f) || std::fabs(pitch - 1.0f) < 1e-4f) return samples_;
    std::size_t frames = Frames();
    auto outFrames = static_cast<std::size_t>(static_cast<double>(frames) / pitch);
    std::vector<int16_t> out(outFrames * channels_);
    for (std::size_t f = 0; f < outFrames; ++f) {
        // At pitch 1.5, output frame 3 reads position 4.5: halfway between input frames 4 and 5,
        // so samples 100 and 200 give 150.
        double at = f * static_cast<double>(pitch);
        auto i0 = static_cast<std::size_t>(at);
        // The last input frame has no successor, so it is blended with itself.
        std::size_t i1 = std::min(i0 + 1, frames - 1);
        double t = at - static_cast<double>(i0);
        for (int c = 0; c < channels_; ++c) {
            double a = samples_[i0 * channels_ + c];
            double b = samples_[i1 * channels_ + c];
            out[f * channels_ + c] = static_cast<int16_t>(std::lround(a + (b - a) * t));
        }
    }
    return out;
}

std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& path) {
    ClipCache& cache = Cache();
    std::string dir = cache.ContentDir ? *cache.ContentDir
                      : Engine::Current() ? Engine::Current()->Options().ContentDir
                                          : std::string(DECKSTAR_DEFAULT_CONTENT_DIR);
    // The folder is part of the key, so the same path under another content folder is a separate
    // entry.
    std::string key = dir + "|" + path;
    if (auto it = cache.Clips.find(key); it != cache.Clips.end()) return it->second;

    std::optional<std::string> name = RelativeName(path);
    if (!name) {
        Log::Error("Audio clip path not allowed: \"" + path + "\"");
        return nullptr;
    }
    std::filesystem::path base = std::filesystem::path(dir) / "audio" / *name;
    std::string error;
    std::optional<PcmData> pcm;
    std::filesystem::path source = base;
    // The extension is appended, not replaced, so a name containing a dot stays whole.
    source += ".json";
    // A JSON file that can be opened decides the outcome: if synthesis fails, the WAV is not
    // tried.
    if (std::optional<std::string> json = ReadFile(source)) {
        pcm = SoundSynthesizer::Synthesize(*json, &error);
    } else {
        source = base;
        source += ".wav";
        if (std::optional<std::string> bytes = ReadFile(source, std::ios::binary)) {
            pcm = WavCodec::Decode(std::vector<uint8_t>(bytes->begin(), bytes->end()), &error);
        } else {
            error = "no such clip";
        }
    }
    if (!pcm) {
        Log::Error("Audio clip \"" + path + "\" (" + source.string() + "): " + error);
        return nullptr;
    }
    auto clip = std::make_shared<const AudioClip>(*name, pcm->SampleRate, pcm->Channels, std::move(pcm->Samples));
    cache.Clips[key] = clip;
    return clip;
}

// Drops only the cache's references; clips still held elsewhere stay valid.
void AudioClip::ClearCache() { Cache().Clips.clear(); }

void AudioClip::SetContentDirectory(std::string dir) {
    Cache().ContentDir = std::move(dir);
    Cache().Clips.clear();
}

}  // namespace deckstar
