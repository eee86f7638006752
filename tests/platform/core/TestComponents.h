/*
 * Declares a component with many kinds of field, one derived from it and one without fields, which
 * tests can create, copy and look up by type.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/TemplateRef.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace deckstar::test {

// Registered components with one field of every supported kind, for reflection and content.
class Mover : public Component {
    DECKSTAR_COMPONENT(Mover, Component)
    enum class Mode { Slow = 0, Fast = 1 };

    bool Flag = false;
    int Count = 0;
    int64_t Big = 0;
    float Speed = 1.0f;
    double Precise = 0.0;
    std::string Label;
    Mode Kind = Mode::Slow;
    Vector2 Size;
    Vector3 Direction;
    Quaternion Facing;
    Color Tint;
    std::vector<float> Values;
    Ref<GameObject> Target;
    Ref<Mover> Buddy;
    std::vector<Ref<GameObject>> Waypoints;
    TemplateRef Spawn;
    std::vector<TemplateRef> Spawns;

    // Starts at -1 and takes Speed's value when Awake runs, so a test can tell whether Awake ran
    // and whether Speed was already filled in by then.
    float SpeedSeenInAwake = -1.0f;
    int privateState = 0;  // not registered: never copied
    void Awake() override { SpeedSeenInAwake = Speed; }
};

// Also counts as a Mover in lookups by type.
class FastMover : public Mover {
    DECKSTAR_COMPONENT(FastMover, Mover)
    float Boost = 2.0f;
};

// Registered, without fields.
class Tag : public Component {
    DECKSTAR_COMPONENT(Tag, Component)
};

}  // namespace deckstar::test
