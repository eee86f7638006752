#pragma once

namespace deckstar {

// How a material turns a shape into triangles; each kind reads the parameters it declares.
enum class ShaderKind {
    Unlit,       // flat colour "_Color", optional scrolling texture "_MainTex"
    Ship,        // vector hull: "_BaseColor" tint, "_Threshold" fade, additive glow edge
    Shield,      // bubble: "_Color" (may exceed 1 for intensity), rim sharpness "_Fresnel"
    SphereWave,  // ring where a sphere ("_SphereCenter", "_SphereRadius") cuts the shape: ripples, recharge
    Outline,     // edge only, "_OutlineWidth" 0..1 of the shape's size, "_Color"
    Beam,        // line core and halo from "Color_1EBFCD7D", brightness above 1 widens the halo
    Particle,    // additive sprites tinted by "_HighlightColor"
};

}  // namespace deckstar
