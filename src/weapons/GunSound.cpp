/*
 * Plays a randomly picked clip on the object's sound source, varying the pitch by up to a tenth
 * either way.
 */
#include "weapons/GunSound.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/util/Random.h"

namespace deckstar {

void GunSound::PlayRandom(GameObject& object, const std::vector<std::shared_ptr<const AudioClip>>& clips,
                          float volumeScale) {
    if (clips.empty()) return;
    // Relies on the integer Range excluding its upper bound: three clips need indexes 0 to 2.
    const auto& clip = clips[static_cast<size_t>(Random::Range(0, static_cast<int>(clips.size())))];
    if (!clip) return;
    AudioSource& source = AudioSource::Of(object);
    source.Pitch = Random::Range(0.9f, 1.1f);
    source.PlayOneShot(clip, volumeScale);
}

}  // namespace deckstar
