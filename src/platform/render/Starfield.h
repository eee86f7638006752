#pragma once

#include "platform/render/Renderer.h"

namespace deckstar {

// The space backdrop: stars in a few depth layers drifting down the camera's view, the nearer
// ones faster, larger and brighter, over two faint nebula glows. Fills whatever the camera
// sees, wherever it is, so scenes only have to place one.
class Starfield : public Renderer {
    DECKSTAR_COMPONENT(Starfield, Renderer)
public:
    Starfield() { SortingOrder = -1000; }

    int StarCount = 160;
    int Layers = 3;
    float Speed = 0.02f;  // viewport heights per second of the nearest layer
    int Seed = 7;
    bool Nebula = true;

    float ScrollTime() const { return elapsed; }

    void Update() override;
    void Draw(RenderContext& ctx) override;

private:
    float elapsed = 0;
};

}  // namespace deckstar
