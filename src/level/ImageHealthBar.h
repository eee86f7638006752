#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/util/ScopedConnection.h"

namespace deckstar {

class Hull;
class Image;

// A hull bar bound to one hull: its fill follows the hull's durability fraction.
class ImageHealthBar : public Component {
    DECKSTAR_COMPONENT(ImageHealthBar, Component)

    Ref<Image> HealthFill;
    Ref<deckstar::Hull> Hull;

    void Start() override;
    void OnHealthChange(float percentage);

private:
    ScopedConnection connection_;
};

}  // namespace deckstar
