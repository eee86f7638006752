#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioBackend.h"
#include "platform/util/Event.h"

namespace deckstar {

// The process's sound output: the backend every source plays through and the two channel
// volumes, "Music" and "Effects", that scale every source routed to them. Main thread only.
class AudioMixer {
public:
    static constexpr const char* Music = "Music";
    static constexpr const char* Effects = "Effects";

    // Clamped to 0..1. An unknown channel is refused with a warning (the set is fixed).
    static void SetVolume(const std::string& channel, float volume);
    // 1 for an unknown channel, so a misrouted source still sounds.
    static float Volume(const std::string& channel);
    static bool IsChannel(const std::string& channel);

    // A NullAudioBackend until the window installs its own.
    static AudioBackend& Backend();
    // Stops every voice of the old backend first. nullptr reinstalls a null backend.
    static void SetBackend(std::unique_ptr<AudioBackend> backend);
    // Back to a fresh null backend and full volumes (tests, shutdown).
    static void Reset();
    // Gives the backend the frame's real time from the current engine's frames (done by
    // every AudioSource).
    static void EnsureInstalled();

    // Raised with the channel's name after its volume changed.
    static Event<const std::string&>& OnVolumeChanged();
};

}  // namespace deckstar
