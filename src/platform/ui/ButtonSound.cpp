/*
 * Awake ties Play to the click event of the Button on the same object, and OnDestroy cuts that
 * tie.
 */
#include "platform/ui/ButtonSound.h"

#include "platform/audio/AudioClipField.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/util/Log.h"

namespace deckstar {

DECKSTAR_REGISTER(ButtonSound, DECKSTAR_FIELD(Clip), DECKSTAR_FIELD(VolumeScale))

void ButtonSound::Awake() {
    Button* button = GetComponent<Button>();
    if (!button) {
        Log::Warning("ButtonSound on \"" + GetGameObject()->Name() + "\" has no Button to listen to");
        return;
    }
    // The callback captures this, so the connection must not outlive the component.
    click_ = button->OnClick.AddScoped([this] { Play(); });
}

void ButtonSound::Play() {
    // Tested first, so a button without a clip does not gain an AudioSource.
    if (!Clip) return;
    AudioSource* source = GetComponent<AudioSource>();
    if (!source) {
        // The added source stays on the object, and later clicks find it through GetComponent.
        source = GetGameObject()->AddComponent<AudioSource>();
        source->PlayOnAwake = false;
    }
    source->PlayOneShot(Clip, VolumeScale);
}

void ButtonSound::OnDestroy() { click_.Reset(); }

}  // namespace deckstar
