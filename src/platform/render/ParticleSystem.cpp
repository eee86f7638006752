#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

void ParticleSystem::Clear() {
    live = 0;
    mixed = false;
    styles.clear();
}

void ParticleSystem::Reserve(uint32_t needed) {
    if (needed <= capacity) return;
    // Room for what a steady run keeps out at once (a cycle's burst and a lifetime of emission),
    // at least twice the last room, so that a trail growing one particle at a time is not moved
    // again and again; never more than twice what is needed (and the inline room) or MaxParticles.
    uint64_t steady = static_cast<uint64_t>(std::max(Burst, 0)) + 1;
    const float perLifetime = EmissionRate * StartLifetime;
    if (perLifetime > 0) steady += perLifetime < 1e6f ? static_cast<uint64_t>(std::ceil(perLifetime)) : 1000000;
    uint64_t wanted = std::max<uint64_t>(steady, 2 * static_cast<uint64_t>(capacity));
    wanted = std::min<uint64_t>(wanted, 2 * static_cast<uint64_t>(needed) + InlineRoom);
    wanted = std::min<uint64_t>(wanted, static_cast<uint64_t>(std::max(MaxParticles, 0)));
    const uint32_t next = std::max(needed, static_cast<uint32_t>(wanted));
    std::unique_ptr<Particle[]> grown(new Particle[next]);
    std::copy(buffer, buffer + live, grown.get());
    heap = std::move(grown);
    buffer = heap.get();
    capacity = next;
}

void ParticleSystem::SetStyleForNext(uint32_t added) {
    const Style now{StartSize, StartColor};
    if (live == 0) {
        shared = now;
        return;
    }
    // The same bits give the same drawing; anything else (even -0 for 0) gets its own entry.
    if (!mixed && std::memcmp(&shared, &now, sizeof(Style)) == 0) return;
    if (!mixed) {
        mixed = true;
        styles.assign(live, shared);
    }
    styles.insert(styles.end(), added, now);
}

void ParticleSystem::Emit(int count) {
    // Most frames of a steady emitter emit nothing: no walk up the transforms for them.
    const int room = std::max(MaxParticles, 0) - static_cast<int>(live);
    count = std::min(count, room);
    if (count <= 0) return;
    Vector3 origin = GetTransform().Position();
    Reserve(live + static_cast<uint32_t>(count));
    SetStyleForNext(static_cast<uint32_t>(count));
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
            Particle& p = buffer[live++];
            p.Position = origin + dir * at;
            p.Velocity = dir * (StartSpeed * Random::Scaled(0.6f, 1.0f, d[2]));
            p.Age = 0;
            p.Lifetime = std::max(StartLifetime * Random::Scaled(0.75f, 1.0f, d[3]), 0.01f);
        }
    }
}

void ParticleSystem::Simulate(float dt) {
    // A finished burst waits with nothing out until its object goes: no work for it.
    if (!playing && live == 0) return;
    if (dt < 0) dt = 0;
    // One pass: age and move each particle, and close up over those whose life is over.
    uint32_t kept = 0;
    for (uint32_t i = 0; i < live; ++i) {
        Particle& p = buffer[i];
        p.Age += dt;
        p.Position += p.Velocity * dt;
        if (p.Age >= p.Lifetime) continue;
        if (kept != i) {
            buffer[kept] = p;
            if (mixed) styles[kept] = styles[i];
        }
        ++kept;
    }
    live = kept;
    if (mixed) {
        styles.resize(kept);
        mixed = kept != 0;
    }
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
    for (uint32_t i = 0; i < live; ++i) {
        const Particle& p = buffer[i];
        const Style& style = StyleOf(i);
        float life = Mathf::Clamp01(p.Age / p.Lifetime);
        float radius = 0.5f * style.Size * Mathf::LerpUnclamped(1.0f, EndSizeFactor, life) * ppu;
        Vector2 at = ctx.View.WorldToPixel(p.Position);
        if (!ctx.View.Overlaps(at, radius * 2)) continue;
        Color c = style.Tint * tint;
        c.a *= 1.0f - life * life;
        ShapePainter::PaintParticle(at, radius, c, Rings, m, *ctx.List);
    }
}

}  // namespace deckstar
