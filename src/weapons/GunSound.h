#pragma once

#include <memory>
#include <vector>

namespace deckstar {

class AudioClip;
class GameObject;

// Plays one clip of a list at random, with a slightly random pitch, from a sound source on the
// object (added on first use).
struct GunSound {
    static void PlayRandom(GameObject& object, const std::vector<std::shared_ptr<const AudioClip>>& clips,
                           float volumeScale = 1.0f);
};

}  // namespace deckstar
