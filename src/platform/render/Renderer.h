#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialParameters.h"
#include "platform/render/RenderContext.h"

namespace deckstar {

// Base of everything the world pass draws. Each renderer owns its material instance, made on
// first use from the authored Shader and Parameters, so a feature writing to "its own
// material" changes this object only.
class Renderer : public Component {
    DECKSTAR_COMPONENT(Renderer, Component)
public:
    ~Renderer() override;

    std::string Shader = "Unlit";
    MaterialParameters Parameters;
    Color Tint = Color::White();  // multiplies the material's colours
    int SortingOrder = 0;         // lower draws first; equal orders keep enabling order

    Material* GetMaterial();
    const Material& GetMaterial() const;
    // Drops runtime changes: the material again holds exactly the authored values.
    void ResetMaterial();

    virtual void Draw(RenderContext& ctx);

    // Every enabled renderer of the active objects, in enabling order.
    static const std::vector<Renderer*>& AllEnabled();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    Color FinalTint() const;

private:
    void Unlist();
    static constexpr size_t kNotListed = static_cast<size_t>(-1);
    size_t listIndex = kNotListed;  // place in the enabled list
    mutable std::unique_ptr<Material> material;
};

}  // namespace deckstar
