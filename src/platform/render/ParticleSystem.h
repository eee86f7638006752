#pragma once

#include <vector>

#include "platform/math/Vector3.h"
#include "platform/render/Renderer.h"

namespace deckstar {

// A simple emitter: particles start inside a circle of ShapeRadius around the object, fly
// outwards at StartSpeed, shrink and fade over StartLifetime. Emits EmissionRate per second for
// Duration seconds (again and again when Looping) plus Burst particles at each start. Particles
// live in world space, so a moving emitter leaves a trail.
class ParticleSystem : public Renderer {
    DECKSTAR_COMPONENT(ParticleSystem, Renderer)
public:
    ParticleSystem() { Shader = "Particle"; }

    float Duration = 5;          // the main duration of one cycle
    bool Looping = true;
    bool PlayOnAwake = true;
    float StartLifetime = 1;
    float StartSpeed = 5;
    float StartSize = 1;         // diameter in world units
    Color StartColor = Color::White();
    float EmissionRate = 10;     // particles per second
    int Burst = 0;               // particles at the start of each cycle
    float ShapeRadius = 1;       // emission-shape radius
    float EndSizeFactor = 0.2f;  // size at the end of life, as a fraction of the start size
    bool Rings = false;          // draw particles as rings instead of glowing dots
    int MaxParticles = 1000;

    struct Particle {
        Vector3 Position;
        Vector3 Velocity;
        float Age = 0;
        float Lifetime = 1;
        float Size = 1;
        Color Tint;
    };

    void Play();
    // Stops emitting; particles already out live their lives.
    void Stop();
    void Clear() { particles.clear(); }
    bool IsPlaying() const { return playing; }
    bool IsAlive() const { return playing || !particles.empty(); }
    int ParticleCount() const { return static_cast<int>(particles.size()); }
    const std::vector<Particle>& Particles() const { return particles; }
    void Emit(int count);
    // Advances by dt seconds; Update calls it with the frame time.
    void Simulate(float dt);

    void Start() override;
    void Update() override;
    void Draw(RenderContext& ctx) override;

private:
    std::vector<Particle> particles;
    bool playing = false;
    float cycleTime = 0;
    float emitDebt = 0;
};

}  // namespace deckstar
