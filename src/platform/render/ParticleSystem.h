#pragma once

#include <cstdint>
#include <memory>
#include <span>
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

    // A particle's own state. Its size and colour are the StartSize and StartColor in force when
    // it was emitted (ParticleSize, ParticleTint).
    struct Particle {
        Vector3 Position;
        Vector3 Velocity;
        float Age = 0;
        float Lifetime = 1;
    };

    // Copies are made field by field (Instantiate); a plain copy would point into the original's
    // particles.
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    void Play();
    // Stops emitting; particles already out live their lives.
    void Stop();
    void Clear();
    bool IsPlaying() const { return playing; }
    bool IsAlive() const { return playing || live != 0; }
    int ParticleCount() const { return static_cast<int>(live); }
    // The particles out, oldest first.
    std::span<const Particle> Particles() const { return {buffer, live}; }
    // The StartSize and StartColor particle index was emitted with.
    float ParticleSize(int index) const { return StyleOf(static_cast<uint32_t>(index)).Size; }
    Color ParticleTint(int index) const { return StyleOf(static_cast<uint32_t>(index)).Tint; }
    void Emit(int count);
    // Advances by dt seconds; Update calls it with the frame time.
    void Simulate(float dt);

    void Start() override;
    void Update() override;
    void Draw(RenderContext& ctx) override;

private:
    // Size and colour at emission.
    struct Style {
        float Size;
        Color Tint;
    };
    // Room inside the component: a trail or a small burst needs no buffer of its own, and its
    // particles lie next to the state read with them.
    static constexpr uint32_t InlineRoom = 12;

    const Style& StyleOf(uint32_t index) const { return mixed ? styles[index] : shared; }
    void Reserve(uint32_t needed);
    // Records the size and colour of the next added particles.
    void SetStyleForNext(uint32_t added);

    Particle* buffer = inlineParticles;  // inlineParticles or heap
    uint32_t live = 0;  // particles out
    uint32_t capacity = InlineRoom;
    bool playing = false;
    // Particles out with different sizes or colours keep theirs in styles, one per particle;
    // otherwise every particle out has the shared one.
    bool mixed = false;
    float cycleTime = 0;
    float emitDebt = 0;
    Style shared{};
    Particle inlineParticles[InlineRoom];
    std::unique_ptr<Particle[]> heap;
    std::vector<Style> styles;
};

}  // namespace deckstar
