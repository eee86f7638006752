#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Mathf.h"
#include "platform/util/Random.h"

namespace deckstar {

DECKSTAR_REGISTER(ParticleSystem, DECKSTAR_FIELD(Duration), DECKSTAR_FIELD(Looping), DECKSTAR_FIELD(PlayOnAwake),
                  DECKSTAR_FIELD(StartLifetime), DECKSTAR_FIELD(StartSpeed), DECKSTAR_FIELD(StartSize),
                  DECKSTAR_FIELD(StartColor), DECKSTAR_FIELD(EmissionRate), DECKSTAR_FIELD(Burst),
                  DECKSTAR_FIELD(ShapeRadius), DECKSTAR_FIELD(EndSizeFactor), DECKSTAR_FIELD(Rings),
                  DECKSTAR_FIELD(MaxParticles))

// Started before the first frame rather than at Awake, so that settings made right after
// AddComponent (or by the content loader) are in force when the first burst goes out.
void ParticleSystem::Start() {
    if (PlayOnAwake) Play();
}

void ParticleSystem::Play() {
    if (playing) return;
    playing = true;
    cycleTime = 0;
    emitDebt = 0;
    Emit(Burst);
}

void ParticleSystem::Stop() { playing = false; }

void ParticleSystem::Emit(int count) {
    // Most frames of a steady emitter emit nothing: no walk up the transforms for them.
    const int room = std::max(MaxParticles, 0) - static_cast<int>(particles.size());
    count = std::min(count, room);
    if (count <= 0) return;
    Vector3 origin = GetTransform().Position();
    particles.reserve(particles.size() + static_cast<size_t>(count));
    // Four draws per particle (direction, distance, speed, lifetime), taken a batch at a time.
    constexpr int Batch = 32;
    float draws[4 * Batch];
    for (int first = 0; first < count; first += Batch) {
        const int n = std::min(Batch, count - first);
        Random::Values(draws, 4 * static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const float* d = draws + 4 * i;
            float angle = Random::Scaled(0.0f, 2.0f * Mathf::PI, d[0]);
            Vector3 dir{std::cos(angle), 0, std::sin(angle)};
            float at = std::sqrt(d[1]) * std::max(ShapeRadius, 0.0f);
            Particle p;
            p.Position = origin + dir * at;
            p.Velocity = dir * (StartSpeed * Random::Scaled(0.6f, 1.0f, d[2]));
            p.Lifetime = std::max(StartLifetime * Random::Scaled(0.75f, 1.0f, d[3]), 0.01f);
            p.Size = StartSize;
            p.Tint = StartColor;
            particles.push_back(p);
        }
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) dt = 0;
    // One pass: age and move each particle, and close up over those whose life is over.
    size_t kept = 0;
    for (size_t i = 0; i < particles.size(); ++i) {
        Particle& p = particles[i];
        p.Age += dt;
        p.Position += p.Velocity * dt;
        if (p.Age >= p.Lifetime) continue;
        if (kept != i) particles[kept] = p;
        ++kept;
    }
    particles.resize(kept);
    if (!playing) return;
    cycleTime += dt;
    emitDebt += EmissionRate * dt;
    int due = static_cast<int>(emitDebt);
    emitDebt -= static_cast<float>(due);
    Emit(due);
    if (Duration > 0 && cycleTime >= Duration) {
        if (Looping) {
            cycleTime = std::fmod(cycleTime, Duration);
            Emit(Burst);
        } else {
            playing = false;
        }
    }
}

void ParticleSystem::Update() { Simulate(Time::DeltaTime()); }

void ParticleSystem::Draw(RenderContext& ctx) {
    const Material& m = *GetMaterial();
    Color tint = FinalTint();
    float ppu = ctx.View.PixelsPerUnit();
    for (const Particle& p : particles) {
        float life = Mathf::Clamp01(p.Age / p.Lifetime);
        float radius = 0.5f * p.Size * Mathf::LerpUnclamped(1.0f, EndSizeFactor, life) * ppu;
        Vector2 at = ctx.View.WorldToPixel(p.Position);
        if (!ctx.View.Overlaps(at, radius * 2)) continue;
        Color c = p.Tint * tint;
        c.a *= 1.0f - life * life;
        ShapePainter::PaintParticle(at, radius, c, Rings, m, *ctx.List);
    }
}

}  // namespace deckstar
