#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace deckstar {

class EnergyManager;
class Image;
class RectTransform;

// Shows the level's energy as the fill of an image.
class EnergyBar : public Component {
    DECKSTAR_COMPONENT(EnergyBar, Component)
public:
    Ref<Image> Fill;
    Ref<RectTransform> CellUI;  // layout only

    void Start() override;
    void Update() override;

private:
    Ref<EnergyManager> manager;
};

}  // namespace deckstar
